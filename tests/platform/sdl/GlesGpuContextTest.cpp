// The GL ES 3.0 GPU backend on a real window (Xvfb, llvmpipe): requests,
// drawing read back from the window, multisampling, placement, dispose, and
// living beside the 2D renderer on the one GL context.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/GlesGpuContext.h"
#include "platform/sdl/GlesTestHarness.h"

using namespace lumeno::platform;
using namespace lumeno::platform::testing;

namespace {

// Positions in clip space through the rows vc[0..3]; texture coordinates
// passed on; the texel times fc[1].
constexpr const char* TexturedVertex = R"(#version 300 es
uniform vec4 vc[4];
layout(location = 0) in vec3 va0;
layout(location = 1) in vec3 va1;
out vec2 uv;
void main() {
  vec4 p = vec4(va0, 1.0);
  gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
  uv = va1.xy;
}
)";
// The tint is read from fc[1], so drawQuad uploads it at register 1; the sampler fs0 takes the
// texture set at slot 0.
constexpr const char* TexturedFragment = R"(#version 300 es
precision highp float;
uniform vec4 fc[2];
uniform sampler2D fs0;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(fs0, uv) * fc[1]; }
)";

// Four rows of a unit matrix, one for each vc register: the dot products return the position
// unchanged, so vertices are given directly in clip space.
const std::array<float, 16> Identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The picture of two by two texels: red, green on top; blue, white below.
Picture quadrants2x2() {
  // Pixels are 0xAARRGGBB, the layout pixelAt takes apart again. All four are opaque.
  Picture p(2, 2);
  p.setPixel32(0, 0, 0xFFFF0000);
  p.setPixel32(1, 0, 0xFF00FF00);
  p.setPixel32(0, 1, 0xFF0000FF);
  p.setPixel32(1, 1, 0xFFFFFFFF);
  return p;
}

