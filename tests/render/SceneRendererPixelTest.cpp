// The scene renderer on the real stack (SDL window and loop, GL ES on
// llvmpipe under Xvfb): what blocks and backdrops look like when read back.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/GlesGpuContext.h"
#include "platform/sdl/GlesTestHarness.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"
#include "render/SceneRenderer.h"

using namespace lumeno::render;
using namespace lumeno::platform;
using namespace lumeno::platform::testing;

namespace {

constexpr double Pi = std::numbers::pi;

Picture filled(int size, std::uint32_t argb) {
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) p.setPixel32(x, y, argb);
  return p;
}

// Red top left, green top right, blue bottom left, white bottom right.
Picture quadrants(int size) {
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2, bottom = y >= size / 2;
      p.setPixel32(x, y, bottom ? (right ? 0xFFFFFFFF : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000));
    }
  return p;
}

void turnInPlace(Object3D& object, double degrees, const glm::dvec3& axis) {
  object.modelToWorld = glm::rotate(object.modelToWorld, glm::radians(degrees), axis);
}

// The block colours every lesson gives its blocks.
void lessonColours(Object3D& block) {
  block.EmbientColor = Object3D::getColorVector(66050);
  block.SelectionColor = Object3D::getColorVector(16740721);
  block.DiffuseColor = Object3D::getColorVector(6875858);
  block.UnSelectObject();
}

class SceneRendererPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok());
    renderer.onFit = [this](const ViewFit& f) { fit = f; };
    harness.onResizeDo = [this](int, int) { renderer.onResizeEvent(); };
  }
  void TearDown() override { renderer.clearListeners(); }

  // Shows the scene and builds its objects with `build` once the context is there.
  void start(std::function<void(GpuContext&)> build) {
    bool ready = false;
    renderer.onContextReady = [&, build] {
      build(*renderer.context3D());
      ready = true;
    };
    renderer.show();
    ASSERT_TRUE(harness.runUntil([&] { return ready; }));
  }
  // One frame as the app makes it: the renderer's tick, then its picture
  // put into the window's frame.
  Picture oneFrame() {
    return harness.drawAndRead([&] {
      renderer.onEnterFrame();
      renderer.showInWindow();
    });
  }
  // Frames until the view is at rest, drawn in full (a whole frame goes out
  // with one sample, its bands follow); the picture of the frame that finds
  // it kept.
  Picture frame() {
    for (int i = 0; i < 2 * SceneRenderer::FramesToRest; ++i) {
      const long kept = renderer.keptFrames();
      Picture shot = oneFrame();
      if (renderer.keptFrames() > kept) return shot;
    }
    ADD_FAILURE() << "the view never came to rest";
    return {};
  }
  // The frame as the list says, always drawn: every object in list order
  // with the blending the meshes set (source alpha) and the depth test Less.
  Picture referenceFrame() {
    return harness.drawAndRead([&] {
      ASSERT_TRUE(renderer.beginFrame());
      for (const auto& object : renderer.objects) renderer.drawObject(*object, renderer.camera->worldToClipMatrix());
      renderer.endFrame();
      renderer.showInWindow();
    });
  }
  // Where a world point shows in the window, in pixels from the top-left.
  glm::dvec2 toWindow(const glm::dvec3& world) const {
    const glm::dvec4 clip = renderer.camera->worldToClipMatrix() * glm::dvec4(world, 1);
    return {fit.x + (clip.x / clip.w + 1) / 2 * fit.width, fit.y + (1 - clip.y / clip.w) / 2 * fit.height};
  }
  Rgb at(const Picture& shot, const glm::dvec3& world) const {
    const glm::dvec2 p = toWindow(world);
    return pixelAt(shot, int(std::floor(p.x)), int(std::floor(p.y)));
  }
  Rgb atNdc(const Picture& shot, double x, double y) const {
    return pixelAt(shot, int(fit.x + (x + 1) / 2 * fit.width), int(fit.y + (1 - y) / 2 * fit.height));
  }

  GlesTestHarness harness{1000, 600};
  SceneRenderer renderer{*harness.surface, *harness.window};
  ViewFit fit;
};

// How many pixels differ between two pictures of one size (all when the
// sizes differ).
int differingPixels(const Picture& a, const Picture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.getPixel32(x, y) != b.getPixel32(x, y);
  return n;
}

