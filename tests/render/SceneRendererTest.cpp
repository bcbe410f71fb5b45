// The scene renderer against the test GPU: fitting, the context's life, the
// constants each object is drawn with, and the variants of the splash and menu.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.h"
#include "platform/testing/TestPlatform.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"
#include "render/SceneRenderer.h"

using namespace lumeno::render;
using namespace lumeno::platform;
using namespace lumeno::platform::testing;

TEST(SceneRendererFit, FitsA5By3ViewAndLeaves2PercentAtItsRight) {
  struct Case {
    int W, H;
    double x, y;
    int w, h;
  };
  const Case cases[] = {
      {1000, 600, 0, 0, 980, 600},
      {1200, 600, 100.5, 0, 979, 600},  // int(600 * 1.666666) = 999, not 1000
      {800, 800, 0, 160, 784, 480},
      {800, 480, 0, 0, 784, 480},
      {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ViewFit fit = SceneRenderer::fitToWindow(c.W, c.H);
    EXPECT_EQ(fit.x, c.x) << c.W << "x" << c.H;
    EXPECT_EQ(fit.y, c.y) << c.W << "x" << c.H;
    EXPECT_EQ(fit.width, c.w) << c.W << "x" << c.H;
    EXPECT_EQ(fit.height, c.h) << c.W << "x" << c.H;
    EXPECT_DOUBLE_EQ(fit.layerWidth, c.w * 0.997);
    EXPECT_DOUBLE_EQ(fit.layerHeight, c.h * 0.97);
  }
}

TEST(SceneRendererFit, LightPointsIntoTheSceneWithLength07) {
  const glm::dvec4 light = SceneRenderer::makeLight();
  EXPECT_NEAR(light.x, 0.201144, 1e-6);
  EXPECT_EQ(light.y, 0);
  EXPECT_NEAR(light.z, -0.670478, 1e-6);
  EXPECT_EQ(light.w, 1);
  EXPECT_NEAR(std::sqrt(light.x * light.x + light.z * light.z), 0.7, 1e-12);
}

class SceneRendererTest : public ::testing::Test {
 protected:
  TestPlatform platform;
  SceneRenderer renderer{platform.gpu, platform.window};
  std::vector<ViewFit> fits;
  int readyCalls = 0;
  std::vector<std::string> log;

  void SetUp() override {
    platform.window.widthValue = 1000;
    platform.window.heightValue = 600;
    setLogSink([this](std::string_view line) { log.emplace_back(line); });
    renderer.onFit = [this](const ViewFit& f) { fits.push_back(f); };
    renderer.onContextReady = [this] {
      ++readyCalls;
      // What a lesson builds: the backdrop, then two blocks.
      GpuContext& gpu = *renderer.context3D();
      Picture picture(4, 4);
      auto backdrop = std::make_shared<Plane>(gpu, &picture, 0, 16.8, -30, 1.7, 1, 1, 6.1);
      auto first = std::make_shared<ChamferBox>(gpu, &picture, -1, 13, -22);
      auto second = std::make_shared<ChamferBox>(gpu, &picture, 1, 13, -22);
      for (auto* block : {first.get(), second.get()}) {
        block->modelToWorld = glm::rotate(block->modelToWorld, std::numbers::pi, glm::dvec3(1, 0, 0));
        block->EmbientColor = Object3D::getColorVector(66050);
        block->SelectionColor = Object3D::getColorVector(16740721);
        block->DiffuseColor = Object3D::getColorVector(6875858);
        block->UnSelectObject();
      }
      second->SelectObject();
      renderer.objects = {backdrop, first, second};
    };
  }
  void TearDown() override { setLogSink({}); }

  FakeGpuContext& context() { return *platform.gpu.contexts.back(); }
};

TEST_F(SceneRendererTest, ContextArrivesOnALaterTurnAndIsSetUpInOrder) {
  renderer.show();
  EXPECT_EQ(platform.gpu.requests, 1);
  EXPECT_EQ(platform.gpu.x(), 0);
  EXPECT_EQ(renderer.context3D(), nullptr);
  EXPECT_EQ(readyCalls, 0);
  platform.scheduler.runTurn();
  ASSERT_EQ(readyCalls, 1);
  FakeGpuContext& gpu = context();
  EXPECT_EQ(renderer.context3D(), &gpu);
  EXPECT_TRUE(gpu.errorChecking);
  EXPECT_EQ(gpu.culling, CullMode::Back);
  EXPECT_EQ(gpu.backWidth, 980);
  EXPECT_EQ(gpu.backHeight, 600);
  EXPECT_EQ(gpu.antiAlias, 4);
  EXPECT_TRUE(gpu.depthAndStencil);
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(renderer.stageW, 980);
  EXPECT_EQ(renderer.stageH, 600);
  // The standard camera and the program exist before the objects are built.
  ASSERT_TRUE(renderer.camera.has_value());
  EXPECT_EQ(renderer.camera->positionZ(), 4);
  EXPECT_EQ(renderer.camera->targetY(), 2);
  EXPECT_EQ(gpu.programs.count(renderer.program), 1u);
  EXPECT_EQ(gpu.programs[renderer.program].first, SceneRenderer::vertexShaderSource());
}

TEST_F(SceneRendererTest, EachObjectIsDrawnInListOrderWithItsConstantsInTheirSlots) {
  renderer.show();
  platform.scheduler.runTurn();
  renderer.onEnterFrame();
  FakeGpuContext& gpu = context();
  EXPECT_EQ(gpu.clears, 1);
  EXPECT_EQ(gpu.presents, 1);
  ASSERT_EQ(gpu.draws.size(), 3u);
  const glm::dmat4 worldToClip = renderer.camera->worldToClipMatrix();
  for (std::size_t i = 0; i < 3; ++i) {
    const Object3D& object = *renderer.objects[i];
    const FakeGpuContext::Draw& draw = gpu.draws[i];
    EXPECT_EQ(draw.program, renderer.program);
    EXPECT_EQ(draw.indexBuffer, object.tris) << i;
    EXPECT_EQ(draw.streams[0], object.positions);
    EXPECT_EQ(draw.streams[1], object.texCoords);
    EXPECT_EQ(draw.streams[2], object.normals);
    EXPECT_EQ(draw.textures[0], object.texture);
    // vc0-3: the rows of worldToClip * modelToWorld.
    const glm::dmat4 m = worldToClip * object.modelToWorld;
    ASSERT_GE(draw.vertexConstants.size(), 16u);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(draw.vertexConstants[static_cast<std::size_t>(r * 4 + c)], float(m[c][r]))
            << "object " << i << " row " << r << " column " << c;
    ASSERT_GE(draw.fragmentConstants.size(), 20u);
    const glm::dvec4 ambient = object.EmbientColor, material = *object.MaterialColor;
    const std::vector<float> expected = {0, 0, 0, 0,
                                         float(ambient.r), float(ambient.g), float(ambient.b), float(ambient.a),
                                         float(0.201144), 0, float(-0.670478), 1,
                                         2, 2, 2, 11,
                                         float(material.r), float(material.g), float(material.b), float(material.a)};
    for (std::size_t k = 0; k < 20; ++k)
      EXPECT_NEAR(draw.fragmentConstants[k], expected[k], 1e-6) << "object " << i << " fc" << k / 4;
  }
  // The backdrop keeps the start colours; the blocks their own.
  EXPECT_EQ(gpu.draws[0].fragmentConstants[16], 1.0f);
  EXPECT_EQ(gpu.draws[0].fragmentConstants[4], 0.0f);
  EXPECT_FLOAT_EQ(gpu.draws[1].fragmentConstants[17], float(234 / 255.0));  // diffuse teal
  EXPECT_FLOAT_EQ(gpu.draws[2].fragmentConstants[17], float(113 / 255.0));  // selected red
}

TEST_F(SceneRendererTest, ResizeBeforeTheContextMovesOnlyTheSurfaceAndLayer) {
  platform.window.widthValue = 1200;
  renderer.show();
  renderer.onResizeEvent();
  EXPECT_EQ(platform.gpu.x(), 100.5);
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].width, 979);
  platform.scheduler.runTurn();
  EXPECT_EQ(context().configureCalls, 1);  // configured when the context arrives
  EXPECT_EQ(context().backWidth, 979);

  platform.window.widthValue = 800;
  platform.window.heightValue = 800;
  renderer.onResizeEvent();
  EXPECT_EQ(context().backWidth, 784);
  EXPECT_EQ(context().backHeight, 480);
  EXPECT_EQ(platform.gpu.y(), 160);
  EXPECT_EQ(fits.back().layerHeight, 480 * 0.97);
}