// Collects log lines beside a fresh window for each test. Tests with error checking on use an
// empty log as proof that no GL error was seen.
class GlesGpuContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok());
    setLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  // The sink captures `this` and writes into `log`, which is destroyed before the harness. It has
  // to be removed here, while both still exist.
  void TearDown() override { setLogSink({}); }

  // Turns the asynchronous request into a blocking one by running the loop until the context
  // arrives. If none comes, the wait runs out, the test is marked as failed and the result is
  // null, so callers assert on it before use.
  std::shared_ptr<GlesGpuContext> requestContext() {
    std::shared_ptr<GpuContext> made;
    harness.surface->requestContext([&](std::shared_ptr<GpuContext> c) { made = std::move(c); },
                                    [&](const GpuError& e) { ADD_FAILURE() << e.code << ": " << e.text; });
    EXPECT_TRUE(harness.runUntil([&] { return made != nullptr; }));
    return std::dynamic_pointer_cast<GlesGpuContext>(made);
  }

  // A quad over the whole view; with `clockwise` false it runs
  // counter-clockwise on screen and is culled.
  struct Quad {
    GpuHandle positions, uvs, indices;
  };
  Quad makeQuad(GpuContext& gpu, bool clockwise) {
    const std::vector<float> corners = {-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0};  // TL, TR, BL, BR
    // Three floats per vertex, of which the shader reads two. v is 0 at the top corners, so the
    // picture's first row belongs at the top of the view.
    const std::vector<float> uvs = {0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    std::vector<std::uint16_t> tris = {0, 1, 3, 0, 3, 2};  // clockwise on screen (y up)
    // Swapping the last two indices of each triangle reverses its winding and leaves the covered
    // area the same.
    if (!clockwise) tris = {0, 3, 1, 0, 2, 3};
    Quad q{gpu.createVertexBuffer(4, 3), gpu.createVertexBuffer(4, 3), gpu.createIndexBuffer(6)};
    gpu.uploadVertexBuffer(q.positions, corners);
    gpu.uploadVertexBuffer(q.uvs, uvs);
    gpu.uploadIndexBuffer(q.indices, tris);
    return q;
  }
  // Sets the program, constants, streams and texture anew on each call, so draws don't depend on
  // one another. Culling and the depth test are left as the caller set them.
  void drawQuad(GpuContext& gpu, GpuHandle program, const Quad& q, GpuHandle texture,
                std::array<float, 4> tint = {1, 1, 1, 1}) {
    gpu.setProgram(program);
    gpu.setVertexConstants(0, Identity);
    gpu.setFragmentConstants(1, tint);
    gpu.setVertexStream(0, q.positions, 3);
    gpu.setVertexStream(1, q.uvs, 3);
    gpu.setTexture(0, texture);
    gpu.drawTriangles(q.indices);
  }

  // The textured program, the two-by-two quadrants texture and a clockwise quad.
  struct QuadScene {
    GpuHandle program, texture;
    Quad quad;
  };
  QuadScene makeQuadScene(GpuContext& gpu) {
    const GpuHandle program = gpu.createProgram(TexturedVertex, TexturedFragment);
    // Handle 0 stands for failure, here a program that could not be made.
    EXPECT_NE(program, 0u);
    const GpuHandle texture = gpu.createTexture(2, 2);
    gpu.uploadTexture(texture, quadrants2x2());
    return {program, texture, makeQuad(gpu, true)};
  }

  // A context with error checking and culling on and a 100 x 50 view at
  // (30, 20) with `samples` samples (null when none came).
  std::shared_ptr<GlesGpuContext> viewAt30x20(int samples) {
    auto gpu = requestContext();
    if (!gpu) return gpu;
    gpu->enableErrorChecking(true);
    gpu->setCulling(CullMode::Back);
    gpu->configureBackBuffer(100, 50, samples, true);
    // The position belongs to the surface, not to this context, so it also holds for contexts the
    // same test requests later.
    harness.surface->setPosition(30, 20);
    return gpu;
  }
  // A texture of one white texel.
  GpuHandle whiteTexture(GpuContext& gpu) {
    Picture white(1, 1);
    white.setPixel32(0, 0, 0xFFFFFFFF);
    const GpuHandle texture = gpu.createTexture(1, 1);
    gpu.uploadTexture(texture, white);
    return texture;
  }

  GlesTestHarness harness{200, 120};
  std::vector<std::string> log;
};

}  // namespace

TEST_F(GlesGpuContextTest, ContextArrivesOnALaterTurn) {
  bool created = false;
  harness.surface->requestContext([&](std::shared_ptr<GpuContext> c) { created = c != nullptr; },
                                  [&](const GpuError&) { ADD_FAILURE(); });
  EXPECT_FALSE(created);  // never inside the request
  EXPECT_TRUE(harness.runUntil([&] { return created; }));
}

// A surface has one pending request: a newer one silently replaces it, and cancelRequest() drops
// it. Neither calls the error callback with a result the caller no longer wants, and two frames
// leave time for a stray callback to show.
TEST_F(GlesGpuContextTest, CancelledOrReplacedRequestsReportNothing) {
  int first = 0, second = 0;
  harness.surface->requestContext([&](std::shared_ptr<GpuContext>) { ++first; }, [&](const GpuError&) {});
  harness.surface->requestContext([&](std::shared_ptr<GpuContext>) { ++second; }, [&](const GpuError&) {});
  harness.runFrames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  harness.surface->requestContext([&](std::shared_ptr<GpuContext>) { ++first; }, [&](const GpuError&) {});
  harness.surface->cancelRequest();
  harness.runFrames(2);
  EXPECT_EQ(first, 0);
}

