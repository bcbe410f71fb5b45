#include "display/Stage.h"

#include <algorithm>
#include <cmath>

#include "display/TextField.h"

namespace lumeno {

void Stage::ObjectRef::set(DisplayObject* object) {
  raw_ = object;
  weak_ = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

DisplayObject* Stage::ObjectRef::get(const Stage* stage) const {
  if (!raw_) return nullptr;
  if (raw_ == stage) return raw_;
  auto locked = weak_.lock();
  return locked.get() == raw_ ? raw_ : nullptr;
}

Stage::Stage(platform::Window& window, platform::Renderer2D& renderer)
    : window_(window), renderer_(renderer), recorder_(renderer), textures_(renderer) {}

// The children are let go without RemovedFromStage: their listeners may
// belong to objects that are already gone.
Stage::~Stage() = default;

TextField* Stage::focus() const {
  auto f = focus_.lock();
  return f && f->stage() == this ? f.get() : nullptr;
}

void Stage::setFocus(const std::shared_ptr<TextField>& field) {
  auto old = focus_.lock();
  if (old == field) return;
  focus_ = field;
  if (old) old->focusOut(window_);
  if (field) field->focusIn(window_);
}

DisplayObject* Stage::targetAt(Point p) {
  if (p.x < 0 || p.y < 0 || p.x >= window_.width() || p.y >= window_.height()) return this;
  DisplayObject* hit = hitTest(p);
  return hit ? hit : this;
}

void Stage::bubble(EventType type, DisplayObject* target, Point p) {
  // The path is fixed before any listener runs, and kept alive, so that
  // listeners may rearrange the tree while the event travels.
  std::vector<DisplayObject*> path;
  std::vector<std::shared_ptr<DisplayObject>> keep;
  for (DisplayObject* o = target; o; o = o->parent()) {
    path.push_back(o);
    if (auto shared = o->weak_from_this().lock()) keep.push_back(std::move(shared));
  }
  Event event(type, target, p);
  for (DisplayObject* o : path) {
    o->dispatchHere(event);
    if (event.consumed()) break;
  }
}

void Stage::updateRollOver(DisplayObject* target, Point p) {
  std::vector<std::shared_ptr<DisplayObject>> now;  // outermost first
  for (DisplayObject* o = target; o && o != this; o = o->parent())
    if (auto shared = o->weak_from_this().lock()) now.insert(now.begin(), std::move(shared));
  std::vector<std::shared_ptr<DisplayObject>> before;
  for (auto& weak : hovered_)
    if (auto shared = weak.lock()) before.push_back(std::move(shared));
  const auto holds = [](const std::vector<std::shared_ptr<DisplayObject>>& list, const DisplayObject* o) {
    for (auto& e : list)
      if (e.get() == o) return true;
    return false;
  };
  hovered_.clear();
  for (auto& o : now) hovered_.push_back(o);
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    if (holds(now, it->get())) continue;
    Event event(EventType::RollOut, it->get(), p);
    (*it)->dispatchHere(event);
  }
  for (auto& o : now) {
    if (holds(before, o.get())) continue;
    Event event(EventType::RollOver, o.get(), p);
    o->dispatchHere(event);
  }
}

void Stage::press(Point p) {
  pressed_ = true;
  DisplayObject* target = targetAt(p);
  updateRollOver(target, p);
  auto field = std::dynamic_pointer_cast<TextField>(target->weak_from_this().lock());
  if (field && field->acceptsFocus()) {
    setFocus(field);
    field->pointerPressed(field->globalToLocal(p), false);
    selecting_ = field;
  } else {
    setFocus(nullptr);
    selecting_.reset();
  }
  pressTarget_.set(target);
  bubble(EventType::Press, target, p);
}

void Stage::release(Point p) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  selecting_.reset();
  DisplayObject* pressedOn = pressTarget_.get(this);
  pressTarget_.reset();
  DisplayObject* target = targetAt(p);
  updateRollOver(target, p);
  auto keep = target->weak_from_this().lock();
  bubble(EventType::Release, target, p);
  {
    Event released(EventType::PointerReleased, this, p);
    dispatchHere(released);
  }
  // A release listener may have taken the target off the stage (a scene
  // leaving); then there is nothing left to click.
  if (wasPressed && pressedOn == target && (target == this || target->stage() == this)) click(target, p);
}

