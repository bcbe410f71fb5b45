#include "render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/Log.h"

namespace lumeno::render {

namespace {

// Vertex stage: the position through the four rows vc[0..3] (world-to-clip
// times model-to-world); texture coordinates and the normal pass unchanged
// (the normal stays in model space: the light works in each object's own
// coordinates).
constexpr std::string_view VertexShader = R"(#version 300 es
uniform vec4 vc[4];
layout(location = 0) in vec3 va0;
layout(location = 1) in vec3 va1;
layout(location = 2) in vec3 va2;
out vec3 v0;
out vec3 v1;
void main() {
  vec4 p = vec4(va0, 1.0);
  gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
  v0 = va1;
  v1 = va2;
}
)";

// Fragment stage, in order: sample the texture (bilinear, clamped); normalise
// the normal; d = light . normal; clamp below by fc[0]; times the gain fc[3];
// times the texel; times the material colour fc[4]; plus the ambient fc[1].
constexpr std::string_view FragmentShader = R"(#version 300 es
precision highp float;
uniform vec4 fc[5];
uniform sampler2D fs0;
in vec3 v0;
in vec3 v1;
out vec4 colour;
void main() {
  vec4 texel = texture(fs0, v0.xy);
  vec3 n = normalize(v1);
  vec4 lit = max(vec4(dot(fc[2].xyz, n)), fc[0]);
  lit *= fc[3];
  lit *= texel;
  lit *= fc[4];
  colour = lit + fc[1];
}
)";

constexpr int AntiAlias = 4;

}  // namespace

ViewFit SceneRenderer::fitToWindow(int windowWidth, int windowHeight) {
  const double W = windowWidth, H = windowHeight;
  ViewFit fit;
  int w, h;
  if (W * 0.6 > H) {
    w = static_cast<int>(H * 1.666666);
    h = windowHeight;
    fit.x = (W - w) / 2;
    fit.y = 0;
  } else {
    h = static_cast<int>(W * 0.6);
    w = windowWidth;
    fit.y = (H - h) / 2;
    fit.x = 0;
  }
  w = static_cast<int>(w * 0.98);
  fit.width = w;
  fit.height = h;
  fit.layerWidth = w * 0.997;
  fit.layerHeight = h * 0.97;
  return fit;
}

glm::dvec4 SceneRenderer::makeLight() {
  glm::dvec3 light(0, 0, 1);
  light.x += -0.3;
  light = -glm::normalize(light) * 0.7;
  return {light, 1.0};
}

std::string_view SceneRenderer::vertexShaderSource() { return VertexShader; }
std::string_view SceneRenderer::fragmentShaderSource() { return FragmentShader; }

SceneRenderer::SceneRenderer(platform::GpuSurface& surface, const platform::Window& window, Content content)
    : surface_(surface), window_(window), content_(content) {}

SceneRenderer::~SceneRenderer() {
  if (requestPending_) surface_.cancelRequest();
  if (context_) context_->dispose();
}

void SceneRenderer::show() {
  // Asked again while shown (a lesson building its board afresh), the view
  // stays where the last fitting put it rather than jumping to the corner
  // until the new context arrives.
  if (!shown_) surface_.setPosition(0, 0);
  shown_ = true;
  const unsigned generation = ++generation_;
  requestPending_ = true;
  surface_.requestContext(
      [this, generation](std::shared_ptr<platform::GpuContext> context) {
        if (generation != generation_ || !shown_) {
          // Asked for by a visit that has ended since: nobody draws with it.
          if (context) context->dispose();
          return;
        }
        requestPending_ = false;
        onContextCreated(std::move(context));
      },
      [this, generation](const platform::GpuError& error) {
        if (generation != generation_) return;
        requestPending_ = false;
        contextCreationError(error);
      });
}

void SceneRenderer::onContextCreated(std::shared_ptr<platform::GpuContext> context) {
  if (!context) return;
  if (context_ && context_ != context) context_->dispose();
  context_ = std::move(context);
  lastFrameValid_ = false;
  context_->enableErrorChecking(true);
  context_->setCulling(platform::CullMode::Back);
  onResizeEvent();
  if (content_ == Content::LitObjects) {
    makeCamera();
    LightPos = makeLight();
    program = context_->createProgram(VertexShader, FragmentShader);
  }
  if (onContextReady) onContextReady();
}

