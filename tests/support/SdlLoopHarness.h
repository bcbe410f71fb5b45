#pragma once
// The real event loop with a small window, for integration tests under Xvfb:
// runs turns until a condition holds or a time limit passes.

#include <functional>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"

namespace lumeno::testing {

// Counts what the loop reports; onFrame and onDraw run optional hooks, and
// frameChanged() answers `changed`.
class RecordingListener : public platform::WindowListener {
 public:
  void onPointer(const platform::PointerEvent&) override {}
  void onKey(const platform::KeyEvent&) override {}
  void onTextInput(const std::string&) override {}
  void onResize(int width, int height) override {
    lastWidth = width;
    lastHeight = height;
    ++resizes;
  }
  void onActivate() override {}
  void onFrame() override {
    ++frames;
    if (frameHook) frameHook();
  }
  bool frameChanged() const override { return changed; }
  void onDraw() override {
    ++draws;
    if (drawHook) drawHook();
  }
  void onPictureLost() override { ++picturesLost; }
  void onQuitRequested() override {}

  bool changed = true;
  long frames = 0;
  long draws = 0;  // frames the loop drew into the window
  int picturesLost = 0;
  int resizes = 0;
  int lastWidth = -1;
  int lastHeight = -1;
  std::function<void()> frameHook;
  std::function<void()> drawHook;
};

class SdlLoopHarness {
 public:
  // Opens a 320 x 200 window; check ok() (error() says why not). The loop
  // counts time on `clock` when one is given (see SdlLoop).
  explicit SdlLoopHarness(platform::SdlLoop::Seconds clock = {});

  bool ok() const { return window != nullptr; }
  const std::string& error() const { return error_; }

  // Runs turns (waiting between them as the app does) until `done` returns
  // true or `timeoutSeconds` have passed. True when `done` became true.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
  // Runs turns for `seconds`.
  void runFor(double seconds);

  platform::SdlLoop loop;
  std::unique_ptr<platform::SdlWindow> window;
  RecordingListener listener;

 private:
  std::string error_;
};

// Seconds on a steady clock, for measuring how long something took.
double steadySeconds();

}  // namespace lumeno::testing