TEST_F(GlesGpuContextTest, RequestFailsWithANumberAndTextWithoutAGlContext) {
  void* gl = SDL_GL_GetCurrentContext();
  // The window stays open but no GL context is current, which is the state the request must report
  // as NoGlContext.
  SDL_GL_MakeCurrent(harness.window->handle(), nullptr);
  GpuError error;
  bool failed = false;
  harness.surface->requestContext([&](std::shared_ptr<GpuContext>) { ADD_FAILURE(); },
                                  [&](const GpuError& e) {
                                    error = e;
                                    failed = true;
                                  });
  // One turn of posted tasks, before any frame makes the context current again.
  harness.loop.runTurn(*harness.window, harness, false);
  // Made current again before the first ASSERT, because an early return would otherwise leave the
  // harness to be torn down without its GL context.
  SDL_GL_MakeCurrent(harness.window->handle(), gl);
  ASSERT_TRUE(failed);
  EXPECT_EQ(error.code, GlesGpuSurface::NoGlContext);
  EXPECT_FALSE(error.text.empty());
}

TEST_F(GlesGpuContextTest, ShowsItsTexelsUprightAtTheSurfacePosition) {
  auto gpu = viewAt30x20(4);
  ASSERT_TRUE(gpu);
  const auto [program, texture, quad] = makeQuadScene(*gpu);
  const Picture shot = harness.drawAndRead([&] {
    gpu->clear(0, 0, 0, 1, 1, 0);
    drawQuad(*gpu, program, quad, texture, {0.5f, 1, 1, 1});
    gpu->present();
    gpu->showPicture();
  });
  // The view covers x 30..129, y 20..69 of the window; its corners show the
  // texels (clamped to the edge), the red one halved by fc1.
  EXPECT_TRUE(near(pixelAt(shot, 32, 22), {128, 0, 0}, 2));
  EXPECT_TRUE(near(pixelAt(shot, 127, 22), {0, 255, 0}, 2));
  EXPECT_TRUE(near(pixelAt(shot, 32, 67), {0, 0, 255}, 2));
  EXPECT_TRUE(near(pixelAt(shot, 127, 67), {128, 255, 255}, 2));
  // Bilinear in between: the centre mixes all four texels.
  EXPECT_TRUE(near(pixelAt(shot, 80, 45), {64, 128, 128}, 6));
  // The view's edges, and nothing outside it.
  EXPECT_TRUE(near(pixelAt(shot, 30, 20), {128, 0, 0}, 2));
  EXPECT_TRUE(near(pixelAt(shot, 129, 69), {128, 255, 255}, 2));
  for (auto [x, y] : {std::pair{29, 40}, {130, 40}, {80, 19}, {80, 70}, {5, 5}, {190, 110}})
    EXPECT_TRUE(near(pixelAt(shot, x, y), {0, 0, 0}, 0)) << x << ", " << y;
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(GlesGpuContextTest, CounterClockwiseTrianglesAreCulledAndCullingCanBeOff) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->configureBackBuffer(100, 50, 4, true);
  const GpuHandle program = gpu->createProgram(TexturedVertex, TexturedFragment);
  const Picture picture = quadrants2x2();
  const GpuHandle texture = gpu->createTexture(2, 2);
  gpu->uploadTexture(texture, picture);
  const Quad backwards = makeQuad(*gpu, false);
  gpu->setCulling(CullMode::Back);
  Picture shot = harness.drawAndRead([&] {
    gpu->clear(0, 0, 0, 1, 1, 0);
    drawQuad(*gpu, program, backwards, texture);
    gpu->present();
    gpu->showPicture();
  });
  EXPECT_TRUE(near(pixelAt(shot, 5, 5), {0, 0, 0}, 0));
  gpu->setCulling(CullMode::None);
  shot = harness.drawAndRead([&] {
    gpu->clear(0, 0, 0, 1, 1, 0);
    drawQuad(*gpu, program, backwards, texture);
    gpu->present();
    gpu->showPicture();
  });
  EXPECT_TRUE(near(pixelAt(shot, 5, 5), {255, 0, 0}, 2));
}

