// The display-bound scene base: its start on the stage, the fitting of its 2D
// layer, the per-frame tick, and the teardown that leaves no stage listener.
#include <gtest/gtest.h>

#include <regex>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/Shape.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/testing/TestPlatform.h"
#include "render/RenderedScene.h"

namespace lumeno::testing {
namespace {

using render::RenderedScene;
using render::SceneRenderer;

// A scene that records its hooks; its layer holds one 100 x 50 box at (0, 0).
class ProbeScene : public RenderedScene {
 public:
  explicit ProbeScene(platform::Services& services) : RenderedScene(services, SceneRenderer::Content::LitObjects) {
    auto box = std::make_shared<Shape>();
    box->fillRect(0, 0, 100, 50, 0x336699);
    UI->addChild(box);
  }
  std::vector<std::string> calls;
  int frames = 0;
  bool tickWithoutContext = false;

 protected:
  void onShown() override { calls.push_back("shown"); }
  void Create_objects() override {
    calls.push_back(renderer.context3D() && renderer.camera ? "objects with context" : "objects without context");
  }
  void onFrame() override {
    ++frames;
    RenderedScene::onFrame();
  }
  void onContextFailed(const platform::GpuError& e) override {
    calls.push_back("failed " + std::to_string(e.code));
    if (tickWithoutContext) startFrames();
  }
};

class RenderedSceneTest : public ::testing::Test {
 protected:
  platform::testing::TestPlatform p;
  Stage stage{p.window, p.renderer2D};
  std::shared_ptr<ProbeScene> scene = std::make_shared<ProbeScene>(p.services);

