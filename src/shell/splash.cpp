#include "shell/splash.h"

#include <algorithm>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "display/TextField.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"
#include "platform/Sound.h"
#include "platform/SystemServices.h"
#include "ui/KitColours.h"
#include "ui/UserInterface.h"

namespace lumeno {

namespace {

// The standard block colours: ambient, selection and diffuse.
constexpr std::uint32_t BlockAmbient = 0x010202;
constexpr std::uint32_t BlockSelection = 0xFF7171;
constexpr std::uint32_t BlockDiffuse = 0x68EAD2;

// The go-on line: 20 layout pixels (19 at 800 x 480), white on the kit's
// night blue, its banner 14 pixels above the layout's foot, where the
// letters only fly through. In a small window it grows until its words are
// 14 window pixels high, as far as it stays inside the layout.
constexpr double HintTextSize = 20;
constexpr double HintSmallestText = 14;
constexpr double HintPadX = 18;
constexpr double HintPadY = 7;
constexpr double HintFoot = 14;
constexpr std::uint32_t HintText = 0xFFFFFF;

}  // namespace

splash::splash(Globals& g, const std::vector<std::string>& letters)
    : RenderedScene(g.platform, render::SceneRenderer::Content::LitObjects),
      globals(g),
      Alef_Bet_Letters(letters),
      textures_(g.platform.images) {
  setName("splash");
  // The splash looks straight ahead, where the lessons look up at (0, 2, 0).
  renderer.cameraTarget = {0, 0, 0};

  // The layer is stretched so that its content's bounds fill the view: the
  // hidden frame makes those bounds the layout's, whatever else shows.
  auto layout = std::make_shared<Shape>();
  layout->setName("layoutFrame");
  layout->fillRect(0, 0, LayoutWidth, LayoutHeight, 0x000000);
  layout->setVisible(false);
  UI->addChild(layout);

  goOnHint = std::make_shared<Shape>();
  goOnHint->setName("goOnHint");
  goOnHint->setMouseEnabled(false);
  goOnHint->setVisible(false);
  TextFormat format;
  format.size = HintTextSize;
  format.color = HintText;
  format.bold = true;
  auto words = UserInterface::makeLabel(g.platform.text, goOnWords(g.system), format);
  words->setName("goOnWords");
  words->setPosition(HintPadX, HintPadY);
  const double width = words->width() + 2 * HintPadX, height = words->height() + 2 * HintPadY;
  goOnHint->fillRoundRect(0, 0, width, height, height / 2, kit::Night);
  goOnHint->addChild(words);
  UI->addChild(goOnHint);
  placeHint();
}

splash::~splash() { dropMusic(); }

double splash::nextDepth(double depth, double homeDepth) {
  const double next = depth + 1;
  return next > FrontDepth ? homeDepth : next;
}

std::string splash::goOnWords(const std::string& platformTag) {
  return platformTag == "AND" || platformTag == "IOS" ? "Tap to go on" : "Press a key or click to go on";
}

void splash::placeHint() {
  const Rect banner = goOnHint->localBounds();
  if (banner.width <= 0) return;
  // The layer's own scale brings layout pixels to window pixels.
  const double layerScale = UI->scaleY();
  double scale = 1;
  if (layerScale > 0 && HintTextSize * layerScale < HintSmallestText)
    scale = std::min(HintSmallestText / (HintTextSize * layerScale), (LayoutWidth - 2 * HintFoot) / banner.width);
  scale = std::max(scale, 1.0);
  goOnHint->setScale(scale);
  goOnHint->setPosition((LayoutWidth - banner.width * scale) / 2, LayoutHeight - HintFoot - banner.height * scale);
}

void splash::onShown() {
  fadeFrame_ = 0;
  volume_ = 1;
  handedOver_ = false;
  goOnHint->setVisible(false);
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
  // From now on a press or a key goes on: the line says so, at a size the
  // window as it is now can show.
  goOnHint->setVisible(true);
  placeHint();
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
  goOnHint->setVisible(false);
  clearListeners();  // the tick, the context's handlers, the context itself
  dropMusic();
  renderer.objects.clear();
  backdrop.reset();
  blocks.clear();
  // The splash is not shown again in a run; its pictures are decoded anew if it is.
  textures_.release();
  UI->releaseDrawing();
  if (globals.NavigateScenes) globals.NavigateScenes(0);
}

void splash::dropMusic() {
  if (music_) music_->onLoaded = nullptr;
  if (channel_) channel_->stop();
  music_.reset();
  channel_.reset();
}

}  // namespace lumeno