// With full samples a shallow slanted edge shows partial coverage; a frame
// drawn with a single sample a pixel shows none, and still tests depth.
TEST_F(GlesGpuContextTest, FullFramesSmoothEdgesAndSingleSampledFramesDoNotButTestDepth) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->configureBackBuffer(100, 100, 4, true);
  EXPECT_EQ(gpu->backBufferSamples(), 4);
  harness.surface->setPosition(0, 0);
  const GpuHandle program = gpu->createProgram(TexturedVertex, TexturedFragment);
  const GpuHandle texture = whiteTexture(*gpu);
  // One triangle with a shallow slanted edge across the view.
  const GpuHandle positions = gpu->createVertexBuffer(3, 3);
  const GpuHandle uvs = gpu->createVertexBuffer(3, 3);
  const GpuHandle indices = gpu->createIndexBuffer(3);
  gpu->uploadVertexBuffer(positions, std::vector<float>{-1, -1, 0, -1, 0.9f, 0, 1, -0.6f, 0});
  gpu->uploadVertexBuffer(uvs, std::vector<float>(9, 0.5f));
  gpu->uploadIndexBuffer(indices, std::vector<std::uint16_t>{0, 1, 2});
  auto edgeFrame = [&](Sampling sampling) {
    gpu->setSampling(sampling);
    const Picture shot = harness.drawAndRead([&] {
      gpu->clear(0, 0, 0, 1, 1, 0);
      gpu->setProgram(program);
      gpu->setVertexConstants(0, Identity);
      gpu->setFragmentConstants(1, std::array<float, 4>{1, 1, 1, 1});
      gpu->setVertexStream(0, positions, 3);
      gpu->setVertexStream(1, uvs, 3);
      gpu->setTexture(0, texture);
      gpu->drawTriangles(indices);
      gpu->present();
      gpu->showPicture();
    });
    int partial = 0, full = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const int r = pixelAt(shot, x, y).r;
        if (r > 20 && r < 235) ++partial;
        if (r == 255) ++full;
      }
    return std::pair{partial, full};
  };
  // The slanted edge crosses about 100 columns; each shows one or two pixels
  // in between with full samples, none with one.
  const auto [smoothed, fullyIn] = edgeFrame(Sampling::Full);
  EXPECT_GT(smoothed, 60);
  EXPECT_GT(fullyIn, 2000);
  const auto [jagged, singleIn] = edgeFrame(Sampling::Single);
  EXPECT_EQ(jagged, 0);
  EXPECT_GT(singleIn, 2000);
  // Back to full samples, the picture is smooth again.
  EXPECT_GT(edgeFrame(Sampling::Full).first, 60);

  // The single-sampled frame tests depth: of two quads at one depth the
  // first stays with Less.
  const Quad quad = makeQuad(*gpu, true);
  gpu->setSampling(Sampling::Single);
  const Picture tie = harness.drawAndRead([&] {
    gpu->clear(0, 0, 0, 1, 1, 0);
    gpu->setDepthTest(DepthTest::Less);
    drawQuad(*gpu, program, quad, texture, {1, 0, 0, 1});
    drawQuad(*gpu, program, quad, texture, {0, 0, 1, 1});
    gpu->present();
    gpu->showPicture();
  });
  EXPECT_TRUE(near(pixelAt(tie, 50, 50), {255, 0, 0}, 0));
  // Its depth buffer is one more GL object of the back buffer; dispose takes it.
  const std::vector<unsigned> names = gpu->backBufferGlNames();
  EXPECT_EQ(names.size(), 6u);
  gpu->dispose();
  for (std::size_t i = 2; i < names.size(); ++i) EXPECT_FALSE(glIsRenderbuffer(names[i])) << i;
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(GlesGpuContextTest, DisposeDeletesEveryGlObjectItMade) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->configureBackBuffer(64, 64, 4, true);
  const GpuHandle vb = gpu->createVertexBuffer(3, 3);
  const GpuHandle ib = gpu->createIndexBuffer(3);
  const GpuHandle tex = gpu->createTexture(4, 4);
  const GpuHandle program = gpu->createProgram(TexturedVertex, TexturedFragment);
  // Two buffers, a texture and a program. The back buffer's own objects are not part of this count
  // and are checked by name below.
  EXPECT_EQ(gpu->liveResourceCount(), 4);
  // The GL names are taken while the handles are still valid; after dispose() they are the only
  // way to ask GL about these objects.
  const unsigned vbName = gpu->glName(vb), ibName = gpu->glName(ib), texName = gpu->glName(tex),
                 programName = gpu->glName(program);
  const std::vector<unsigned> backBuffer = gpu->backBufferGlNames();
  // GL must know the names first, or the checks after dispose() would pass without proving
  // anything.
  ASSERT_TRUE(glIsBuffer(vbName) && glIsBuffer(ibName) && glIsTexture(texName) && glIsProgram(programName));
  // The multisampled buffer and the kept picture: two framebuffers, three renderbuffers.
  ASSERT_EQ(backBuffer.size(), 5u);
  // The list starts with the framebuffers and the renderbuffers follow, an order that the checks
  // by index rely on.
  EXPECT_TRUE(glIsFramebuffer(backBuffer[0]) && glIsFramebuffer(backBuffer[1]));
  for (std::size_t i = 2; i < backBuffer.size(); ++i) EXPECT_TRUE(glIsRenderbuffer(backBuffer[i]));

  gpu->dispose();
  EXPECT_TRUE(gpu->isDisposed());
  EXPECT_EQ(gpu->liveResourceCount(), 0);
  EXPECT_FALSE(glIsBuffer(vbName));
  EXPECT_FALSE(glIsBuffer(ibName));
  EXPECT_FALSE(glIsTexture(texName));
  // GL keeps a deleted program alive while it is current, so this also fails if dispose() leaves
  // it in use.
  EXPECT_FALSE(glIsProgram(programName));
  EXPECT_FALSE(glIsFramebuffer(backBuffer[0]) || glIsFramebuffer(backBuffer[1]));
  for (std::size_t i = 2; i < backBuffer.size(); ++i) EXPECT_FALSE(glIsRenderbuffer(backBuffer[i]));
  // Afterwards nothing is made and nothing is drawn.
  EXPECT_EQ(gpu->createVertexBuffer(3, 3), 0u);
  EXPECT_EQ(gpu->createTexture(4, 4), 0u);
  gpu->clear(1, 1, 1, 1, 1, 0);
  gpu->present();
  // Calls on a disposed context must do nothing at all, not even raise a GL error through names
  // that no longer exist.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The surface counts what its contexts hold, while they are alive and not