// A crowded lesson board: the tilted backdrop (marked as such) and 40 blocks
// of size 0.7 whose neighbours intersect, one selected and one see-through.
void buildBoard(SceneRenderer& renderer, GpuContext& gpu, const Picture& face, const Picture& back) {
  auto backdrop = std::make_shared<Plane>(gpu, &back, 0, 16.8, -30, 1.7, 1, 1, 6.1);
  turnInPlace(*backdrop, 25, {1, 0, 0});
  turnInPlace(*backdrop, 180, {0, 1, 0});
  backdrop->Name = "BackGround";
  backdrop->isBackGroundObject = true;
  renderer.objects = {backdrop};
  for (int i = 0; i < 40; ++i) {
    auto block = std::make_shared<ChamferBox>(gpu, &face, -4 + (i % 10) * 0.9, 11 + (i / 10) * 1.05,
                                              -22 + (i % 3) * 0.2, 1, 1, 1, 0.7);
    turnInPlace(*block, 180, {1, 0, 0});
    if (i % 7 == 3) turnInPlace(*block, 20, {0, 1, 0});
    lessonColours(*block);
    if (i == 12) block->SelectObject();
    if (i == 25) block->EmbientColor.a = 0.4;
    renderer.objects.push_back(block);
  }
}

// A block of size 1 on the board centre, turned like every lesson block; its
// front face lies at z = -22 + 0.850360 and shows mesh (x, y) at world
// (x, 13 + y).
constexpr double FrontZ = -22 + 0.850360;

TEST_F(SceneRendererPixelTest, BlockTurnedAboutXShowsItsPictureUprightOnItsFront) {
  const Picture picture = quadrants(64);
  start([&](GpuContext& gpu) {
    auto block = std::make_shared<ChamferBox>(gpu, &picture, 0, 13, -22);
    turnInPlace(*block, 180, {1, 0, 0});
    renderer.objects = {block};
  });
  const Picture shot = frame();
  // The picture's quadrants meet at u 0.5, v 0.5: mesh x = 0.052, y = 0.199.
  // White material and no ambient: every texel shows at 1.34 times, clamped.
  EXPECT_TRUE(near(at(shot, {-0.30, 13.55, FrontZ}), {255, 0, 0}, 3)) << "top left";
  EXPECT_TRUE(near(at(shot, {0.40, 13.55, FrontZ}), {0, 255, 0}, 3)) << "top right";
  EXPECT_TRUE(near(at(shot, {-0.30, 12.40, FrontZ}), {0, 0, 255}, 3)) << "bottom left";
  EXPECT_TRUE(near(at(shot, {0.40, 12.40, FrontZ}), {255, 255, 255}, 3)) << "bottom right";
  // Around the block the view is cleared to black.
  EXPECT_TRUE(near(at(shot, {1.3, 13, -22}), {0, 0, 0}, 0));
  EXPECT_TRUE(near(at(shot, {0, 14.5, -22}), {0, 0, 0}, 0));
}

TEST_F(SceneRendererPixelTest, FrontFaceColourIsTwiceTheLightTimesTexelAndMaterialPlusAmbient) {
  const Picture picture = filled(16, 0xFFC8783C);  // texel (200, 120, 60)
  start([&](GpuContext& gpu) {
    auto left = std::make_shared<ChamferBox>(gpu, &picture, -1, 13, -22);
    auto right = std::make_shared<ChamferBox>(gpu, &picture, 1, 13, -22);
    for (auto* b : {left.get(), right.get()}) {
      turnInPlace(*b, 180, {1, 0, 0});
      lessonColours(*b);
    }
    right->SelectObject();
    renderer.objects = {left, right};
  });
  const Picture shot = frame();
  // Midway along the front face's diagonal the normal is (0, 0, -1), so
  // d = light . normal = 0.670478.
  const double d = 0.670478;
  auto expected = [&](const glm::dvec4& material) {
    const glm::dvec4 ambient(1 / 255.0, 2 / 255.0, 2 / 255.0, 1);
    const double texel[3] = {200 / 255.0, 120 / 255.0, 60 / 255.0};
    int c[3];
    for (int i = 0; i < 3; ++i)
      c[i] = int(std::lround(255 * std::min(1.0, 2 * d * texel[i] * material[i] + ambient[i])));
    return Rgb{c[0], c[1], c[2]};
  };
  const double midX = (-0.498012 + 0.602332) / 2, midY = (-0.699410 + 0.694360) / 2;
  EXPECT_TRUE(near(at(shot, {-1 + midX, 13 + midY, FrontZ}), expected({104 / 255.0, 234 / 255.0, 210 / 255.0, 1}), 2))
      << "diffuse teal";
  EXPECT_TRUE(near(at(shot, {1 + midX, 13 + midY, FrontZ}), expected({1, 113 / 255.0, 113 / 255.0, 1}), 2))
      << "selection red";
}

