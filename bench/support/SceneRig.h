#pragma once
// SceneRig: what the scene benchmarks run on: the real platform's window
// (an 800 by 480 one), a settings record whose navigation goes nowhere, and
// a stage; the loop is turned by hand, and a frame is what the app's loop
// does (the window's frame start, the stage's frame, the buffer swap).

#include <functional>
#include <memory>
#include <string>

#include "content/Globals.h"
#include "display/Stage.h"
#include "platform/Window.h"
#include "platform/sdl/SdlPlatform.h"

namespace lumeno::bench {

class SceneRig {
 public:
  // Opens the window; on failure `platform` stays null and the reason is
  // printed, prefixed with `name`.
  explicit SceneRig(const std::string& name);
  ~SceneRig();

  // Turns the loop (without frames of its own) until `done` holds.
  void runUntil(const std::function<bool()>& done);
  void frame();

  std::unique_ptr<platform::SdlPlatform> platform;
  std::unique_ptr<Globals> globals;
  std::unique_ptr<Stage> stage;

 private:
  // Lets the loop run turns without drawing frames of its own.
  platform::IgnoringListener idle_;
};

}  // namespace lumeno::bench