// disposed: the app's count of GPU resources.
TEST_F(GlesGpuContextTest, TheSurfaceCountsTheResourcesOfItsLiveContexts) {
  auto first = requestContext();
  auto second = requestContext();
  ASSERT_TRUE(first && second);
  first->createVertexBuffer(3, 3);
  first->createTexture(4, 4);
  second->createIndexBuffer(3);
  // Two from the first context and one from the second. Disposing of the first leaves 1.
  EXPECT_EQ(harness.surface->liveResourceCount(), 3);
  first->dispose();
  EXPECT_EQ(harness.surface->liveResourceCount(), 1);
  // Letting go of the context without dispose() also has to take its resources out of the count.
  second.reset();
  EXPECT_EQ(harness.surface->liveResourceCount(), 0);
}

TEST_F(GlesGpuContextTest, ZeroSizeConfiguresNothingAndRaisesNoError) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->enableErrorChecking(true);
  gpu->configureBackBuffer(80, 40, 4, true);
  gpu->configureBackBuffer(0, 0, 4, true);
  gpu->configureBackBuffer(120, 0, 4, true);
  EXPECT_EQ(gpu->backBufferWidth(), 80);
  EXPECT_EQ(gpu->backBufferHeight(), 40);
  harness.surface->setPosition(0, 0);
  const Picture shot = harness.drawAndRead([&] {
    gpu->clear(1, 1, 1, 1, 1, 0);
    gpu->present();
    gpu->showPicture();
  });
  EXPECT_TRUE(near(pixelAt(shot, 79, 39), {255, 255, 255}, 0));
  EXPECT_TRUE(near(pixelAt(shot, 80, 39), {0, 0, 0}, 0));
  EXPECT_TRUE(log.empty());
}

