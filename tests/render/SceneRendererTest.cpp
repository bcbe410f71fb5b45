// The scene renderer against the test GPU: fitting, the context's life, the
// constants each object is drawn with, and the variants of the splash and menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// Nothing in the view: no program, no back buffer (not even on a resize), and
// a frame neither clears nor presents; the window behind stays black.
TEST(SceneRendererMenu, ClearOnlyMakesNoProgramOrBackBufferAndDrawsNothing) {
  TestPlatform platform;
  SceneRenderer menu(platform.gpu, platform.window, SceneRenderer::Content::ClearOnly);
  std::vector<ViewFit> fits;
  menu.onFit = [&](const ViewFit& f) { fits.push_back(f); };
  bool ready = false;
  menu.onContextReady = [&] { ready = true; };
  menu.show();
  platform.scheduler.runTurn();
  ASSERT_TRUE(ready);
  FakeGpuContext& gpu = *platform.gpu.contexts.back();
  EXPECT_TRUE(gpu.errorChecking);
  EXPECT_EQ(gpu.culling, CullMode::Back);
  EXPECT_FALSE(menu.camera.has_value());
  EXPECT_TRUE(gpu.programs.empty());
  platform.window.widthValue = 1000;
  platform.window.heightValue = 600;
  menu.onResizeEvent();
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_EQ(fits.back().width, 980);  // the layer is fitted all the same
  EXPECT_EQ(menu.stageW, 980);
  EXPECT_EQ(gpu.configureCalls, 0);
  for (int i = 0; i < 3; ++i) menu.onEnterFrame();
  EXPECT_EQ(gpu.clears, 0);
  EXPECT_EQ(gpu.presents, 0);
  EXPECT_TRUE(gpu.draws.empty());
  EXPECT_FALSE(menu.showInWindow()) << "no picture: the window shows black behind the layer";
  EXPECT_EQ(gpu.shownPictures, 0);
  menu.clearListeners();
  EXPECT_TRUE(gpu.isDisposed());
}

// ---- Frames that would draw the same picture ----

class SceneRendererSkipTest : public SceneRendererTest {
 protected:
  void SetUp() override {
    SceneRendererTest::SetUp();
    renderer.show();
    platform.scheduler.runTurn();
  }
  enum class Frame { Kept, Partial, Rest, Whole, Odd };
  // Runs one frame and says what it was: nothing drawn, the picture kept
  // (and it is there for the window to show), a partial frame (cleared,
  // some objects drawn, presented), a band of the resting view drawn in full
  // (a partial frame across the view), or a whole one (cleared, every object
  // drawn, presented). The frame puts nothing into the window itself.
  Frame runFrame() {
    FakeGpuContext& gpu = context();
    const int clears = gpu.clears, presents = gpu.presents, shown = gpu.shownPictures;
    const std::size_t draws = gpu.draws.size(), partial = gpu.partialFrames.size();
    const long rests = renderer.restFrames();
    renderer.onEnterFrame();
    if (gpu.shownPictures != shown) return Frame::Odd;
    const bool drawn = gpu.clears == clears + 1 && gpu.presents == presents + 1;
    if (drawn && gpu.partialFrames.size() == partial + 1 && renderer.restFrames() == rests + 1 &&
        gpu.partialFrames.back().width == renderer.stageW)
      return Frame::Rest;
    if (drawn && gpu.partialFrames.size() == partial + 1) return Frame::Partial;
    if (drawn && gpu.partialFrames.size() == partial && gpu.draws.size() == draws + renderer.objects.size())
      return Frame::Whole;
    if (gpu.clears == clears && gpu.presents == presents && gpu.draws.size() == draws && gpu.keepsPicture())
      return Frame::Kept;
    return Frame::Odd;
  }
  // Runs frames while they draw bands of the resting view, and the one that
  // finds the picture kept; how many bands were drawn.
  int rest() {
    int bands = 0;
    Frame f = runFrame();
    for (; f == Frame::Rest; f = runFrame()) ++bands;
    EXPECT_EQ(f, Frame::Kept) << "after " << bands << " bands";
    return bands;
  }
  Object3D& block(std::size_t i) { return *renderer.objects[i]; }
  // Where a world point shows in the view, in pixels from its top-left corner.
  glm::dvec2 inView(const glm::dvec3& world) const {
    const glm::dvec4 clip = renderer.camera->worldToClipMatrix() * glm::dvec4(world, 1);
    return {(clip.x / clip.w + 1) / 2 * renderer.stageW, (1 - clip.y / clip.w) / 2 * renderer.stageH};
  }
  static bool inside(const FakeGpuContext::Area& a, const glm::dvec2& p) {
    return p.x >= a.x && p.x < a.x + a.width && p.y >= a.y && p.y < a.y + a.height;
  }
};

