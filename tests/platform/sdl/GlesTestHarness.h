#pragma once
// A real window, event loop and GPU surface for pixel tests under Xvfb: it
// runs the loop until something has happened and reads back what a frame drew
// (before the swap, while the window's back buffer still holds it).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/Picture.h"
#include "platform/sdl/GlesGpuSurface.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"

namespace lumeno::platform::testing {

class GlesTestHarness : public WindowListener {
 public:
  GlesTestHarness(int width, int height) {
    std::string error;
    window = SdlWindow::open(SdlWindow::Options{width, height, "Lumeno test", false}, error);
    if (!window) {
      ADD_FAILURE() << "no window: " << error;
      return;
    }
    surface = std::make_unique<GlesGpuSurface>(loop, *window);
  }
  ~GlesTestHarness() override {
    // Contexts made in the test go before the window and its GL context.
    surface.reset();
  }

  bool ok() const { return window != nullptr; }

  // Runs loop turns until `done` is true or `seconds` have passed.
  bool runUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      loop.runTurn(*window, *this, true);
    }
    return true;
  }
  // Runs until the loop has drawn `frames` more frames.
  void runFrames(int frames) {
    const long target = loop.frameCount() + frames;
    runUntil([&] { return loop.frameCount() >= target; });
  }
  // Draws one frame with `draw` (after the loop has begun the window's frame,
  // cleared to black) and reads the window right after it.
  Picture drawAndRead(const std::function<void()>& draw) {
    Picture shot;
    bool taken = false;
    onFrameDo = [&] {
      draw();
      shot = surface->readWindowPixels();
      taken = true;
    };
    EXPECT_TRUE(runUntil([&] { return taken; }));
    onFrameDo = nullptr;
    return shot;
  }

  void onPointer(const PointerEvent&) override {}
  void onKey(const KeyEvent&) override {}
  void onTextInput(const std::string&) override {}
  void onResize(int width, int height) override {
    if (onResizeDo) onResizeDo(width, height);
  }
  void onActivate() override {}
  void onFrame() override {}
  // Every frame of the loop draws (frameChanged is true).
  void onDraw() override {
    if (onFrameDo) onFrameDo();
  }
  void onQuitRequested() override {}

  SdlLoop loop;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlesGpuSurface> surface;
  std::function<void()> onFrameDo;
  std::function<void(int, int)> onResizeDo;
};

struct Rgb {
  int r, g, b;
};

inline Rgb pixelAt(const Picture& picture, int x, int y) {
  const std::uint32_t p = picture.getPixel32(x, y);
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

inline ::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << "), expected (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ") within " << tolerance;
}

}  // namespace lumeno::platform::testing
