// A window resized while nothing moves in it shows its scene at the new size
// once the loop has drawn the frames it owes a window event and the view has
// come to rest (drawn whole with one sample, then in full band by band):
// read from the X server, as the learner sees it, the window equals the same
// scene started at that size. The real platform (SDL window and loop, GL ES on llvmpipe
// under Xvfb), the app's own scenes, and the window resized from outside the
// app, as a user dragging its border does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "display/Stage.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/RenderedScene.h"
#include "content/Globals.h"
#include "content/LessonContent.h"
#include "shell/SceneFactories.h"
#include "support/XServerPixels.h"

namespace lumeno::testing {
namespace {

struct Size {
  int width, height;
};

// From 800 x 480: larger, smaller, then 4:3, each from the one before.
constexpr Size Sizes[] = {{1000, 600}, {640, 384}, {1024, 768}};

struct SceneCase {
  const char* name;
  std::function<std::shared_ptr<Container>(Globals&, const SceneFactories&)> make;
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

const SceneCase Scenes[] = {
    {"menu", [](Globals& g, const SceneFactories& f) { return f.mainMenu(g); }},
    {"lesson5", [](Globals& g, const SceneFactories& f) {
       return f.lesson5(g, LessonContent::builtIn().combinedBlockList());
     }},
};

class ResizedWindowTest : public ::testing::TestWithParam<SceneCase> {
 protected:
  void SetUp() override {
    std::string error;
    rig = platform::SdlPlatform::open({800, 480, "resized window test", false}, error);
    ASSERT_NE(rig, nullptr) << error;
    // At the screen's top left, so that every size lies on the screen, and
    // the pointer away from it.
    moveAndResizeFromOutside(rig->window().handle(), 0, 0, 800, 480);
    movePointerAway(rig->window().handle());
    globals = std::make_unique<Globals>(rig->services());
    globals->system = "PC";
    globals->NavigateScenes = [](int) {};
    stage = std::make_unique<Stage>(rig->window(), rig->services().renderer2D);
  }
  void TearDown() override {
    if (stage) stage->removeChildren();
    stage.reset();
    globals.reset();
    rig.reset();
  }

  // Runs the app's loop, waiting between turns as the app does, until it has
  // drawn `frames` more frame ticks.
  void runFrames(long frames) {
    const long until = rig->loop().frameCount() + frames;
    while (rig->loop().frameCount() < until) rig->loop().runTurn(rig->window(), *stage, true);
  }
  // Runs turns until `done` holds (at most about ten seconds of them).
  bool runUntil(const std::function<bool()>& done) {
    for (int turn = 0; turn < 2000 && !done(); ++turn) rig->loop().runTurn(rig->window(), *stage, true);
    return done();
  }
  // Shows `scene` from its start and lets it come to rest.
  void start(const std::shared_ptr<Container>& scene) {
    stage->addChild(scene);
    auto* rendered = dynamic_cast<render::RenderedScene*>(scene.get());
    ASSERT_NE(rendered, nullptr);
    ASSERT_TRUE(runUntil([&] { return rendered->isTicking(); }));
    runFrames(30);
  }
  platform::Picture onScreen() { return xServerPixels(rig->window().handle()); }

  std::unique_ptr<platform::SdlPlatform> rig;
  std::unique_ptr<Globals> globals;
  std::unique_ptr<Stage> stage;
};

TEST_P(ResizedWindowTest, ShowsTheSceneAtItsNewSizeOnceTheFramesAWindowEventOwesAreDrawn) {
  const SceneCase& c = GetParam();
  const SceneFactories factories = defaultSceneFactories();
  const auto scene = c.make(*globals, factories);
  start(scene);
  for (const Size& size : Sizes) {
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(at);
    moveAndResizeFromOutside(rig->window().handle(), 0, 0, size.width, size.height);
    ASSERT_TRUE(runUntil([&] {
      return rig->window().width() == size.width && rig->window().height() == size.height;
    })) << "the window never heard of its new size";
    runFrames(std::max(platform::SdlWindow::FramesAfterWindowEvent, render::SceneRenderer::FramesToRest));
    const platform::Picture resized = onScreen();
    ASSERT_EQ(resized.width(), size.width);

    // The same scene started afresh in the window of this size.
    stage->removeChild(scene.get());
    runFrames(1);
    start(scene);
    const platform::Picture fresh = onScreen();
    const long differing = differingPixels(resized, fresh);
    EXPECT_EQ(differing, 0) << "of " << size.width * size.height << " pixels";
    if (differing != 0) {
      const std::string stem = std::string(c.name) + "-" + at;
      writePpm(resized, (stem + "-resized.ppm").c_str());
      writePpm(fresh, (stem + "-fresh.ppm").c_str());
    }
  }
}

TEST_P(ResizedWindowTest, ShowsTheSceneAgainOnceUncovered) {
  const SceneCase& c = GetParam();
  const auto scene = c.make(*globals, defaultSceneFactories());
  start(scene);
  const platform::Picture before = onScreen();
  coverAndUncover(rig->window().handle());
  ASSERT_GT(differingPixels(onScreen(), before), 0) << "the cover left the picture as it was: this tests nothing";
  runFrames(platform::SdlWindow::FramesAfterWindowEvent);
  EXPECT_EQ(differingPixels(onScreen(), before), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ResizedWindowTest, ::testing::ValuesIn(Scenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumeno::testing