TEST_F(SceneRendererSkipTest, AnUnchangedFrameShowsTheKeptPictureAgain) {
  EXPECT_EQ(runFrame(), Frame::Whole);
  EXPECT_EQ(rest(), SceneRenderer::RestBands);
  EXPECT_EQ(runFrame(), Frame::Kept);
  EXPECT_EQ(renderer.drawnFrames(), 1);
  EXPECT_EQ(renderer.keptFrames(), 2);
  // A context that kept no picture (its back buffer was made anew) is drawn into.
  context().pictureKept = false;
  EXPECT_EQ(runFrame(), Frame::Whole);
  EXPECT_EQ(rest(), SceneRenderer::RestBands);
}

// Whatever the frame reads redraws it; what only some objects change (their
// placement, colours, texture) redraws the part of the view they cover.
TEST_F(SceneRendererSkipTest, AnyInputOfTheFrameChangingRedrawsIt) {
  GpuContext& gpu = *renderer.context3D();
  Picture other(4, 4);
  other.setPixel32(1, 1, 0xFF00FF00);
  struct Case {
    const char* what;
    std::function<void()> change;
    Frame frame;
  };
  const Case cases[] = {
      {"window resized, before its resize event", [&] { platform.window.widthValue = 1010; }, Frame::Whole},
      {"window resized and refitted",
       [&] {
         platform.window.heightValue = 700;
         renderer.onResizeEvent();
       },
       Frame::Whole},
      {"surface moved", [&] { platform.gpu.setPosition(3, 4); }, Frame::Whole},
      {"camera moved", [&] { renderer.camera->moveLeft(0.1); }, Frame::Whole},
      {"light moved", [&] { renderer.LightPos.x += 0.01; }, Frame::Whole},
      {"program replaced", [&] { renderer.program = gpu.createProgram("v", "f"); }, Frame::Whole},
      {"block moved", [&] { block(1).modelToWorld[3].x += 0.001; }, Frame::Partial},
      {"block turned", [&] { block(2).modelToWorld = glm::rotate(block(2).modelToWorld, 0.1, glm::dvec3(0, 1, 0)); },
       Frame::Partial},
      {"block selected", [&] { block(1).SelectObject(); }, Frame::Partial},
      {"selection colour changed while selected", [&] { block(1).SelectionColor.g = 0.5; }, Frame::Partial},
      {"ambient colour changed", [&] { block(2).EmbientColor.b = 0.5; }, Frame::Partial},
      // Copies share buffers and textures: handles are compared object by object.
      {"block takes another's texture", [&] { block(2).texture = block(0).texture; }, Frame::Partial},
      {"texture replaced (an upload)", [&] { block(1).replaceTexture(gpu, other); }, Frame::Whole},
      {"texture uploaded again", [&] { gpu.uploadTexture(block(2).texture, other); }, Frame::Whole},
      {"vertex buffer uploaded again",
       [&] { gpu.uploadVertexBuffer(block(2).normals, std::vector<float>(312, 0.5f)); }, Frame::Whole},
      {"block takes another's positions", [&] { block(2).positions = block(1).positions; }, Frame::Whole},
      {"block takes another's triangles", [&] { block(1).tris = block(0).tris; }, Frame::Whole},
      {"block takes another's texture coordinates", [&] { block(1).texCoords = block(2).texCoords; }, Frame::Whole},
      {"block takes another's normals", [&] { block(1).normals = block(0).normals; }, Frame::Whole},
      {"blocks swapped in the list", [&] { std::swap(renderer.objects[1], renderer.objects[2]); }, Frame::Whole},
      {"backdrop marked", [&] { block(0).isBackGroundObject = true; }, Frame::Whole},
      {"block removed", [&] { renderer.objects.pop_back(); }, Frame::Whole},
      {"block added", [&] { renderer.objects.push_back(std::make_shared<ChamferBox>(gpu, &other, 0, 13, -22)); },
       Frame::Whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runFrame();
    rest();
    ASSERT_EQ(runFrame(), Frame::Kept);
    c.change();
    EXPECT_EQ(runFrame(), c.frame);
    EXPECT_EQ(rest(), c.frame == Frame::Whole ? SceneRenderer::RestBands : 0);
  }
}

// A frame drawn whole goes out with one sample a pixel; the frames that find
// the view at rest then draw it again with full samples, a band of it each,
// top to bottom, with the objects that reach into the band. A whole change
// in the meantime starts over; a partial one, drawn with full samples,
// leaves the bands to go on.
TEST_F(SceneRendererSkipTest, AWholeFrameGoesOutWithOneSampleAndIsDrawnInFullBandByBandAtRest) {
  FakeGpuContext& gpu = context();
  auto moveCamera = [&] { renderer.camera->moveLeft(0.01); };
  auto still = [] {};
  const int h = renderer.stageH;
  struct Step {
    const char* what;
    std::function<void()> change;
    Frame frame;
    Sampling sampling;   // of the frame drawn (none drawn: Kept)
    int bandTop = -1;    // a band's first row
  };
  const Step steps[] = {
      {"the first frame", still, Frame::Whole, Sampling::Single},
      {"at rest: the first band", still, Frame::Rest, Sampling::Full, 0},
      {"the second band", still, Frame::Rest, Sampling::Full, h / 4},
      {"the camera moves", moveCamera, Frame::Whole, Sampling::Single},
      {"and moves on", moveCamera, Frame::Whole, Sampling::Single},
      {"at rest, the bands start over", still, Frame::Rest, Sampling::Full, 0},
      {"a block dragged", [&] { block(1).modelToWorld[3].x += 0.01; }, Frame::Partial, Sampling::Full},
      {"the bands go on", still, Frame::Rest, Sampling::Full, h / 4},
      {"the third", still, Frame::Rest, Sampling::Full, h / 2},
      {"the last", still, Frame::Rest, Sampling::Full, 3 * h / 4},
      {"drawn in full: kept", still, Frame::Kept, Sampling::Full},
      {"and kept", still, Frame::Kept, Sampling::Full},
      {"a partial change at rest owes no bands", [&] { block(1).modelToWorld[3].x -= 0.01; }, Frame::Partial,
       Sampling::Full},
      {"kept", still, Frame::Kept, Sampling::Full},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const std::size_t clears = gpu.clearSamplings.size(), draws = gpu.draws.size();
    EXPECT_EQ(runFrame(), step.frame);
    if (step.frame == Frame::Kept) continue;
    ASSERT_EQ(gpu.clearSamplings.size(), clears + 1);
    EXPECT_EQ(gpu.clearSamplings.back(), step.sampling);
    for (std::size_t d = draws; d < gpu.draws.size(); ++d) EXPECT_EQ(gpu.draws[d].sampling, step.sampling) << d;
    if (step.frame != Frame::Rest) continue;
    const FakeGpuContext::Area band = gpu.partialFrames.back();
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.width, renderer.stageW);
    EXPECT_EQ(band.y, step.bandTop);
    EXPECT_EQ(band.height, h / 4);
  }
  EXPECT_EQ(gpu.sampling, Sampling::Full) << "the context is left with full samples";
  EXPECT_EQ(renderer.restFrames(), 6);
}