void Stage::click(DisplayObject* target, Point p) {
  bool enabled = false;
  for (DisplayObject* o = target; o; o = o->parent()) enabled = enabled || o->doubleClickEnabled();
  if (enabled && lastClickTarget_.get(this) == target && frames_ - lastClickFrame_ <= DoubleClickFrames) {
    lastClickTarget_.reset();
    bubble(EventType::DoubleClick, target, p);
    return;
  }
  lastClickTarget_.set(target);
  lastClickFrame_ = frames_;
  bubble(EventType::Click, target, p);
}

void Stage::holdPresses(long frames) { pressesHeldUntil_ = std::max(pressesHeldUntil_, frames_ + frames); }

bool Stage::dropsPressAt(Point p) const {
  if (pressesHeld_ || frames_ < pressesHeldUntil_) return true;
  return heldAround_ && std::abs(p.x - heldAround_->x) <= HeldPressReach &&
         std::abs(p.y - heldAround_->y) <= HeldPressReach;
}

void Stage::onPointer(const platform::PointerEvent& event) {
  const Point p{event.x, event.y};
  pointer_ = p;
  switch (event.action) {
    case platform::PointerAction::Down:
      if (dropsPressAt(p)) {
        droppedPress_ = true;
        updateRollOver(targetAt(p), p);
        break;
      }
      press(p);
      break;
    case platform::PointerAction::Up:
      if (droppedPress_) {
        droppedPress_ = false;
        updateRollOver(targetAt(p), p);
        break;
      }
      release(p);
      break;
    case platform::PointerAction::Move: {
      DisplayObject* target = targetAt(p);
      updateRollOver(target, p);
      if (auto field = selecting_.lock(); field && pressed_) field->pointerDragged(field->globalToLocal(p));
      bubble(EventType::Move, target, p);
      break;
    }
  }
}

void Stage::onKey(const platform::KeyEvent& event) {
  lastKey_ = event;
  if (TextField* field = focus()) {
    auto keep = focus_.lock();
    field->handleKey(event, window_);
    return;
  }
  if (focus_.lock()) setFocus(nullptr);  // the field left the stage
  if (event.down) dispatchHere(EventType::KeyDown);
}

void Stage::onTextInput(const std::string& utf8) {
  if (TextField* field = focus()) {
    auto keep = focus_.lock();
    field->handleTextInput(utf8);
  }
}

void Stage::onResize(int, int) {
  invalidate();
  dispatchHere(EventType::Resize);
}

void Stage::onActivate() {
  invalidate();
  dispatchHere(EventType::Activate);
}

void Stage::onDeactivate() { dispatchHere(EventType::Deactivate); }

void Stage::onFrame() {
  ++frames_;
  dispatchHere(EventType::EnterFrame);
  frameShown_ = false;
  if (!window_.isDrawable()) return;
  recorder_.beginFrame(window_.width(), window_.height());
  DrawContext context{recorder_, textures_, frames_};
  Container::drawContent(context, Transform2D{}, 1);
  recorder_.endFrame();
  // A frame that tests and tools look at is always drawn.
  frameShown_ = redrawNeeded_ || onFrameDrawn || !recorder_.sameAsLastDrawn();
}

void Stage::onDraw() {
  dispatchHere(EventType::Render);
  recorder_.replay();
  redrawNeeded_ = false;
  if (onFrameDrawn) onFrameDrawn();
}

void Stage::drawFrame() {
  recorder_.beginFrame(window_.width(), window_.height());
  DrawContext context{recorder_, textures_, frames_};
  Container::drawContent(context, Transform2D{}, 1);
  recorder_.endFrame();
  recorder_.replay();
}

void Stage::onQuitRequested() {
  if (onQuit) onQuit();
}

}  // namespace lumeno