TEST_F(SceneRendererPixelTest, BackFacesAreCulledAndNearerObjectsHideFartherOnes) {
  const Picture grey = filled(8, 0xFF808080), orange = filled(8, 0xFFFF8000);
  start([&](GpuContext& gpu) {
    // Seen from its back (no half turn): its triangles run counter-clockwise
    // on screen and are not drawn.
    auto unturned = std::make_shared<Plane>(gpu, &grey, -3, 13, -22, 1, 1, 1, 1);
    auto turned = std::make_shared<Plane>(gpu, &grey, 3, 13, -22, 1, 1, 1, 1);
    turnInPlace(*turned, 180, {0, 1, 0});
    // A block drawn after a plane, right behind it as the camera sees it:
    // the depth test keeps the plane.
    auto hidden = std::make_shared<ChamferBox>(gpu, &orange, 3 * 28 / 26.0, 13 * 28 / 26.0, -24);
    turnInPlace(*hidden, 180, {1, 0, 0});
    renderer.objects = {unturned, turned, hidden};
  });
  const Picture shot = frame();
  EXPECT_TRUE(near(at(shot, {-3, 13, -22}), {0, 0, 0}, 0)) << "back of the plane";
  // Its normals (0, 0, -1) meet the light at d = 0.670478: 128 * 1.341 = 172.
  EXPECT_TRUE(near(at(shot, {3, 13, -22}), {172, 172, 172}, 2)) << "front of the plane";
}

TEST_F(SceneRendererPixelTest, LessonBackdropFacesTheCameraAndCoversTheMiddleOfTheView) {
  // Top half light blue, bottom half dark red.
  Picture picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.setPixel32(x, y, y < 16 ? 0xFF60A0C0 : 0xFF600000);
  start([&](GpuContext& gpu) {
    auto backdrop = std::make_shared<Plane>(gpu, &picture, 0, 16.8, -30, 1.7, 1, 1, 6.1);
    turnInPlace(*backdrop, 25, {1, 0, 0});
    turnInPlace(*backdrop, 180, {0, 1, 0});
    backdrop->Name = "BackGround";
    renderer.objects = {backdrop};
  });
  const Picture shot = frame();
  // Its top edge (y 22.33, z -27.42) shows at y = 0.789 in device
  // coordinates, its bottom edge (y 11.27, z -32.58) at -0.843, its sides at
  // x = +/-0.83: it stands behind the whole board (x -0.705 ... 0.641,
  // y -0.751 ... 0.657) and the view's rim outside it stays black.
  for (double x : {-0.8, -0.4, 0.0, 0.4, 0.8}) {
    for (double y : {0.77, 0.66, 0.3, -0.3, -0.75, -0.82}) {
      const Rgb c = atNdc(shot, x, y);
      EXPECT_GT(c.r, 100) << x << ", " << y;  // lit backdrop, never black
    }
  }
  for (auto [x, y] : {std::pair{0.0, 0.81}, {0.0, 0.99}, {0.0, -0.87}, {0.86, 0.0}, {-0.86, 0.0}})
    EXPECT_TRUE(near(atNdc(shot, x, y), {0, 0, 0}, 0)) << x << ", " << y;
  // Lit at d = 0.670478 times 2: the texels show 1.34 times brighter. The
  // stored mesh turns the picture upside down and the half turn about Y does
  // not undo it, so the picture's bottom rows (dark red) show at the top.
  EXPECT_TRUE(near(atNdc(shot, 0, 0.6), {129, 0, 0}, 3));
  EXPECT_TRUE(near(atNdc(shot, 0, -0.6), {129, 215, 255}, 3));
}