// A view too low for a band (a window dragged to a few pixels' height) is
// drawn again whole with full samples at rest, once.
TEST_F(SceneRendererSkipTest, AViewTooLowForBandsIsDrawnAgainWholeInFullOnce) {
  platform.window.heightValue = 3;
  renderer.onResizeEvent();
  ASSERT_EQ(renderer.stageH, 3);
  ASSERT_EQ(runFrame(), Frame::Whole);
  EXPECT_EQ(context().clearSamplings.back(), Sampling::Single);
  EXPECT_EQ(runFrame(), Frame::Whole);
  EXPECT_EQ(context().clearSamplings.back(), Sampling::Full);
  EXPECT_EQ(runFrame(), Frame::Kept);
  EXPECT_EQ(runFrame(), Frame::Kept);
}

// A band draws only what reaches into it: the backdrop across the view and
// the blocks at its height.
TEST_F(SceneRendererSkipTest, ABandDrawsTheObjectsThatReachIntoIt) {
  ASSERT_EQ(runFrame(), Frame::Whole);
  const std::size_t drawsBefore = context().draws.size();
  // The blocks at y 13 show across the view's middle, in its second and
  // third bands.
  ASSERT_NEAR(inView({0, 13, -22}).y, renderer.stageH / 2.0, 1);
  std::vector<std::size_t> drawsPerBand;
  for (int band = 0; band < SceneRenderer::RestBands; ++band) {
    const std::size_t before = context().draws.size();
    ASSERT_EQ(runFrame(), Frame::Rest);
    drawsPerBand.push_back(context().draws.size() - before);
  }
  ASSERT_EQ(runFrame(), Frame::Kept);
  // The backdrop in every band; the blocks only where they are.
  EXPECT_EQ(drawsPerBand[0], 1u) << "the top band holds the backdrop alone";
  EXPECT_EQ(drawsPerBand[1], renderer.objects.size());
  EXPECT_EQ(drawsPerBand[2], renderer.objects.size());
  EXPECT_EQ(drawsPerBand[3], 1u) << "the lowest band holds the backdrop alone";
  EXPECT_LT(context().draws.size() - drawsBefore, SceneRenderer::RestBands * renderer.objects.size());
}