TEST_F(GlesGpuContextTest, ErrorCheckingLogsGlErrorsAtTheCallThatSeesThem) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->configureBackBuffer(16, 16, 0, false);
  glEnable(0x7FFF);  // an invalid capability: GL_INVALID_ENUM waits in the error flag
  gpu->clear(0, 0, 0, 1, 1, 0);
  EXPECT_TRUE(log.empty());  // checking is off
  gpu->enableErrorChecking(true);
  // A GL error flag stays set until it is read, so the earlier error may still be waiting. Raising
  // the same error again sets the same flag, and one log line is expected either way.
  glEnable(0x7FFF);
  gpu->clear(0, 0, 0, 1, 1, 0);
  ASSERT_EQ(log.size(), 1u);
  // The line names the call that found the error, clear, and not the glEnable that raised it.
  EXPECT_EQ(log[0], "GL error 0x0500 in clear");
}

TEST_F(GlesGpuContextTest, DrawsTheSameWhateverStateThe2DRendererLeftAndRestoresItsOwnDefaults) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->setCulling(CullMode::Back);
  gpu->configureBackBuffer(100, 50, 4, true);
  harness.surface->setPosition(30, 20);
  const auto [program, texture, quad] = makeQuadScene(*gpu);
  auto frame = [&] {
    gpu->clear(0, 0, 0, 1, 1, 0);
    drawQuad(*gpu, program, quad, texture);
    gpu->present();
    gpu->showPicture();
  };
  const Picture clean = harness.drawAndRead(frame);

  // What another renderer might leave behind on the shared GL context.
  GLuint otherTexture = 0, otherBuffer = 0, otherArray = 0;
  glGenTextures(1, &otherTexture);
  glGenBuffers(1, &otherBuffer);
  glGenVertexArrays(1, &otherArray);
  const Picture disturbed = harness.drawAndRead([&] {
    glBindVertexArray(otherArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, otherBuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, otherTexture);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 3, 3);
    glViewport(0, 0, 7, 7);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    frame();
  });
  for (int y = 20; y < 70; y += 7)
    for (int x = 30; x < 130; x += 9) ASSERT_TRUE(near(pixelAt(disturbed, x, y), pixelAt(clean, x, y), 0));

  // What it leaves for the 2D pass.
  GLint value = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
  EXPECT_EQ(value, 0);
  glGetIntegerv(GL_CURRENT_PROGRAM, &value);
  EXPECT_EQ(value, 0);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
  EXPECT_EQ(value, 0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 200);
  EXPECT_EQ(viewport[3], 120);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // The 2D renderer's own vertex array kept its element buffer: uploads do
  // not bind into whatever vertex array is current.
  glBindVertexArray(otherArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, otherBuffer);
  gpu->uploadIndexBuffer(quad.indices, std::vector<std::uint16_t>{0, 1, 3, 0, 3, 2});
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &value);
  EXPECT_EQ(static_cast<GLuint>(value), otherBuffer);
  glBindVertexArray(0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDeleteTextures(1, &otherTexture);
  glDeleteBuffers(1, &otherBuffer);
  glDeleteVertexArrays(1, &otherArray);
}

