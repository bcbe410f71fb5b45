#include "shell/splash.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "render/ChamferBox.h"
#include "render/Plane.h"
#include "platform/Sound.h"
#include "platform/SystemServices.h"

namespace lumeno {

namespace {

// The standard block colours: ambient, selection and diffuse.
constexpr std::uint32_t BlockAmbient = 0x010202;
constexpr std::uint32_t BlockSelection = 0xFF7171;
constexpr std::uint32_t BlockDiffuse = 0x68EAD2;

}  // namespace

splash::splash(Globals& g, const std::vector<std::string>& letters)
    : RenderedScene(g.platform, render::SceneRenderer::Content::LitObjects),
      globals(g),
      Alef_Bet_Letters(letters),
      textures_(g.platform.images) {
  setName("splash");
  // The splash looks straight ahead, where the lessons look up at (0, 2, 0).
  renderer.cameraTarget = {0, 0, 0};
}

splash::~splash() { dropMusic(); }

double splash::nextDepth(double depth, double homeDepth) {
  const double next = depth + 1;
  return next > FrontDepth ? homeDepth : next;
}

void splash::onShown() {
  fadeFrame_ = 0;
  volume_ = 1;
  handedOver_ = false;
  backdrop.reset();
  blocks.clear();

  // Once the pictures are loaded, the learner need not sit through the fade:
  // a press or a key opens the menu at once.
  listenOnStage(EventType::Press, [this](Event&) { skip(); });
  listenOnStage(EventType::KeyDown, [this](Event&) { skip(); });

  dropMusic();
  music_ = globals.platform.sound.load("sounds/s2.mp3");
  // Played once; its end changes nothing. A missing file stays silent.
  music_->onLoaded = [this] {
    channel_ = music_->play(0, 1);
    if (channel_) channel_->setVolume(volume_);
  };
}

void splash::Create_objects() {
  platform::GpuContext& gpu = *renderer.context3D();
  renderer.objects.clear();
  blocks.clear();

  const auto bg2 = textures_.picture("bg2");
  backdrop = std::make_shared<render::Plane>(gpu, bg2.get(), 0, 4, -30, 1.7, 1.7, 1, 6.1);
  backdrop->Name = "bg2";
  // Drawn after the letters in front of it, which it need not fill in first.
  backdrop->isBackGroundObject = true;
  backdrop->modelMatrix() = glm::rotate(backdrop->modelMatrix(), std::numbers::pi, glm::dvec3(0, 1, 0));
  renderer.objects.push_back(backdrop);

  platform::SystemServices& random = globals.platform.system;
  for (const std::string& letter : Alef_Bet_Letters) {
    const double x = (random.random() - 0.5) * 4;
    const double y = (random.random() - 0.5) * 4;
    const double z0 = random.random() * 15 - 30;
    const double s = random.random() * 0.3;
    const auto face = textures_.picture(letter);
    auto block = std::make_shared<render::ChamferBox>(gpu, face.get(), x, y, z0 - 20, s, s, s, 1);
    block->Name = letter;
    block->TargetPosition = glm::dvec3(x, y, z0);
    // Turned about x so that its letter faces the camera.
    block->modelMatrix() = glm::rotate(block->modelMatrix(), std::numbers::pi, glm::dvec3(1, 0, 0));
    block->EmbientColor = render::Object3D::getColorVector(BlockAmbient);
    block->SelectionColor = render::Object3D::getColorVector(BlockSelection);
    block->DiffuseColor = render::Object3D::getColorVector(BlockDiffuse);
    block->UnSelectObject();
    blocks.push_back(block);
    renderer.objects.push_back(block);
  }
}

void splash::onContextFailed(const platform::GpuError&) {
  // Nothing is drawn, but the tick runs, so the splash still fades and hands over.
  startFrames();
}

void splash::fly(render::Object3D& object) {
  if (&object == backdrop.get() || !object.TargetPosition) return;
  const double z = nextDepth(object.modelToWorld[3][2], object.TargetPosition->z);
  object.modelToWorld[3][2] = z;
  object.posZ = z;
}

void splash::onFrame() {
  renderer.onEnterFrame([this](render::Object3D& object, std::size_t) { fly(object); });
  if (!globals.startGame || handedOver_) return;
  // Counted in whole frames, so the fade takes exactly FadeFrames frames.
  ++fadeFrame_;
  volume_ = static_cast<double>(FadeFrames - fadeFrame_) / FadeFrames;
  if (channel_) channel_->setVolume(volume_);
  if (fadeFrame_ >= FadeFrames) handOver();
}

void splash::skip() {
  if (globals.startGame && !handedOver_) handOver();
}

void splash::handOver() {
  handedOver_ = true;
  clearListeners();  // the tick, the context's handlers, the context itself
  dropMusic();
  renderer.objects.clear();
  backdrop.reset();
  blocks.clear();
  // The splash is not shown again in a run; its pictures are decoded anew if it is.
  textures_.release();
  if (globals.NavigateScenes) globals.NavigateScenes(0);
}

void splash::dropMusic() {
  if (music_) music_->onLoaded = nullptr;
  if (channel_) channel_->stop();
  music_.reset();
  channel_.reset();
}

}  // namespace lumeno