TEST_F(SceneRendererSkipTest, APartialFrameCoversTheMovedBlockBeforeAndAfterAndDrawsWhatReachesIntoIt) {
  // The backdrop (drawn first, unmarked), then blocks at x -1 and 1.
  runFrame();
  const glm::dvec3 before(-1, 13, -22), after(-0.8, 13.1, -22);
  block(1).modelToWorld[3] = glm::dvec4(after, 1);
  ASSERT_EQ(runFrame(), Frame::Partial);
  const FakeGpuContext::Area area = context().partialFrames.back();
  EXPECT_TRUE(inside(area, inView(before)));
  EXPECT_TRUE(inside(area, inView(after)));
  // The block's own corners, 0.5 to 0.7 units out, lie inside too; the other
  // block, 1.8 units away, does not.
  for (const glm::dvec3& corner : {after + glm::dvec3(0.55, 0.65, 0.85), after - glm::dvec3(0.45, 0.65, 0),
                                   before + glm::dvec3(-0.45, 0.65, 0)})
    EXPECT_TRUE(inside(area, inView(corner)));
  EXPECT_FALSE(inside(area, inView({1 - 0.3, 13, -22})));
  // Drawn: the backdrop (it covers the view) and the moved block, not the other.
  const std::vector<FakeGpuContext::Draw>& draws = context().draws;
  ASSERT_EQ(draws.size(), 3u + 2u);
  EXPECT_EQ(draws[3].indexBuffer, block(0).tris);
  EXPECT_EQ(draws[4].indexBuffer, block(1).tris);
  EXPECT_TRUE(draws[3].partial && draws[4].partial);
  EXPECT_FLOAT_EQ(draws[4].vertexConstants[3], float((renderer.camera->worldToClipMatrix() * block(1).modelToWorld)[3][0]));
  EXPECT_EQ(renderer.partialFrames(), 1);
}