TEST_F(SceneRendererPixelTest, ResizeRefitsTheViewAndItsBackBuffer) {
  const Picture picture = filled(8, 0xFFFFFFFF);
  start([&](GpuContext& gpu) {
    // A plane round the camera's target, facing it, larger than the view.
    auto screen = std::make_shared<Plane>(gpu, &picture, 0, 2, 0, 1, 1, 1, 5);
    turnInPlace(*screen, std::atan(0.5) * 180 / Pi, {1, 0, 0});
    turnInPlace(*screen, 180, {0, 1, 0});
    renderer.objects = {screen};
  });
  Picture shot = frame();
  EXPECT_EQ(renderer.context3D()->backBufferWidth(), 980);
  EXPECT_GT(pixelAt(shot, 979, 300).r, 100);
  EXPECT_TRUE(near(pixelAt(shot, 980, 300), {0, 0, 0}, 0));

  harness.window->resize(1200, 600);
  ASSERT_TRUE(harness.runUntil([&] { return fit.width == 979; }));
  shot = frame();
  EXPECT_EQ(renderer.context3D()->backBufferWidth(), 979);
  EXPECT_EQ(renderer.context3D()->backBufferHeight(), 600);
  // The view now starts at x = 100.5 (drawn from column 100) and is 979 wide.
  EXPECT_TRUE(near(pixelAt(shot, 99, 300), {0, 0, 0}, 0));
  EXPECT_GT(pixelAt(shot, 100, 300).r, 100);
  EXPECT_GT(pixelAt(shot, 1078, 300).r, 100);
  EXPECT_TRUE(near(pixelAt(shot, 1079, 300), {0, 0, 0}, 0));
  EXPECT_GT(pixelAt(shot, 600, 0).r, 100);
  EXPECT_GT(pixelAt(shot, 600, 599).r, 100);
}

TEST_F(SceneRendererPixelTest, LeavingDeletesTheGlObjectsOfTheScene) {
  const Picture picture = filled(8, 0xFFFFFFFF);
  start([&](GpuContext& gpu) { renderer.objects = {std::make_shared<ChamferBox>(gpu, &picture)}; });
  auto* gles = dynamic_cast<GlesGpuContext*>(renderer.context3D());
  ASSERT_NE(gles, nullptr);
  const Object3D& block = *renderer.objects[0];
  const unsigned buffer = gles->glName(block.positions), texture = gles->glName(block.texture),
                 program = gles->glName(renderer.program);
  ASSERT_TRUE(glIsBuffer(buffer) && glIsTexture(texture) && glIsProgram(program));
  renderer.clearListeners();
  EXPECT_FALSE(glIsBuffer(buffer));
  EXPECT_FALSE(glIsTexture(texture));
  EXPECT_FALSE(glIsProgram(program));
  EXPECT_EQ(renderer.context3D(), nullptr);
}

// Skipped frames: the kept picture is the drawn one, pixel for pixel, and a
// resize or a new surface position draws again.
TEST_F(SceneRendererPixelTest, AnUnchangedFrameShowsExactlyTheLastDrawnPicture) {
  const Picture face = quadrants(64), back = filled(32, 0xFF6080A0);
  start([&](GpuContext& gpu) { buildBoard(renderer, gpu, face, back); });
  const Picture drawn = frame();
  ASSERT_EQ(renderer.drawnFrames(), 1);
  const long kept = renderer.keptFrames();
  const Picture again = oneFrame();
  ASSERT_EQ(renderer.keptFrames(), kept + 1);
  EXPECT_EQ(differingPixels(drawn, again), 0);

  // The surface placed elsewhere, with nothing else changed.
  harness.surface->setPosition(12, 0);
  const Picture shifted = frame();
  EXPECT_EQ(renderer.drawnFrames(), 2);
  EXPECT_EQ(pixelAt(shifted, 512, 300).r, pixelAt(drawn, 500, 300).r);
  EXPECT_EQ(differingPixels(shifted, oneFrame()), 0);

  // A resize refits the view: drawn at its new place, as a fresh frame is.
  harness.window->resize(1200, 600);
  ASSERT_TRUE(harness.runUntil([&] { return fit.width == 979; }));
  const Picture resized = frame();
  EXPECT_EQ(renderer.drawnFrames(), 3);
  EXPECT_EQ(differingPixels(resized, oneFrame()), 0);
  // A frame the renderer did not compare (drawn in pieces) is followed by a whole one.
  EXPECT_EQ(differingPixels(resized, referenceFrame()), 0);
  EXPECT_EQ(differingPixels(resized, frame()), 0);
  EXPECT_EQ(renderer.drawnFrames(), 4);
}