void SceneRenderer::makeCamera() {
  camera.emplace(0.1, 100, 5.0 / 3.0, 10 * std::numbers::pi / 180, 0, 0, 4, cameraTarget.x, cameraTarget.y,
                 cameraTarget.z, 0, 1, 0);
}

void SceneRenderer::contextCreationError(const platform::GpuError& error) {
  // Every scene fails alike on a machine without a 3D view: one line says it.
  if (surface_.firstFailure(error)) platform::debugLog(std::to_string(error.code) + ": " + error.text);
  if (onContextError) onContextError(error);
}

void SceneRenderer::onResizeEvent() {
  if (!shown_) return;
  const ViewFit fit = fitToWindow(window_.width(), window_.height());
  fit_ = fit;
  surface_.setPosition(fit.x, fit.y);
  // A view with nothing in it needs no buffer to draw into.
  if (context_ && content_ == Content::LitObjects) context_->configureBackBuffer(fit.width, fit.height, AntiAlias, true);
  stageW = fit.width;
  stageH = fit.height;
  if (onFit) onFit(fit);
}

bool SceneRenderer::beginFrame() {
  if (!context_) return false;
  lastFrameValid_ = false;
  if (content_ == Content::LitObjects) context_->setProgram(program);
  context_->clear(0, 0, 0, 1, 1, 0);
  return true;
}

void SceneRenderer::drawObject(const Object3D& object, const glm::dmat4& worldToClip) {
  platform::GpuContext& gpu = *context_;
  gpu.setTexture(0, object.texture);
  const glm::dvec4& ambient = object.EmbientColor;
  const glm::dvec4& material = *object.MaterialColor;
  const std::array<float, 20> fragment = {
      0, 0, 0, 0,  // fc0: the lower clamp of the light term
      float(ambient.r), float(ambient.g), float(ambient.b), float(ambient.a),  // fc1
      float(LightPos.x), float(LightPos.y), float(LightPos.z), 1,              // fc2
      2, 2, 2, 11,  // fc3: the light gain
      float(material.r), float(material.g), float(material.b), float(material.a),  // fc4
  };
  gpu.setFragmentConstants(0, fragment);
  gpu.setVertexStream(0, object.positions, 3);
  gpu.setVertexStream(1, object.texCoords, 3);
  gpu.setVertexStream(2, object.normals, 3);
  const glm::dmat4 modelToClip = worldToClip * object.modelToWorld;
  std::array<float, 16> rows;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[static_cast<std::size_t>(r * 4 + c)] = float(modelToClip[c][r]);
  gpu.setVertexConstants(0, rows);
  gpu.drawTriangles(object.tris);
}

void SceneRenderer::endFrame() {
  if (!context_) return;
  context_->present();
  ++pictureChanges_;
}

bool SceneRenderer::isOpaque(const Object3D& object) {
  // The shader's alpha is 11 d texel.a material.a + ambient.a with d >= 0 and
  // texel.a >= 0; at 1 or more it is clamped to 1, and blending then writes
  // the colour itself.
  return float(object.EmbientColor.a) >= 1.0f && float(object.MaterialColor->a) >= 0.0f;
}

void SceneRenderer::readInputs(FrameInputs& inputs) const {
  ViewInputs& view = inputs.view;
  view.context = context_.get();
  view.uploads = context_->uploadCount();
  view.windowWidth = window_.width();
  view.windowHeight = window_.height();
  view.surfaceX = surface_.x();
  view.surfaceY = surface_.y();
  view.backWidth = context_->backBufferWidth();
  view.backHeight = context_->backBufferHeight();
  view.program = program;
  view.worldToClip = camera ? camera->worldToClipMatrix() : glm::dmat4(0.0);
  view.light = LightPos;
  inputs.objects.resize(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Object3D& object = *objects[i];
    ObjectInputs& in = inputs.objects[i];
    in.positions = object.positions;
    in.texCoords = object.texCoords;
    in.tris = object.tris;
    in.normals = object.normals;
    in.texture = object.texture;
    in.material = *object.MaterialColor;
    in.ambient = object.EmbientColor;
    in.modelToWorld = object.modelToWorld;
    in.backdrop = object.isBackGroundObject;
  }
}