  void frames(int n) {
    for (int i = 0; i < n; ++i) platform::runFrame(stage);
  }
  bool stageListens() const {
    for (EventType t : {EventType::EnterFrame, EventType::Resize, EventType::Activate})
      if (stage.hasListener(t)) return true;
    return false;
  }
};

TEST_F(RenderedSceneTest, NothingHappensUntilTheSceneIsOnTheStage) {
  EXPECT_EQ(p.gpu.requests, 0);
  EXPECT_EQ(scene->UI->parent(), nullptr);
  auto holder = std::make_shared<Container>();
  holder->addChild(scene);  // not on a stage
  EXPECT_EQ(p.gpu.requests, 0);
  stage.addChild(holder);
  EXPECT_EQ(p.gpu.requests, 1);
  EXPECT_EQ(scene->calls, std::vector<std::string>{"shown"});
}

TEST_F(RenderedSceneTest, StartAddsTheLayerAsksForAContextAndTicksOnceItArrives) {
  stage.addChild(scene);
  EXPECT_EQ(scene->childAt(0), scene->UI);
  EXPECT_TRUE(scene->isRunning());
  frames(3);
  EXPECT_EQ(scene->frames, 0);  // no tick before the context
  EXPECT_EQ(p.system.freeMemoryGivenBack, 0);
  p.scheduler.runTurn();
  EXPECT_EQ(scene->calls, (std::vector<std::string>{"shown", "objects with context"}));
  EXPECT_EQ(p.system.freeMemoryGivenBack, 1) << "once built, what the scene before freed goes back";
  const int toRest = SceneRenderer::FramesToRest;
  frames(toRest + 2);
  EXPECT_EQ(scene->frames, toRest + 2);
  // The view is drawn, whole and then in its bands, and kept, as nothing
  // changes; the window draws the frames that changed, and shows the view's
  // picture in each.
  platform::testing::FakeGpuContext& gpu = *p.gpu.contexts.back();
  EXPECT_EQ(gpu.presents, toRest);
  EXPECT_EQ(gpu.shownPictures, toRest);
  // A frame the window draws for another reason shows the kept picture too.
  stage.invalidate();
  frames(1);
  EXPECT_EQ(gpu.presents, toRest);
  EXPECT_EQ(gpu.shownPictures, toRest + 1);
}

// 1200 x 600: the 5:3 box is 999 wide (int(600 x 1.666666)), then 979, at
// offset x 100.5; the layer's content is stretched to 0.997 w by 0.97 h.
TEST_F(RenderedSceneTest, FittingPlacesAndStretchesTheLayer) {
  p.window.widthValue = 1200;
  p.window.heightValue = 600;
  stage.addChild(scene);
  p.scheduler.runTurn();
  EXPECT_DOUBLE_EQ(scene->UI->x(), 100.5);
  EXPECT_DOUBLE_EQ(scene->UI->y(), 0);
  EXPECT_DOUBLE_EQ(scene->UI->width(), 979 * 0.997);
  EXPECT_DOUBLE_EQ(scene->UI->height(), 600 * 0.97);
  EXPECT_DOUBLE_EQ(p.gpu.x(), 100.5);
  // Every resize refits: 800 x 800 gives 784 x 480 at (0, 160).
  p.window.widthValue = 800;
  p.window.heightValue = 800;
  stage.onResize(800, 800);
  EXPECT_DOUBLE_EQ(scene->UI->x(), 0);
  EXPECT_DOUBLE_EQ(scene->UI->y(), 160);
  EXPECT_DOUBLE_EQ(scene->UI->width(), 784 * 0.997);
  EXPECT_DOUBLE_EQ(scene->UI->height(), 480 * 0.97);
  EXPECT_EQ(p.gpu.contexts.back()->backWidth, 784);
}

TEST_F(RenderedSceneTest, ClearListenersRemovesEveryStageListenerAndDisposesTheContext) {
  stage.addChild(scene);
  p.scheduler.runTurn();
  frames(1);
  ASSERT_TRUE(stageListens());
  auto gpu = p.gpu.contexts.back();
  scene->clearListeners();
  EXPECT_FALSE(stageListens());
  EXPECT_TRUE(gpu->isDisposed());
  EXPECT_EQ(scene->renderer.context3D(), nullptr);
  EXPECT_FALSE(scene->isRunning());
  frames(2);
  EXPECT_EQ(scene->frames, 1);
  scene->clearListeners();  // twice is harmless
  EXPECT_FALSE(stageListens());
}

TEST_F(RenderedSceneTest, ClearListenersBeforeTheContextArrivesDropsTheRequest) {
  stage.addChild(scene);
  scene->clearListeners();
  p.scheduler.runUntilIdle();
  EXPECT_EQ(scene->calls, std::vector<std::string>{"shown"});
  frames(2);
  EXPECT_EQ(scene->frames, 0);
}

TEST_F(RenderedSceneTest, TakenOffTheStageWhileRunningItCleansUp) {
  stage.addChild(scene);
  p.scheduler.runTurn();
  auto gpu = p.gpu.contexts.back();
  stage.removeChild(scene.get());
  EXPECT_FALSE(stageListens());
  EXPECT_TRUE(gpu->isDisposed());
}

// Shown again, the same object starts afresh with one tick and a new context.
TEST_F(RenderedSceneTest, ShownAgainStartsAfresh) {
  stage.addChild(scene);
  p.scheduler.runTurn();
  scene->clearListeners();
  stage.removeChild(scene.get());
  stage.addChild(scene);
  p.scheduler.runTurn();
  EXPECT_EQ(p.gpu.contexts.size(), 2u);
  EXPECT_TRUE(p.gpu.contexts[0]->isDisposed());
  EXPECT_FALSE(p.gpu.contexts[1]->isDisposed());
  EXPECT_EQ(scene->numChildren(), 1);  // the layer once
  scene->frames = 0;
  frames(4);
  EXPECT_EQ(scene->frames, 4);
}

TEST_F(RenderedSceneTest, ContextFailureIsLoggedTheLayerFittedAndTheSceneTold) {
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  p.gpu.failWith = platform::GpuError{5, "no device"};
  stage.addChild(scene);
  p.scheduler.runTurn();
  platform::setLogSink({});
  EXPECT_NE(std::find(log.begin(), log.end(), "5: no device"), log.end());
  EXPECT_EQ(scene->calls, (std::vector<std::string>{"shown", "failed 5"}));
  EXPECT_DOUBLE_EQ(scene->UI->width(), 784 * 0.997);
  frames(2);
  EXPECT_EQ(scene->frames, 0);  // no tick unless the scene asks for one
}

TEST_F(RenderedSceneTest, ASceneMayTickWithoutAContext) {
  platform::setLogSink([](std::string_view) {});
  scene->tickWithoutContext = true;
  p.gpu.failWith = platform::GpuError{5, "no device"};
  stage.addChild(scene);
  p.scheduler.runTurn();
  frames(3);
  EXPECT_EQ(scene->frames, 3);
  scene->clearListeners();
  EXPECT_FALSE(stageListens());
  platform::setLogSink({});
}

// With the "gpu" trace, each build on a new context logs what every context
// and the 2D layer hold then: a soak compares the lines of successive visits.
TEST_F(RenderedSceneTest, TheGpuTraceLogsWhatAllContextsAndThe2DLayerHoldAtEachBuild) {
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  scene->setName("Probe");
  // Something else holds a context with three buffers, and two 2D textures.
  std::shared_ptr<platform::GpuContext> stray;
  p.gpu.requestContext([&](std::shared_ptr<platform::GpuContext> c) { stray = std::move(c); }, {});
  p.scheduler.runTurn();
  ASSERT_TRUE(stray);
  for (int i = 0; i < 3; ++i) stray->createVertexBuffer(4, 3);
  platform::Picture picture(2, 2);
  p.renderer2D.createTexture(picture);
  p.renderer2D.createTexture(picture);

  platform::setTraces("gpu");
  stage.addChild(scene);
  p.scheduler.runTurn();
  const auto& own = *p.gpu.contexts.back();
  const std::size_t first = own.buffers.size() + own.textures.size() + own.programs.size();
  ASSERT_GT(first, 0u) << "the lit scene's renderer makes its program";
  scene->clearListeners();
  stray->dispose();
  stage.removeChild(scene.get());
  stage.addChild(scene);
  p.scheduler.runTurn();
  platform::setTraces("");
  const auto& again = *p.gpu.contexts.back();
  const std::size_t second = again.buffers.size() + again.textures.size() + again.programs.size();
  platform::setLogSink({});

  EXPECT_EQ(log, (std::vector<std::string>{
                     "gpu: Probe: contexts " + std::to_string(3 + first) + ", 2D textures 2",
                     "gpu: Probe: contexts " + std::to_string(second) + ", 2D textures 2"}));
}

// The memory trace: one line at each build with the heap's figures, as the
// C library's allocator counts them.
TEST_F(RenderedSceneTest, TheMemoryTraceLogsTheHeapAtEachBuild) {
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  scene->setName("Probe");
  platform::setTraces("memory");
  stage.addChild(scene);
  p.scheduler.runTurn();
  platform::setTraces("");
  platform::setLogSink({});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(std::regex_match(log[0], std::regex("memory: Probe: heap in use [0-9]+ kB, free in the heap [0-9]+ kB")))
      << log[0];
}

TEST_F(RenderedSceneTest, WithoutTheGpuTraceABuildLogsNothing) {
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  stage.addChild(scene);
  p.scheduler.runTurn();
  platform::setLogSink({});
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace lumeno::testing

namespace lumeno::testing {
namespace {

// The stage draws a frame again only when something changed: a 3D view that
// drew anew is such a change, one that kept its picture is not, and a view
// that goes away is.
TEST_F(RenderedSceneTest, AViewThatDrawsAnewHasTheStageDrawAgainAKeptOneDoesNot) {
  stage.addChild(scene);
  p.scheduler.runUntilIdle();
  frames(1);
  ASSERT_TRUE(stage.frameChanged());
  frames(SceneRenderer::RestBands);
  EXPECT_TRUE(stage.frameChanged()) << "the view's last band drew";
  frames(1);
  EXPECT_FALSE(stage.frameChanged()) << "nothing moved";
  scene->renderer.camera->moveForward(1);
  frames(1);
  EXPECT_TRUE(stage.frameChanged()) << "the view drew anew";
  frames(SceneRenderer::RestBands + 1);
  EXPECT_FALSE(stage.frameChanged());
  scene->clearListeners();
  frames(1);
  EXPECT_TRUE(stage.frameChanged()) << "the view went";
}

}  // namespace
}  // namespace lumeno::testing