TEST_F(SceneRendererTest, LeavingDisposesTheContextAndEverythingMadeWithIt) {
  renderer.show();
  platform.scheduler.runTurn();
  FakeGpuContext& gpu = context();
  ASSERT_EQ(gpu.liveResourceCount(), 3 * 4 + 3 + 1);  // buffers, textures, program
  renderer.clearListeners();
  EXPECT_TRUE(gpu.isDisposed());
  EXPECT_EQ(gpu.liveResourceCount(), 0);
  EXPECT_EQ(renderer.context3D(), nullptr);
  // No more frames or fitting until it is shown again.
  renderer.onEnterFrame();
  renderer.onResizeEvent();
  EXPECT_EQ(gpu.presents, 0);
  EXPECT_EQ(fits.size(), 1u);
  // Showing it again builds everything afresh on a new context.
  renderer.show();
  platform.scheduler.runTurn();
  EXPECT_EQ(platform.gpu.contexts.size(), 2u);
  EXPECT_EQ(readyCalls, 2);
  EXPECT_EQ(context().liveResourceCount(), 16);
}

TEST_F(SceneRendererTest, LeavingBeforeTheContextArrivesDropsTheRequest) {
  renderer.show();
  renderer.clearListeners();
  platform.scheduler.runUntilIdle();
  EXPECT_EQ(readyCalls, 0);
  EXPECT_FALSE(platform.gpu.hasPendingRequest());
  EXPECT_EQ(renderer.context3D(), nullptr);
}