// A whole frame goes out with one sample a pixel: the picture but for the
// smoothing of its edges. At rest it is drawn again with full samples, band
// by band from the top; then it is the very picture of a whole frame drawn
// with full samples.
TEST_F(SceneRendererPixelTest, AWholeFrameWithOneSampleRestsOnExactlyTheFullPicture) {
  const Picture face = quadrants(64), back = filled(32, 0xFF6080A0);
  start([&](GpuContext& gpu) { buildBoard(renderer, gpu, face, back); });
  const Picture quick = oneFrame();
  ASSERT_EQ(renderer.drawnFrames(), 1);
  Picture halfway;
  for (int band = 0; band < SceneRenderer::RestBands; ++band) {
    const Picture banded = oneFrame();
    if (band == SceneRenderer::RestBands / 2 - 1) halfway = banded;
  }
  ASSERT_EQ(renderer.restFrames(), SceneRenderer::RestBands);
  const Picture rested = oneFrame();
  ASSERT_EQ(renderer.keptFrames(), 1);
  const Picture full = referenceFrame();
  EXPECT_EQ(differingPixels(rested, full), 0);
  // The frame with one sample: its edges are not smoothed; some pixels
  // differ, few.
  const int edges = differingPixels(quick, full);
  EXPECT_GT(edges, 0) << "the whole frame was drawn with full samples: it saved nothing";
  EXPECT_LT(edges, full.width() * full.height() / 20);
  // Half-way, the upper half of the view is drawn in full, the lower is as
  // the first frame drew it.
  const int middle = int(fit.y) + renderer.stageH / 2;
  int upperOff = 0, lowerOff = 0;
  for (int y = 0; y < full.height(); ++y)
    for (int x = 0; x < full.width(); ++x) {
      if (y < middle) upperOff += halfway.getPixel32(x, y) != full.getPixel32(x, y);
      if (y >= middle) lowerOff += halfway.getPixel32(x, y) != quick.getPixel32(x, y);
    }
  EXPECT_EQ(upperOff, 0);
  EXPECT_EQ(lowerOff, 0);
}

// Frames where some blocks changed are drawn only round them, over the kept
// picture; each is the picture of the whole frame, pixel for pixel.
TEST_F(SceneRendererPixelTest, FramesDrawnRoundTheChangedBlocksAreThePictureOfTheWholeFrame) {
  const Picture face = quadrants(64), other = filled(64, 0xFFE0C020), back = filled(32, 0xFF6080A0);
  GpuHandle otherTexture = 0;
  start([&](GpuContext& gpu) {
    buildBoard(renderer, gpu, face, back);
    otherTexture = gpu.createTexture(64, 64);
    gpu.uploadTexture(otherTexture, other);
  });
  auto block = [&](std::size_t i) -> Object3D& { return *renderer.objects[i + 1]; };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a block moved onto its neighbour", [&] { block(5).modelToWorld[3].x += 0.3; }},
      {"it moves on, a little up", [&] { block(5).modelToWorld[3].y += 0.2; }},
      {"a block selected", [&] { block(7).SelectObject(); }},
      {"a block's texture swapped", [&] { block(9).texture = otherTexture; }},
      {"a block pushed behind the backdrop", [&] { block(30).modelToWorld[3].z = -34; }},
      {"a block moved half out of the view", [&] { block(0).modelToWorld = glm::translate(glm::dmat4(1.0), glm::dvec3(-8.2, 12, -22)) * block(0).modelToWorld; }},
      {"two blocks far apart", [&] {
         block(11).modelToWorld[3].x -= 0.1;
         block(38).modelToWorld[3].y += 0.1;
       }},
      {"the see-through block moved", [&] { block(25).modelToWorld[3].x += 0.2; }},
      {"a block turned", [&] { turnInPlace(block(14), 35, {0, 1, 0}); }},
  };
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const long partial = renderer.partialFrames();
    const Picture drawn = frame();
    EXPECT_EQ(renderer.partialFrames(), partial + 1);
    EXPECT_EQ(differingPixels(referenceFrame(), drawn), 0);
    frame();  // whole again after the reference, as the next case starts from
  }
}