TEST_F(SceneRendererSkipTest, AChangeOutsideTheViewKeepsThePictureAndDoubtfulChangesRedrawWhole) {
  runFrame();
  // Out of the view: where it was is drawn again; then from far left of the
  // view to farther left, nothing to see.
  block(2).modelToWorld[3].x = -40;
  EXPECT_EQ(runFrame(), Frame::Partial);
  block(2).modelToWorld[3].x = -45;
  EXPECT_EQ(runFrame(), Frame::Kept);
  // A corner behind the camera: where it shows cannot be bounded.
  block(2).modelToWorld[3] = glm::dvec4(0, 2, 4.2, 1);
  EXPECT_EQ(runFrame(), Frame::Whole);
  // The backdrop made three times as large: more than three quarters of the view.
  block(0).modelToWorld[0] *= 3;
  block(0).modelToWorld[1] *= 3;
  EXPECT_EQ(runFrame(), Frame::Whole);
  // A context without a kept picture cannot draw in part.
  block(1).modelToWorld[3].x += 0.01;
  context().pictureKept = false;
  EXPECT_EQ(runFrame(), Frame::Whole);
  // An object without a vertex list: its extent is unknown.
  auto bare = std::make_shared<Object3D>();
  bare->positions = block(1).positions;
  bare->texCoords = block(1).texCoords;
  bare->normals = block(1).normals;
  bare->tris = block(1).tris;
  renderer.objects.push_back(bare);
  runFrame();
  bare->modelToWorld[3].x += 0.01;
  EXPECT_EQ(runFrame(), Frame::Whole);
}

TEST_F(SceneRendererSkipTest, ObjectsSteppedBeforeTheFrameAreDrawnAndAFrameOfTheScenesOwnIsNotKept) {
  runFrame();
  // The splash moves its letters from beforeDraw: every frame changes.
  for (int i = 0; i < 3; ++i) {
    const int presents = context().presents;
    renderer.onEnterFrame([](Object3D& object, std::size_t index) {
      if (index == 1) object.modelToWorld[3].z += 1;
    });
    EXPECT_EQ(context().presents, presents + 1);
  }
  // Steps that change nothing leave the picture to rest: its bands are
  // drawn, and then it is kept.
  for (int band = 0; band < SceneRenderer::RestBands; ++band) {
    const long rests = renderer.restFrames();
    renderer.onEnterFrame([](Object3D&, std::size_t) {});
    EXPECT_EQ(renderer.restFrames(), rests + 1);
  }
  const int presents = context().presents;
  renderer.onEnterFrame([](Object3D&, std::size_t) {});
  EXPECT_EQ(context().presents, presents);
  EXPECT_TRUE(context().keepsPicture());
  // A frame the scene draws itself, in its own way, is not what the renderer
  // compares against.
  ASSERT_TRUE(renderer.beginFrame());
  renderer.drawObject(block(2), renderer.camera->worldToClipMatrix());
  renderer.endFrame();
  EXPECT_EQ(runFrame(), Frame::Whole);
}

TEST_F(SceneRendererSkipTest, AMinimisedWindowDrawsNothingButObjectsStillStep) {
  runFrame();
  rest();
  platform.window.drawable = false;
  int steps = 0;
  FakeGpuContext& gpu = context();
  const int calls = gpu.clears + gpu.presents;
  const std::size_t draws = gpu.draws.size();
  renderer.onEnterFrame([&](Object3D&, std::size_t) { ++steps; });
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(gpu.clears + gpu.presents, calls);
  EXPECT_EQ(gpu.draws.size(), draws);
  // Shown again, the unchanged view comes from the kept picture.
  platform.window.drawable = true;
  EXPECT_EQ(runFrame(), Frame::Kept);
}

TEST_F(SceneRendererSkipTest, ANewContextIsDrawnInto) {
  runFrame();
  renderer.show();
  platform.scheduler.runTurn();
  ASSERT_EQ(platform.gpu.contexts.size(), 2u);
  EXPECT_EQ(runFrame(), Frame::Whole);
}

// ---- Drawing order, blending and the depth test ----

TEST(SceneRendererOpacity, OpaqueWhenTheAmbientAlphaIsAtLeastOneAndTheMaterialAlphaNotNegative) {
  struct Case {
    double ambientAlpha, materialAlpha;
    bool opaque;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 0, true}, Case{1.5, 0.2, true}, Case{0.999, 1, false},
                        Case{0, 1, false}, Case{1, -0.1, false}}) {
    Object3D object;
    object.EmbientColor.a = c.ambientAlpha;
    object.DiffuseColor.a = c.materialAlpha;
    object.UnSelectObject();
    EXPECT_EQ(SceneRenderer::isOpaque(object), c.opaque) << c.ambientAlpha << ", " << c.materialAlpha;
  }
}

