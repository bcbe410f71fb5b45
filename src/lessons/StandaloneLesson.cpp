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
      TextReader(g.platform.sound, g.dialect) {}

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
  frame.closePanels();
  Stage* stage = this->stage();
  const bool onControl = stage && event.target != stage;
  if (!onControl && promptWait.waiting()) {
    onPressWhileWaiting();
    return;
  }
  const auto hit = pickAt(Point{event.stageX, event.stageY});
  // A block the lesson does not take (a word already found) ignores the
  // press altogether: the selection stays where it was.
  if (hit && !onControl && !pressable(*hit->object)) return;
  if (!hit || onControl) {
    if (lastClicked && (!hit || lastClicked != hit->object)) lastClicked->UnSelectObject();
    onNothingPressed(onControl);
    return;
  }
  render::Object3D& block = *hit->object;
  block.SelectObject();
  board::showPressed(block);
  if (lastClicked && lastClicked != hit->object) lastClicked->UnSelectObject();
  lastClicked = hit->object;
  pressed_ = hit->object;
  onBlockPressed(block);
}

void StandaloneLesson::onRelease() {
  if (!pressed_) return;
  board::showReleased(*pressed_);
  pressed_.reset();
}

}  // namespace lumeno
