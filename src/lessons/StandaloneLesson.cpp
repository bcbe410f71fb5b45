/*
 * Turns stage events and keys into presses on the lesson's blocks. Pointer presses are picked in
 * onPress, Enter brings the block the arrows reached, and both meet in pressBlock, which sorts out
 * the cases before a lesson hook runs. Two pointers carry the state: lastClicked outlives the
 * release, while pressed_ lasts only until onRelease. Both are dropped whenever the scene is
 * shown, built or cleaned up.
 */
#include "lessons/StandaloneLesson.h"

#include "board/BlockPose.h"
#include "display/Stage.h"

namespace lumeno {

StandaloneLesson::StandaloneLesson(Globals& g, LessonFrame::Options options)
    : RenderedScene(g.platform, render::SceneRenderer::Content::LitObjects),
      globals(g),
      comp(g.platform),
      blocks(g.platform.images),
      frame(g, *this, comp, blocks, std::move(options)),
      TextReader(g.platform.sound, g.dialect) {
  // Collected anew at each call, so a block that pressable starts to refuse drops out of the
  // stops.
  frame.keyStops = [this] {
    std::vector<KeyStop> stops;
    // The backdrop (object 0) is no stop, as no press picks it.
    for (std::size_t i = 1; i < renderer.objects.size(); ++i)
      if (pressable(*renderer.objects[i])) stops.push_back(KeyStop::block(renderer.objects[i]));
    return stops;
  };
  frame.onKey = [this](const platform::KeyEvent& key, const std::optional<KeyStop>& at) {
    // A held Enter would otherwise press the same block over and over.
    if (key.repeat) return false;
    if (key.key == platform::Key::Enter && at && !at->blocks.empty()) {
      pressBlock(at->blocks.front(), false);
      // Enter is press and release in one; without this the block would stay shown pressed.
      onRelease();
      return true;
    }
    return key.key == platform::Key::Space && sayAgain();
  };
}

StandaloneLesson::~StandaloneLesson() = default;

void StandaloneLesson::onShown() {
  lastClicked.reset();
  pressed_.reset();
  promptWait.clear();
  frame.onEntry();
  onEntry();
}

void StandaloneLesson::buildScene() {
  blocks.attach(renderer.context3D());
  lastClicked.reset();
  pressed_.reset();
  answers.finishAll();
  Create_objects();
  // A rebuild without a cleanup between must not add the listeners twice, or one press would be
  // handled twice.
  if (!pointerHandlers_) {
    pointerHandlers_ = true;
    listenOnStage(EventType::Press, [this](Event& e) { onPress(e); });
    listenOnStage(EventType::PointerReleased, [this](Event&) { onRelease(); });
    listenOnStage(EventType::Deactivate, [this](Event&) { onRelease(); });
  }
  frame.afterBuild();
}

void StandaloneLesson::onCleanUp() {
  pointerHandlers_ = false;
  lastClicked.reset();
  pressed_.reset();
  answers.finishAll();
  promptWait.clear();
  renderer.objects.clear();
  blocks.attach(nullptr);
  blocks.releasePictures();
  frame.cleanUp();
}

std::optional<board::PickHit> StandaloneLesson::pickAt(Point pointer) const {
  board::PickOptions options;
  options.firstIndex = 1;  // the backdrop is left out by its place in the list
  options.selectableOnly = false;
  return board::pickAt(renderer, pointer, options);
}

void StandaloneLesson::onFrame() {
  answers.step();
  RenderedScene::onFrame();
}

void StandaloneLesson::onPress(Event& event) {
  Stage* stage = this->stage();
  const bool onControl = stage && event.target != stage;
  // Picked even for a press on a control, because pressBlock keeps the selection when the selected
  // block lies under that control.
  const auto hit = pickAt(Point{event.stageX, event.stageY});
  pressBlock(hit ? hit->object : nullptr, onControl);
}

void StandaloneLesson::pressBlock(const std::shared_ptr<render::Object3D>& hit, bool onControl) {
  frame.closePanels();
  if (!onControl && promptWait.waiting()) {
    onPressWhileWaiting();
    return;
  }
  // A block the lesson does not take (a word already found) ignores the
  // press altogether: the selection stays where it was.
  if (hit && !onControl && !pressable(*hit)) return;
  // With A selected, a control over A leaves it selected; a control over B, or empty board,
  // unselects A. lastClicked still points to A afterwards.
  if (!hit || onControl) {
    if (lastClicked && (!hit || lastClicked != hit)) lastClicked->UnSelectObject();
    onNothingPressed(onControl);
    return;
  }
  render::Object3D& block = *hit;
  block.SelectObject();
  board::showPressed(block);
  if (lastClicked && lastClicked != hit) lastClicked->UnSelectObject();
  lastClicked = hit;
  pressed_ = hit;
  onBlockPressed(block);
}

void StandaloneLesson::onRelease() {
  // Release and Deactivate may both follow one press; the second finds nothing to do.
  if (!pressed_) return;
  board::showReleased(*pressed_);
  pressed_.reset();
}

}  // namespace lumeno
