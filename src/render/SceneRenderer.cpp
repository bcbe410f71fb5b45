#include "render/SceneRenderer.h"

#include <array>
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

glm::dmat4 SceneRenderer::TEMP_DRAW_MATRIX{1.0};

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
  if (context_) context_->configureBackBuffer(fit.width, fit.height, AntiAlias, true);
  stageW = fit.width;
  stageH = fit.height;
  if (onFit) onFit(fit);
}

bool SceneRenderer::beginFrame() {
  if (!context_) return false;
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
  TEMP_DRAW_MATRIX = worldToClip * object.modelToWorld;
  std::array<float, 16> rows;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[static_cast<std::size_t>(r * 4 + c)] = float(TEMP_DRAW_MATRIX[c][r]);
  gpu.setVertexConstants(0, rows);
  gpu.drawTriangles(object.tris);
}

void SceneRenderer::endFrame() {
  if (context_) context_->present();
}

void SceneRenderer::onEnterFrame(const BeforeDraw& beforeDraw) {
  if (!beginFrame()) return;
  if (content_ == Content::LitObjects && camera) {
    const glm::dmat4 worldToClip = camera->worldToClipMatrix();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      Object3D& object = *objects[i];
      if (beforeDraw) beforeDraw(object, i);
      drawObject(object, worldToClip);
    }
  }
  endFrame();
}

void SceneRenderer::clearListeners() {
  shown_ = false;
  if (requestPending_) surface_.cancelRequest();
  requestPending_ = false;
  ++generation_;
  if (context_) context_->dispose();
  context_.reset();
  program = 0;
}

}  // namespace lumeno::render