// Opaque blocks without blending and the backdrop after them give the
// picture of the list drawn in order with blending, pixel for pixel.
TEST_F(SceneRendererPixelTest, BoardDrawnBackdropLastIsPixelIdenticalToTheListOrder) {
  const Picture face = quadrants(64), back = filled(32, 0xFF6080A0);
  start([&](GpuContext& gpu) { buildBoard(renderer, gpu, face, back); });
  const Picture reference = referenceFrame();
  const Picture drawn = frame();
  EXPECT_EQ(differingPixels(reference, drawn), 0);
  // The backdrop and the blocks are both in the picture.
  EXPECT_TRUE(near(atNdc(drawn, 0, 0.7), {129, 172, 215}, 3));
  EXPECT_FALSE(near(atNdc(drawn, 0, -0.2), {129, 172, 215}, 3));
}

// The splash's letters fly in front of its backdrop (z -30) and behind it,
// where the backdrop hides them; one cuts through it.
TEST_F(SceneRendererPixelTest, SplashDrawnBackdropLastIsPixelIdenticalAndStillHidesTheLettersBehindIt) {
  renderer.cameraTarget = {0, 0, 0};
  const Picture face = quadrants(64), back = quadrants(32);
  struct Letter {
    double x, y, z, scale;
  };
  const Letter letters[] = {{-1.5, 1, -10, 0.25},  {0.5, -0.5, -25, 0.28}, {1.2, 1.1, -30, 0.3},
                            {-0.8, -1.2, -36, 0.3}, {0, 0, 1.5, 0.05},     {1.0, -1.4, -45, 0.29},
                            {-1.0, 0.3, -29.9, 0.2}};
  start([&](GpuContext& gpu) {
    auto backdrop = std::make_shared<Plane>(gpu, &back, 0, 4, -30, 1.7, 1.7, 1, 6.1);
    turnInPlace(*backdrop, 180, {0, 1, 0});
    backdrop->Name = "bg2";
    backdrop->isBackGroundObject = true;
    renderer.objects = {backdrop};
    for (const Letter& l : letters) {
      auto block = std::make_shared<ChamferBox>(gpu, &face, l.x, l.y, l.z, l.scale, l.scale, l.scale, 1);
      turnInPlace(*block, 180, {1, 0, 0});
      lessonColours(*block);
      renderer.objects.push_back(block);
    }
  });
  const Picture reference = referenceFrame();
  const Picture drawn = frame();
  EXPECT_EQ(differingPixels(reference, drawn), 0);
  // Without the letters behind the backdrop the picture is the same.
  std::erase_if(renderer.objects, [](const auto& o) { return o->modelToWorld[3].z < -30.5; });
  ASSERT_EQ(renderer.objects.size(), 6u);
  EXPECT_EQ(differingPixels(drawn, frame()), 0);
}

// At equal depth the object drawn first wins. A plane lying exactly in the
// backdrop's plane (both facing the camera squarely, so every sample ties)
// stayed hidden behind the backdrop drawn before it, and still does.
TEST_F(SceneRendererPixelTest, APlaneInTheBackdropsPlaneStaysHiddenAsWhenTheBackdropCameFirst) {
  renderer.cameraTarget = {0, 0, 0};
  const Picture grey = filled(8, 0xFF808080), orange = filled(8, 0xFFFF8000);
  // Half a turn about Y, exactly: the planes' depth is the same everywhere.
  auto halfTurn = [](Object3D& plane) {
    plane.modelToWorld[0] = -plane.modelToWorld[0];
    plane.modelToWorld[2] = -plane.modelToWorld[2];
  };
  start([&](GpuContext& gpu) {
    auto backdrop = std::make_shared<Plane>(gpu, &grey, 0, 0, -30, 1.7, 1.7, 1, 6.1);
    halfTurn(*backdrop);
    backdrop->isBackGroundObject = true;
    auto inPlane = std::make_shared<Plane>(gpu, &orange, 0, 0, -30, 1, 1, 1, 2);
    halfTurn(*inPlane);
    auto block = std::make_shared<ChamferBox>(gpu, &orange, 3, 0, -20, 0.5, 0.5, 0.5, 1);
    turnInPlace(*block, 180, {1, 0, 0});
    renderer.objects = {backdrop, inPlane, block};
  });
  const Picture drawn = frame();
  EXPECT_TRUE(near(at(drawn, {0, 0, -30}), {172, 172, 172}, 2)) << "the backdrop, not the plane in it";
  EXPECT_TRUE(near(at(drawn, {1.5, 1.5, -30}), {172, 172, 172}, 2));
  EXPECT_EQ(differingPixels(referenceFrame(), drawn), 0);
}

}  // namespace