// Every object is opaque here, so the picture at a sample is the nearest
// fragment, ties going to the one drawn first. The backdrops at the head of
// the list move behind the opaque run after them: drawn last to first with
// LessOrEqual, each still wins the ties it won when drawn first (against the
// blocks and the backdrops after it), and loses where something is nearer.
// Only a backdrop fragment exactly at the far depth, which the clear already
// holds, would differ.
void SceneRenderer::drawObjects(const glm::dmat4& worldToClip, const PixelBox* area) {
  platform::GpuContext& gpu = *context_;
  const std::size_t count = objects.size();
  std::size_t backdrops = 0;
  while (backdrops < count && objects[backdrops]->isBackGroundObject && isOpaque(*objects[backdrops])) ++backdrops;
  std::size_t opaqueEnd = backdrops;
  while (opaqueEnd < count && isOpaque(*objects[opaqueEnd])) ++opaqueEnd;
  if (opaqueEnd == backdrops) backdrops = 0;  // nothing to draw before them

  auto draw = [&](std::size_t i, platform::DepthTest test) {
    const Object3D& object = *objects[i];
    if (area) {
      const PixelBox box = footprint(object, worldToClip * object.modelToWorld);
      const bool misses = box.right <= area->left || box.left >= area->right || box.bottom <= area->top ||
                          box.top >= area->bottom;
      if (box.known && (box.empty() || misses)) return;
    }
    if (isOpaque(object))
      gpu.setBlendFactors(platform::BlendFactor::One, platform::BlendFactor::Zero);
    else
      gpu.setBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::OneMinusSourceAlpha);
    gpu.setDepthTest(test);
    drawObject(object, worldToClip);
  };
  for (std::size_t i = backdrops; i < opaqueEnd; ++i) draw(i, platform::DepthTest::Less);
  for (std::size_t i = backdrops; i > 0; --i) draw(i - 1, platform::DepthTest::LessOrEqual);
  for (std::size_t i = std::max(opaqueEnd, backdrops); i < count; ++i) draw(i, platform::DepthTest::Less);
  gpu.setBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::OneMinusSourceAlpha);
  gpu.setDepthTest(platform::DepthTest::Less);
}

SceneRenderer::PixelBox SceneRenderer::footprint(const Object3D& object, const glm::dmat4& modelToClip) const {
  PixelBox box;
  const std::vector<double>& vertices = object.vertexList();
  if (vertices.size() < 3) {
    box.known = false;
    return box;
  }
  glm::dvec3 lo(vertices[0], vertices[1], vertices[2]), hi = lo;
  for (std::size_t i = 3; i + 2 < vertices.size(); i += 3) {
    const glm::dvec3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The corners in front of the camera bound the object's picture; a corner
  // at or behind the eye does not.
  // The view as the context draws it (its back buffer may be smaller than
  // the fitting asked for).
  const double width = thisFrame_.view.backWidth, height = thisFrame_.view.backHeight;
  constexpr double Far = std::numeric_limits<double>::infinity();
  double left = Far, right = -Far, top = Far, bottom = -Far;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::dvec4 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1);
    const glm::dvec4 clip = modelToClip * p;
    if (!(clip.w > 1e-6)) {
      box.known = false;
      return box;
    }
    const double x = (clip.x / clip.w + 1) / 2 * width, y = (1 - clip.y / clip.w) / 2 * height;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Two pixels more on each side, for the rounding of the GPU's arithmetic.
  auto cut = [](double v, double limit) { return static_cast<int>(std::clamp(v, 0.0, limit)); };
  box.left = cut(std::floor(left) - 2, width);
  box.top = cut(std::floor(top) - 2, height);
  box.right = cut(std::ceil(right) + 2, width);
  box.bottom = cut(std::ceil(bottom) + 2, height);
  return box;
}