TEST_F(SceneRendererTest, ShowingAgainWhileShownReplacesTheContextWhenTheNewOneArrives) {
  platform.window.widthValue = 1200;
  renderer.show();
  platform.scheduler.runTurn();
  FakeGpuContext& first = context();
  renderer.show();
  EXPECT_EQ(platform.gpu.x(), 100.5);  // the view does not jump meanwhile
  renderer.onEnterFrame();  // the old context keeps drawing until then
  EXPECT_EQ(first.presents, 1);
  platform.scheduler.runTurn();
  EXPECT_TRUE(first.isDisposed());
  EXPECT_EQ(renderer.context3D(), &context());
  EXPECT_NE(&first, &context());
}

TEST_F(SceneRendererTest, ContextFailureOnlyWritesNumberColonText) {
  platform.gpu.failWith = GpuError{7, "no GPU today"};
  renderer.show();
  platform.scheduler.runTurn();
  EXPECT_EQ(log, (std::vector<std::string>{"7: no GPU today"}));
  EXPECT_EQ(readyCalls, 0);
  EXPECT_EQ(renderer.context3D(), nullptr);
  renderer.onEnterFrame();  // nothing to draw with, nothing happens
}

// Every scene has a renderer of its own on the one surface: a machine that
// cannot give contexts is one line in the log, not one per scene and visit;
// another failure is a line of its own.
TEST_F(SceneRendererTest, AFailureThatEveryRendererMeetsIsLoggedOnce) {
  platform.gpu.failWith = GpuError{7, "no GPU today"};
  SceneRenderer other{platform.gpu, platform.window};
  for (int visit = 0; visit < 2; ++visit)
    for (SceneRenderer* r : {&renderer, &other}) {
      r->show();
      platform.scheduler.runTurn();
      EXPECT_EQ(r->context3D(), nullptr);
    }
  platform.gpu.failWith = GpuError{8, "context lost"};
  other.show();
  platform.scheduler.runTurn();
  EXPECT_EQ(log, (std::vector<std::string>{"7: no GPU today", "8: context lost"}));
}

TEST_F(SceneRendererTest, SplashVariantAimsAtTheOriginAndStepsObjectsBeforeTheyAreDrawn) {
  renderer.cameraTarget = glm::dvec3(0, 0, 0);
  renderer.show();
  platform.scheduler.runTurn();
  EXPECT_EQ(renderer.camera->targetY(), 0);
  std::vector<std::size_t> stepped;
  renderer.onEnterFrame([&](Object3D& object, std::size_t index) {
    stepped.push_back(index);
    if (index > 0) object.modelToWorld[3].z += 1;
  });
  EXPECT_EQ(stepped, (std::vector<std::size_t>{0, 1, 2}));
  // The draw used the stepped placement.
  const glm::dmat4 m = renderer.camera->worldToClipMatrix() * renderer.objects[1]->modelToWorld;
  EXPECT_FLOAT_EQ(context().draws[1].vertexConstants[3], float(m[3][0]));
  EXPECT_EQ(renderer.objects[1]->modelToWorld[3].z, -21);
}

TEST(SceneRendererMenu, ClearOnlyMakesNoProgramAndDrawsNothing) {
  TestPlatform platform;
  SceneRenderer menu(platform.gpu, platform.window, SceneRenderer::Content::ClearOnly);
  bool ready = false;
  menu.onContextReady = [&] { ready = true; };
  menu.show();
  platform.scheduler.runTurn();
  ASSERT_TRUE(ready);
  FakeGpuContext& gpu = *platform.gpu.contexts.back();
  EXPECT_EQ(gpu.backWidth, 784);  // 800 x 480
  EXPECT_TRUE(gpu.errorChecking);
  EXPECT_EQ(gpu.culling, CullMode::Back);
  EXPECT_FALSE(menu.camera.has_value());
  EXPECT_TRUE(gpu.programs.empty());
  menu.onEnterFrame();
  EXPECT_EQ(gpu.clears, 1);
  EXPECT_EQ(gpu.presents, 1);
  EXPECT_TRUE(gpu.draws.empty());
  menu.clearListeners();
  EXPECT_TRUE(gpu.isDisposed());
}