class SceneRendererOrderTest : public ::testing::Test {
 protected:
  TestPlatform platform;
  SceneRenderer renderer{platform.gpu, platform.window};

  // Builds the objects from a pattern: 'B' a backdrop, 'b' a translucent
  // backdrop, 'o' an opaque block, 't' a translucent one.
  void build(const std::string& pattern) {
    renderer.onContextReady = [&] {
      GpuContext& gpu = *renderer.context3D();
      Picture picture(2, 2);
      for (char kind : pattern) {
        std::shared_ptr<Object3D> object;
        if (kind == 'B' || kind == 'b') {
          object = std::make_shared<Plane>(gpu, &picture, 0, 16.8, -30, 1.7, 1, 1, 6.1);
          object->isBackGroundObject = true;
        } else {
          object = std::make_shared<ChamferBox>(gpu, &picture, 0, 13, -22);
          object->EmbientColor = Object3D::getColorVector(66050);
          object->UnSelectObject();
        }
        if (kind == 'b' || kind == 't') object->EmbientColor.a = 0.5;
        renderer.objects.push_back(object);
      }
    };
    renderer.show();
    platform.scheduler.runTurn();
  }
  FakeGpuContext& context() { return *platform.gpu.contexts.back(); }
  // The list indices of the draws, in drawing order.
  std::vector<std::size_t> drawOrder() {
    std::vector<std::size_t> order;
    for (const FakeGpuContext::Draw& draw : context().draws)
      for (std::size_t i = 0; i < renderer.objects.size(); ++i)
        if (renderer.objects[i]->tris == draw.indexBuffer) order.push_back(i);
    return order;
  }
};

TEST_F(SceneRendererOrderTest, LeadingBackdropsFollowTheOpaqueBlocksLastToFirstWithLessOrEqual) {
  struct Case {
    const char* pattern;
    std::vector<std::size_t> order;
  };
  const Case cases[] = {
      {"Boo", {1, 2, 0}},
      {"BBoo", {2, 3, 1, 0}},
      {"Botoo", {1, 0, 2, 3, 4}},  // a translucent block blends over the backdrop
      {"Btoo", {0, 1, 2, 3}},      // nothing opaque to draw before the backdrop
      {"boo", {0, 1, 2}},          // a translucent backdrop stays first
      {"oBo", {0, 1, 2}},          // only backdrops at the head move
      {"B", {0}},
      {"ooo", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    renderer.objects.clear();
    build(c.pattern);
    renderer.onEnterFrame();
    ASSERT_EQ(drawOrder(), c.order);
    const std::vector<FakeGpuContext::Draw>& draws = context().draws;
    for (std::size_t k = 0; k < draws.size(); ++k) {
      const Object3D& object = *renderer.objects[c.order[k]];
      const bool moved = object.isBackGroundObject && k != c.order[k];
      EXPECT_EQ(draws[k].depthTest, moved ? DepthTest::LessOrEqual : DepthTest::Less) << k;
      if (SceneRenderer::isOpaque(object)) {
        EXPECT_EQ(draws[k].blendSource, BlendFactor::One) << k;
        EXPECT_EQ(draws[k].blendDestination, BlendFactor::Zero) << k;
      } else {
        EXPECT_EQ(draws[k].blendSource, BlendFactor::SourceAlpha) << k;
        EXPECT_EQ(draws[k].blendDestination, BlendFactor::OneMinusSourceAlpha) << k;
      }
    }
    // The context is left as every mesh leaves it.
    EXPECT_EQ(context().blendSource, BlendFactor::SourceAlpha);
    EXPECT_EQ(context().blendDestination, BlendFactor::OneMinusSourceAlpha);
    EXPECT_EQ(context().depthTest, DepthTest::Less);
    renderer.clearListeners();
  }
}
