#pragma once
// A stage drawn for real (SDL window, event loop, GL ES renderer, SDL_ttf)
// under Xvfb on the software GL, its frames read back before they are shown:
// for the pixel tests of what the 2D tree draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/Stage.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TtfTextRasterizer.h"

namespace lumeno::testing {

class RealStageFixture : public ::testing::Test {
 protected:
  // One 800 x 480 window, loop, renderer and rasterizer for the whole suite.
  static void SetUpTestSuite() {
    loop = new platform::SdlLoop();
    std::string error;
    window = platform::SdlWindow::open({800, 480, "pixel test", false}, error).release();
    ASSERT_NE(window, nullptr) << error;
    renderer = new platform::GlesRenderer2D();
    text = new platform::TtfTextRasterizer();
  }
  static void TearDownTestSuite() {
    delete text;
    delete renderer;
    delete window;
    delete loop;
  }
  void SetUp() override {
    ASSERT_NE(window, nullptr);
    stage = std::make_unique<Stage>(*window, *renderer);
    stage->onFrameDrawn = [this] {
      shot = platform::GlesRenderer2D::readPixels(0, 0, window->width(), window->height(), window->height());
    };
  }
  void TearDown() override { stage.reset(); }
  // Runs the loop until it has drawn a frame; returns that frame's pixels.
  const platform::Picture& frame() {
    for (int turns = 0; turns < 1000; ++turns)
      if (loop->runTurn(*window, *stage, true)) break;
    return shot;
  }

  inline static platform::SdlLoop* loop = nullptr;
  inline static platform::SdlWindow* window = nullptr;
  inline static platform::GlesRenderer2D* renderer = nullptr;
  inline static platform::TtfTextRasterizer* text = nullptr;
  std::unique_ptr<Stage> stage;
  platform::Picture shot;  // the pixels of the last frame drawn
};

}  // namespace lumeno::testing