SceneRenderer::Outcome SceneRenderer::drawChangedArea() {
  if (!camera || thisFrame_.view != lastFrame_.view || thisFrame_.objects.size() != lastFrame_.objects.size())
    return Outcome::Whole;
  const glm::dmat4& worldToClip = thisFrame_.view.worldToClip;
  const int width = thisFrame_.view.backWidth, height = thisFrame_.view.backHeight;
  PixelBox area{width, height, 0, 0, true};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ObjectInputs& now = thisFrame_.objects[i];
    const ObjectInputs& before = lastFrame_.objects[i];
    if (now == before) continue;
    // Other buffers may hold other geometry than the vertex list says.
    if (now.positions != before.positions || now.texCoords != before.texCoords || now.tris != before.tris ||
        now.normals != before.normals || now.backdrop != before.backdrop)
      return Outcome::Whole;
    for (const glm::dmat4* placement : {&before.modelToWorld, &now.modelToWorld}) {
      const PixelBox box = footprint(*objects[i], worldToClip * *placement);
      if (!box.known) return Outcome::Whole;
      if (box.empty()) continue;
      area = {std::min(area.left, box.left), std::min(area.top, box.top), std::max(area.right, box.right),
              std::max(area.bottom, box.bottom), true};
    }
  }
  // Changes outside the view leave the picture as it is.
  if (area.empty()) return context_->keepsPicture() ? Outcome::Kept : Outcome::Whole;
  if (4.0 * (area.right - area.left) * (area.bottom - area.top) > 3.0 * width * height) return Outcome::Whole;
  if (!context_->beginPartialFrame(area.left, area.top, area.right - area.left, area.bottom - area.top))
    return Outcome::Whole;
  context_->setProgram(program);
  context_->clear(0, 0, 0, 1, 1, 0);
  drawObjects(worldToClip, &area);
  endFrame();
  return Outcome::Partial;
}

SceneRenderer::Outcome SceneRenderer::drawRestBand() {
  const int width = thisFrame_.view.backWidth, height = thisFrame_.view.backHeight;
  const int top = height * restBand_ / RestBands, bottom = height * (restBand_ + 1) / RestBands;
  ++restBand_;
  if (context_->beginPartialFrame(0, top, width, bottom - top)) {
    context_->setProgram(program);
    context_->clear(0, 0, 0, 1, 1, 0);
    const PixelBox band{0, top, width, bottom, true};
    drawObjects(thisFrame_.view.worldToClip, &band);
    endFrame();
  } else {
    // No band to draw over the kept picture (a view a few pixels high): the
    // whole picture in full, of this frame's inputs.
    beginFrame();
    if (camera) drawObjects(thisFrame_.view.worldToClip);
    endFrame();
    lastFrameValid_ = true;
    restBand_ = RestBands;
  }
  return Outcome::Rest;
}

void SceneRenderer::onEnterFrame(const BeforeDraw& beforeDraw) {
  if (!context_ || content_ != Content::LitObjects) return;
  if (beforeDraw)
    for (std::size_t i = 0; i < objects.size(); ++i) beforeDraw(*objects[i], i);
  // A minimised window shows nothing; its next frame is compared as usual.
  if (!window_.isDrawable()) return;
  readInputs(thisFrame_);
  if (lastFrameValid_) {
    Outcome outcome = Outcome::Whole;
    if (thisFrame_ != lastFrame_)
      outcome = drawChangedArea();
    else if (context_->keepsPicture())
      outcome = restBand_ < RestBands ? drawRestBand() : Outcome::Kept;
    if (outcome != Outcome::Whole) {
      std::swap(lastFrame_, thisFrame_);
      ++(outcome == Outcome::Kept ? keptFrames_ : outcome == Outcome::Partial ? partialFrames_ : restFrames_);
      return;
    }
  }
  // A whole frame goes out with one sample a pixel; the bands of the frames
  // that find the view at rest draw it again in full.
  context_->setSampling(platform::Sampling::Single);
  beginFrame();
  if (camera) drawObjects(thisFrame_.view.worldToClip);
  endFrame();
  context_->setSampling(platform::Sampling::Full);
  std::swap(lastFrame_, thisFrame_);
  lastFrameValid_ = true;
  restBand_ = 0;
  ++drawnFrames_;
}

bool SceneRenderer::showInWindow() { return context_ && context_->showPicture(); }

void SceneRenderer::clearListeners() {
  shown_ = false;
  if (requestPending_) surface_.cancelRequest();
  requestPending_ = false;
  ++generation_;
  if (context_) {
    context_->dispose();
    ++pictureChanges_;
  }
  context_.reset();
  program = 0;
  lastFrameValid_ = false;
  restBand_ = RestBands;
}

}  // namespace lumeno::render