// present() keeps the frame's picture and puts nothing into the window;
// showPicture() puts it there, exactly, with or without multisampling, in
// every frame until something makes it stale.
TEST_F(GlesGpuContextTest, KeptPictureIsShownUntilTheBufferIsDrawnIntoOrTheViewMoves) {
  auto unconfigured = requestContext();
  ASSERT_TRUE(unconfigured);
  EXPECT_FALSE(unconfigured->keepsPicture());
  EXPECT_FALSE(unconfigured->showPicture());
  unconfigured->dispose();
  for (int samples : {4, 0}) {
    SCOPED_TRACE(samples);
    auto gpu = viewAt30x20(samples);
    ASSERT_TRUE(gpu);
    const auto [program, texture, quad] = makeQuadScene(*gpu);
    EXPECT_FALSE(gpu->keepsPicture());  // configured, never presented
    const Picture presented = harness.drawAndRead([&] {
      gpu->clear(0, 0, 0, 1, 1, 0);
      drawQuad(*gpu, program, quad, texture);
      gpu->present();
    });
    EXPECT_TRUE(near(pixelAt(presented, 80, 45), {0, 0, 0}, 0)) << "present() drew into the window";
    EXPECT_TRUE(gpu->keepsPicture());
    bool shown = false;
    const Picture drawn = harness.drawAndRead([&] { shown = gpu->showPicture(); });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(near(pixelAt(drawn, 80, 45), {128, 128, 128}, 6));  // the quad is there
    // The window was cleared and swapped since; the view comes from the copy.
    const Picture again = harness.drawAndRead([&] { shown = gpu->showPicture(); });
    EXPECT_TRUE(shown);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) ASSERT_EQ(again.getPixel32(x, y), drawn.getPixel32(x, y)) << x << ", " << y;

    harness.surface->setPosition(31, 20);
    EXPECT_FALSE(gpu->keepsPicture()) << "the view moved";
    EXPECT_FALSE(gpu->showPicture()) << "the view moved";
    harness.surface->setPosition(30, 20);
    EXPECT_TRUE(gpu->keepsPicture()) << "back where the picture was";
    gpu->clear(0, 0, 0, 1, 1, 0);
    EXPECT_FALSE(gpu->keepsPicture()) << "cleared since";
    EXPECT_FALSE(gpu->showPicture()) << "a frame is open";
    gpu->present();
    EXPECT_TRUE(gpu->keepsPicture());
    drawQuad(*gpu, program, quad, texture);
    EXPECT_FALSE(gpu->keepsPicture()) << "drawn into since";
    gpu->present();
    gpu->configureBackBuffer(100, 50, samples, true);
    EXPECT_FALSE(gpu->keepsPicture()) << "configured anew";
    gpu->dispose();
    EXPECT_FALSE(gpu->keepsPicture());
    EXPECT_FALSE(gpu->showPicture());
    EXPECT_TRUE(log.empty()) << log.front();
  }
}

TEST_F(GlesGpuContextTest, LessOrEqualLetsALaterDrawWinATieAndLessKeepsTheFirst) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->configureBackBuffer(100, 50, 4, true);
  harness.surface->setPosition(0, 0);
  const GpuHandle program = gpu->createProgram(TexturedVertex, TexturedFragment);
  const GpuHandle texture = whiteTexture(*gpu);
  const Quad quad = makeQuad(*gpu, true);
  for (DepthTest test : {DepthTest::Less, DepthTest::LessOrEqual}) {
    const Picture shot = harness.drawAndRead([&] {
      gpu->clear(0, 0, 0, 1, 1, 0);
      gpu->setDepthTest(DepthTest::Less);
      drawQuad(*gpu, program, quad, texture, {1, 0, 0, 1});
      gpu->setDepthTest(test);
      drawQuad(*gpu, program, quad, texture, {0, 0, 1, 1});  // at the same depth
      gpu->present();
      gpu->showPicture();
    });
    const Rgb expected = test == DepthTest::Less ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    EXPECT_TRUE(near(pixelAt(shot, 50, 25), expected, 0)) << (test == DepthTest::Less ? "Less" : "LessOrEqual");
  }
}

