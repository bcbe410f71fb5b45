#pragma once
// The real platform for benchmarks of whole scenes: an 800 x 480 window, the
// settings record and a stage. The loop runs turns without frames of its
// own; frame() is one frame as the app draws it (the window's frame start,
// the stage's frame, the buffer swap).

#include <cstdio>
#include <memory>
#include <string>

#include "display/Stage.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/Globals.h"

namespace lumeno::bench {

class SceneRig {
 public:
  // `name` names the benchmark in the window title and in the error line.
  explicit SceneRig(const std::string& name) {
    std::string error;
    platform = platform::SdlPlatform::open({800, 480, "Lumeno " + name, false}, error);
    if (!platform) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
      return;
    }
    globals = std::make_unique<Globals>(platform->services());
    globals->NavigateScenes = [](int) {};
    stage = std::make_unique<Stage>(platform->window(), platform->services().renderer2D);
  }
  // Runs loop turns until `done` holds.
  template <class Done>
  void runUntil(Done done) {
    while (!done()) platform->loop().runTurn(platform->window(), idle_, false);
  }
  void frame() {
    platform->window().beginFrame();
    stage->onFrame();
    platform->window().swap();
  }

  std::unique_ptr<platform::SdlPlatform> platform;  // null when no window could be opened
  std::unique_ptr<Globals> globals;
  std::unique_ptr<Stage> stage;

 private:
  struct Idle : platform::WindowListener {
    void onPointer(const platform::PointerEvent&) override {}
    void onKey(const platform::KeyEvent&) override {}
    void onTextInput(const std::string&) override {}
    void onResize(int, int) override {}
    void onActivate() override {}
    void onFrame() override {}
    void onQuitRequested() override {}
  };
  Idle idle_;
};

}  // namespace lumeno::bench