TEST_F(GlesGpuContextTest, UploadCountGrowsWithEveryUploadAndNothingElse) {
  auto gpu = requestContext();
  ASSERT_TRUE(gpu);
  gpu->configureBackBuffer(16, 16, 4, true);
  // Later counts are measured from here, so the test doesn't depend on where the counter starts.
  const std::uint64_t start = gpu->uploadCount();
  // Creating buffers and textures reserves them without counting as an upload; nor do the clear
  // and present that follow.
  const GpuHandle vb = gpu->createVertexBuffer(3, 3), ib = gpu->createIndexBuffer(3), tex = gpu->createTexture(1, 1);
  gpu->clear(0, 0, 0, 1, 1, 0);
  gpu->present();
  EXPECT_EQ(gpu->uploadCount(), start);
  gpu->uploadVertexBuffer(vb, std::vector<float>(9, 0.0f));
  EXPECT_EQ(gpu->uploadCount(), start + 1);
  gpu->uploadIndexBuffer(ib, std::vector<std::uint16_t>{0, 1, 2});
  EXPECT_EQ(gpu->uploadCount(), start + 2);
  gpu->uploadTexture(tex, Picture(1, 1));
  EXPECT_EQ(gpu->uploadCount(), start + 3);
  gpu->uploadTexture(999, Picture(1, 1));  // no such texture: nothing uploaded
  EXPECT_EQ(gpu->uploadCount(), start + 3);
}

// A partial frame draws its rectangle anew and keeps the rest of the picture.
TEST_F(GlesGpuContextTest, PartialFrameRedrawsItsRectangleOverTheKeptPicture) {
  for (int samples : {4, 0}) {
    SCOPED_TRACE(samples);
    auto gpu = viewAt30x20(samples);
    ASSERT_TRUE(gpu);
    const GpuHandle program = gpu->createProgram(TexturedVertex, TexturedFragment);
    const GpuHandle texture = whiteTexture(*gpu);
    const Quad quad = makeQuad(*gpu, true);
    EXPECT_FALSE(gpu->beginPartialFrame(0, 0, 10, 10)) << "no picture kept yet";
    harness.drawAndRead([&] {
      gpu->clear(0, 0, 0, 1, 1, 0);
      drawQuad(*gpu, program, quad, texture, {1, 0, 0, 1});
      gpu->present();
      gpu->showPicture();
    });
    EXPECT_FALSE(gpu->beginPartialFrame(100, 0, 10, 10)) << "outside the view";
    bool begun = false;
    const Picture shot = harness.drawAndRead([&] {
      // 10 to 29 across and 5 to 14 down in the view.
      begun = gpu->beginPartialFrame(10, 5, 20, 10);
      gpu->clear(0, 0, 0, 1, 1, 0);
      drawQuad(*gpu, program, quad, texture, {0, 0, 1, 1});
      gpu->present();
      gpu->showPicture();
    });
    ASSERT_TRUE(begun);
    for (auto [x, y] : {std::pair{40, 25}, {59, 34}, {50, 30}})
      EXPECT_TRUE(near(pixelAt(shot, x, y), {0, 0, 255}, 0)) << x << ", " << y;
    for (auto [x, y] : {std::pair{39, 25}, {60, 30}, {50, 24}, {50, 35}, {31, 21}, {128, 68}})
      EXPECT_TRUE(near(pixelAt(shot, x, y), {255, 0, 0}, 0)) << x << ", " << y;
    // That picture is kept as a whole.
    const Picture again = harness.drawAndRead([&] { EXPECT_TRUE(gpu->showPicture()); });
    EXPECT_EQ(again.getPixel32(50, 30), shot.getPixel32(50, 30));
    EXPECT_EQ(again.getPixel32(70, 30), shot.getPixel32(70, 30));
    EXPECT_TRUE(near(pixelAt(again, 80, 40), {255, 0, 0}, 0));
    // A partial frame past the right edge of the view is cut to it.
    harness.drawAndRead([&] {
      ASSERT_TRUE(gpu->beginPartialFrame(90, 40, 50, 50));
      gpu->clear(0, 1, 0, 1, 1, 0);
      gpu->present();
      gpu->showPicture();
    });
    const Picture cut = harness.drawAndRead([&] { EXPECT_TRUE(gpu->showPicture()); });
    EXPECT_TRUE(near(pixelAt(cut, 129, 69), {0, 255, 0}, 0));
    EXPECT_TRUE(near(pixelAt(cut, 130, 69), {0, 0, 0}, 0));
    EXPECT_TRUE(near(pixelAt(cut, 119, 59), {255, 0, 0}, 0));
    EXPECT_TRUE(log.empty()) << log.front();
    gpu->dispose();
  }
}
