/*
 * Turns the window's pointer, key, text and frame callbacks into events on the display tree, and
 * draws that tree. A pointer position is hit-tested for a target, hover is updated, and the event
 * bubbles up; keys other than Ctrl+Q are offered to the focused text field first, then travel from
 * the focused control towards the open modal object or the stage. Focus, hover and press state is
 * held weakly, because listeners may remove objects at any moment. onFrame advances frames_, the
 * clock for double clicks and held presses, and records the picture that onDraw replays.
 */
#include "display/Stage.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "display/TextField.h"

namespace lumeno {

// Both pointers are kept because get() has to recognise the stage by its address, without relying
// on shared ownership of it.
void Stage::ObjectRef::set(DisplayObject* object) {
  raw_ = object;
  weak_ = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

DisplayObject* Stage::ObjectRef::get(const Stage* stage) const {
  if (!raw_) return nullptr;
  if (raw_ == stage) return raw_;
  auto locked = weak_.lock();
  // The raw pointer is handed out only while the weak one still locks to the same object, so an
  // address reused after deletion is not mistaken for the old object.
  return locked.get() == raw_ ? raw_ : nullptr;
}

Stage::Stage(platform::Window& window, platform::Renderer2D& renderer)
    : window_(window), renderer_(renderer), recorder_(renderer), textures_(renderer) {}

// The children are let go without RemovedFromStage: their listeners may
// belong to objects that are already gone.
Stage::~Stage() = default;

// An object that is alive but off this stage counts as no focus. focus_ is not cleared here;
// keyDownTo does that at the next key.
DisplayObject* Stage::focusObject() const {
  auto f = focus_.lock();
  return f && f->stage() == this ? f.get() : nullptr;
}

TextField* Stage::focus() const { return dynamic_cast<TextField*>(focusObject()); }

void Stage::setFocus(const std::shared_ptr<TextField>& field) { focusOn(field, false); }

void Stage::focusOn(const std::shared_ptr<DisplayObject>& object, bool ring) {
  // Set before the early return, so focusing the same object again, now by pointer or now by key,
  // still switches the ring.
  focusRingShown_ = object && ring;
  auto old = focus_.lock();
  if (old == object) return;
  focus_ = object;
  // The old field must let go before the new one takes over: an InputField stops text input in
  // focusOut and starts it in focusIn, so the reverse order would leave the new field without
  // input.
  if (auto* field = dynamic_cast<TextField*>(old.get())) field->focusOut(window_);
  if (auto* field = dynamic_cast<TextField*>(object.get())) field->focusIn(window_);
}

// Stricter than focusObject(): an object that is hidden, covered or outside the open modal gets
// null here, although it stays in focus_.
DisplayObject* Stage::keyFocus() const {
  DisplayObject* f = focusObject();
  return f && reachable(*f) ? f : nullptr;
}

void Stage::setKeyFocus(DisplayObject* object) {
  if (!object) {
    focusOn(nullptr, false);
    return;
  }
  // A request for an object that cannot be reached leaves the focus where it was.
  if (!reachable(*object)) return;
  focusOn(object->weak_from_this().lock(), true);
  tabFrom_.reset();
}

namespace {

// The part of `r` inside a window of w x h.
Rect insideWindow(const Rect& r, double w, double h) {
  const double x0 = std::max(r.x, 0.0), y0 = std::max(r.y, 0.0);
  const double x1 = std::min(r.right(), w), y1 = std::min(r.bottom(), h);
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool Stage::reachable(const DisplayObject& object) const { return reachableIn(object, modalShown()); }

bool Stage::reachableIn(const DisplayObject& object, const DisplayObject* modal) const {
  if (object.stage() != this || &object == this) return false;
  for (const DisplayObject* o = &object; o && o != this; o = o->parent())
    if (!o->visible() || !o->mouseEnabled() || o->scaleX() == 0 || o->scaleY() == 0) return false;
  if (modal && !object.isInside(modal)) return false;
  // The part inside the window is what gets probed: a control at x -40 with width 100 shows 0 to
  // 60, so it is tested at x 30, not at its own centre of 10.
  const Rect shown = insideWindow(object.boundsIn(nullptr), window_.width(), window_.height());
  if (shown.isEmpty()) return false;
  // What a press at its centre would land on: nothing may cover it.
  DisplayObject* hit = const_cast<Stage*>(this)->hitTest(Point{shown.x + shown.width / 2, shown.y + shown.height / 2});
  // The hit may be a descendant, such as a label on a button, which still belongs to the control.
  return hit && hit->isInside(&object);
}

DisplayObject* Stage::modalShown() const {
  DisplayObject* top = nullptr;
  // Each match overwrites the one before, so the last visible modal in tree order wins, and one
  // nested in another wins over its parent. A hidden object returns before its children are
  // visited, so a modal inside a hidden branch does not count.
  const std::function<void(const DisplayObject&)> visit = [&](const DisplayObject& o) {
    if (!o.visible()) return;
    if (o.modal()) top = const_cast<DisplayObject*>(&o);
    if (auto* c = dynamic_cast<const Container*>(&o))
      for (const auto& child : c->children()) visit(*child);
  };
  for (const auto& child : children()) visit(*child);
  return top;
}

std::vector<DisplayObject*> Stage::tabStops() const {
  // Looked up once for the whole walk, since modalShown() itself goes through the tree.
  const DisplayObject* modal = modalShown();
  std::vector<DisplayObject*> stops;
  const std::function<void(DisplayObject&)> visit = [&](DisplayObject& o) {
    if (!o.visible() || !o.mouseEnabled()) return;
    if (o.tabStop() && reachableIn(o, modal)) stops.push_back(&o);
    auto* c = dynamic_cast<Container*>(&o);
    if (!c) return;
    std::vector<const DisplayObject*> first;
    // Children named in tabOrder() go first and the rest follow in child order: A, B, C with a tab
    // order of just C gives C, A, B. Entries that are gone or now have another parent are passed
    // over, and the list in first keeps a child from being visited twice.
    for (const auto& weak : c->tabOrder())
      if (auto child = weak.lock(); child && child->parent() == c) {
        first.push_back(child.get());
        visit(*child);
      }
    for (const auto& child : c->children())
      if (std::find(first.begin(), first.end(), child.get()) == first.end()) visit(*child);
  };
  if (modal)
    visit(*const_cast<DisplayObject*>(modal));
  else
    for (const auto& child : children()) visit(*child);
  return stops;
}

void Stage::offerFocus(DisplayObject* object) {
  if (!object || object->stage() != this) return;
  auto shared = object->weak_from_this().lock();
  if (!shared) return;
  // While keys are in use the focus moves at once and shows its ring. After a pointer press the
  // object only becomes the place where the next Tab starts, so no ring appears for someone using
  // the mouse.
  if (keysInUse_) {
    focusOn(shared, true);
    tabFrom_.reset();
  } else {
    tabFrom_ = shared;
  }
}

bool Stage::shows(const DisplayObject& object) const {
  if (object.stage() != this) return false;
  for (const DisplayObject* o = &object; o && o != this; o = o->parent())
    if (!o->visible()) return false;
  return true;
}

// modals_ is a stack of the modal objects noticed so far, each with the object to give the focus
// back to. Calling this again without a change in the tree does nothing, so it can run after
// clicks, keys and every frame.
void Stage::followModals(DisplayObject* opener) {
  // Those that went, newest first: each gives the focus back to where it
  // took it from, unless the focus went somewhere else meanwhile.
  while (!modals_.empty()) {
    auto modal = modals_.back().modal.lock();
    // The clean-up ends at the newest modal that still shows; an entry below it that has gone
    // waits until those above are removed.
    if (modal && shows(*modal)) break;
    auto before = modals_.back().before.lock();
    modals_.pop_back();
    if (before && !keyFocus()) offerFocus(before.get());
  }
  DisplayObject* modal = modalShown();
  if (!modal) return;
  for (const auto& known : modals_)
    if (known.modal.lock().get() == modal) return;
  // The focus it takes over: the control whose click opened it, else the
  // focus as set; never one inside it (a form that puts the focus on its
  // first field as it opens).
  std::weak_ptr<DisplayObject> before;
  for (DisplayObject* o : {opener, focus_.lock().get()})
    if (o && o != this && !o->isInside(modal)) {
      before = o->weak_from_this();
      break;
    }
  modals_.push_back({modal->weak_from_this(), before});
}

void Stage::moveFocus(bool backwards) {
  const std::vector<DisplayObject*> stops = tabStops();
  if (stops.empty()) return;
  DisplayObject* from = keyFocus();
  // Without a key focus, Tab goes on from the control last pressed or offered.
  if (!from)
    if (auto pressed = tabFrom_.lock()) from = pressed.get();
  const auto at = std::find(stops.begin(), stops.end(), from);
  std::size_t next;
  // A start that is not among the stops leads to the first one, or to the last when going
  // backwards.
  if (at == stops.end()) {
    next = backwards ? stops.size() - 1 : 0;
  } else {
    const std::size_t i = static_cast<std::size_t>(at - stops.begin());
    // Wraps at both ends: with 4 stops, backwards from 0 gives (0 + 4 - 1) % 4 = 3. Adding the
    // size first keeps the unsigned index from dropping below zero.
    next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
  }
  focusOn(stops[next]->weak_from_this().lock(), true);
  tabFrom_.reset();
}

std::optional<Rect> Stage::focusRing() const {
  const double w = window_.width(), h = window_.height();
  if (DisplayObject* f = keyFocus()) {
    // A key focus whose ring is switched off ends the search; focusRect_ is considered only when
    // no control has the key focus.
    if (!focusRingShown_) return std::nullopt;
    Rect around = f->boundsIn(nullptr);
    for (const auto& weak : f->focusMarks())
      if (auto mark = weak.lock(); mark && shows(*mark)) around = around.united(mark->boundsIn(nullptr));
    const Rect r = insideWindow(around, w, h);
    return r.isEmpty() ? std::nullopt : std::optional<Rect>(r);
  }
  if (!focusRect_ || modalShown()) return std::nullopt;
  const Rect r = insideWindow(*focusRect_, w, h);
  return r.isEmpty() ? std::nullopt : std::optional<Rect>(r);
}

void Stage::drawFocusRing(DrawContext& context) const {
  const auto ring = focusRing();
  if (!ring) return;
  const double W = window_.width(), H = window_.height();
  // The 2 stands for the two edge lines, each 1 pixel, that enclose the coloured band; the gap
  // lies between the inner line and the control.
  const double reach = FocusRingGap + FocusRingWidth + 2;
  // The ring's outer edge stays inside the window, so a control at its edge
  // keeps a whole ring (it then lies a little over the control).
  const double x0 = std::max(0.0, ring->x - reach), y0 = std::max(0.0, ring->y - reach);
  const double x1 = std::min(W, ring->right() + reach), y1 = std::min(H, ring->bottom() + reach);
  const auto frame = [&](double inset, double thickness, std::uint32_t colour) {
    const double ax = x0 + inset, ay = y0 + inset, bx = x1 - inset, by = y1 - inset;
    // With no room between opposite bands they would overlap or get negative lengths, so this
    // frame is left out.
    if (bx - ax <= 2 * thickness || by - ay <= 2 * thickness) return;
    const platform::Transform2D none;
    context.renderer.fillRect(ax, ay, bx - ax, thickness, colour, 1, none);
    context.renderer.fillRect(ax, by - thickness, bx - ax, thickness, colour, 1, none);
    context.renderer.fillRect(ax, ay + thickness, thickness, by - ay - 2 * thickness, colour, 1, none);
    context.renderer.fillRect(bx - thickness, ay + thickness, thickness, by - ay - 2 * thickness, colour, 1, none);
  };
  frame(0, 1, FocusRingEdge);
  frame(1, FocusRingWidth, FocusRingColour);
  frame(1 + FocusRingWidth, 1, FocusRingEdge);
}

DisplayObject* Stage::targetAt(Point p) {
  // Outside the window the stage is the target, even where an object reaches past the edge.
  if (p.x < 0 || p.y < 0 || p.x >= window_.width() || p.y >= window_.height()) return this;
  DisplayObject* hit = hitTest(p);
  return hit ? hit : this;
}

void Stage::bubble(EventType type, DisplayObject* target, Point p, bool byKeys) {
  // The path is fixed before any listener runs, and kept alive, so that
  // listeners may rearrange the tree while the event travels.
  std::vector<DisplayObject*> path;
  std::vector<std::shared_ptr<DisplayObject>> keep;
  for (DisplayObject* o = target; o; o = o->parent()) {
    path.push_back(o);
    // An object without a shared owner, as the stage may be, is in path but not in keep.
    if (auto shared = o->weak_from_this().lock()) keep.push_back(std::move(shared));
  }
  Event event(type, target, p);
  event.byKeys = byKeys;
  for (DisplayObject* o : path) {
    o->dispatchHere(event);
    if (event.consumed()) break;
  }
}

// Compares the chain under the pointer with the one in hovered_. Going from A > B > C to A > D
// sends RollOut to C, then B, and RollOver to D; A stays hovered and hears nothing.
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
  // Brought up to date before any listener runs, so that a nested call compares with the new
  // chain.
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
  keysInUse_ = false;
  DisplayObject* target = targetAt(p);
  updateRollOver(target, p);
  auto field = std::dynamic_pointer_cast<TextField>(target->weak_from_this().lock());
  if (field && field->acceptsFocus()) {
    focusOn(field, false);
    field->pointerPressed(field->globalToLocal(p), false);
    selecting_ = field;
  } else {
    focusOn(nullptr, false);
    selecting_.reset();
  }
  // Tab goes on from the control the pointer pressed.
  tabFrom_.reset();
  for (DisplayObject* o = target; o && o != this; o = o->parent())
    if (o->tabStop()) {
      tabFrom_ = o->weak_from_this();
      break;
    }
  // The focus and the press target are settled before Press goes out, so a listener that sets the
  // focus itself has the last word.
  pressTarget_.set(target);
  bubble(EventType::Press, target, p);
}

void Stage::release(Point p) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  selecting_.reset();
  DisplayObject* pressedOn = pressTarget_.get(this);
  // The press state is cleared before any listener runs, so a nested call finds no press pending.
  pressTarget_.reset();
  DisplayObject* target = targetAt(p);
  updateRollOver(target, p);
  // Keeps the target alive through both events, because its stage is read again afterwards.
  auto keep = target->weak_from_this().lock();
  bubble(EventType::Release, target, p);
  {
    Event released(EventType::PointerReleased, this, p);
    dispatchHere(released);
  }
  // A release listener may have taken the target off the stage (a scene
  // leaving); then there is nothing left to click.
  if (wasPressed && pressedOn == target && (target == this || target->stage() == this)) {
    click(target, p);
    // tabFrom_ names the pressed tab stop unless a listener has changed it, and is passed as the
    // opener of any modal the click brought up.
    followModals(tabFrom_.lock().get());
  }
}

void Stage::click(DisplayObject* target, Point p, bool byKeys) {
  bool enabled = false;
  // One object on the way up with double clicks enabled is enough.
  for (DisplayObject* o = target; o; o = o->parent()) enabled = enabled || o->doubleClickEnabled();
  if (enabled && lastClickTarget_.get(this) == target && frames_ - lastClickFrame_ <= DoubleClickFrames) {
    // Forgetting the target makes a third quick click start a new pair: the sequence is Click,
    // DoubleClick, Click.
    lastClickTarget_.reset();
    bubble(EventType::DoubleClick, target, p, byKeys);
    return;
  }
  lastClickTarget_.set(target);
  lastClickFrame_ = frames_;
  bubble(EventType::Click, target, p, byKeys);
}

// A shorter request never cuts a longer one: at frame 100, holding for 30 and then for 10 still
// lasts until 130. A press in frame 130 itself is no longer held by this limit.
void Stage::holdPresses(long frames) { pressesHeldUntil_ = std::max(pressesHeldUntil_, frames_ + frames); }

bool Stage::dropsPressAt(Point p) const {
  if (pressesHeld_ || frames_ < pressesHeldUntil_) return true;
  // Distance is measured along each axis, so the held area is a square with its edges included.
  return heldAround_ && std::abs(p.x - heldAround_->x) <= HeldPressReach &&
         std::abs(p.y - heldAround_->y) <= HeldPressReach;
}

void Stage::onPointer(const platform::PointerEvent& event) {
  const Point p{event.x, event.y};
  pointer_ = p;
  switch (event.action) {
    case platform::PointerAction::Down:
      if (dropsPressAt(p)) {
        // Remembered so that the matching Up is dropped too; otherwise listeners would get a
        // Release with no Press before it. Hover still follows the pointer in both cases.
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
      // A drag goes to the field where the press began, even when the pointer has moved outside
      // it.
      if (auto field = selecting_.lock(); field && pressed_) field->pointerDragged(field->globalToLocal(p));
      bubble(EventType::Move, target, p);
      break;
    }
  }
}

void Stage::onKey(const platform::KeyEvent& event) {
  lastKey_ = event;
  if (event.down)
    keyDown(event);
  else
    keyUp(event);
}

void Stage::keyDown(const platform::KeyEvent& key) {
  keysInUse_ = true;
  keyDownTo(key);
  // No opener is passed, so a modal opened by a key listener takes focus_ as the place to return
  // to.
  followModals();
}

void Stage::keyDownTo(const platform::KeyEvent& key) {
  using platform::Key;
  // Tested ahead of focus and modals, so neither can hold it back; a key held down asks once.
  if (key.ctrl && key.key == Key::Q) {
    if (!key.repeat) onQuitRequested();
    return;
  }
  if (TextField* field = focus()) {
    // Handling the key may run a Change listener that removes the field, so it is kept alive
    // meanwhile.
    auto keep = focus_.lock();
    if (field->handleKey(key, window_)) return;
    // A key that types (a space, a letter, a digit) stays with the field:
    // only the keys that move on or end (Tab, Escape, Enter, the arrows,
    // Home, End) go on.
    if (!leavesField(key.key)) return;
  } else if (focus_.lock() && !focusObject()) {
    focusOn(nullptr, false);  // the focused object left the stage
  }
  DisplayObject* modal = modalShown();
  DisplayObject* control = keyFocus();
  DisplayObject* target = control ? control : modal ? modal : this;
  // The path is fixed, and kept alive, before any listener runs.
  std::vector<DisplayObject*> path;
  std::vector<std::shared_ptr<DisplayObject>> keep;
  for (DisplayObject* o = target; o; o = o->parent()) {
    path.push_back(o);
    if (auto shared = o->weak_from_this().lock()) keep.push_back(std::move(shared));
    // With a modal showing, keyFocus() returns only controls inside it, so the path ends there.
    // Without one, modal is null and the path runs up to the stage.
    if (o == modal) break;
  }
  Event event(EventType::KeyDown, target);
  event.key = key;
  // The control's own listeners get KeyDown first and can consume Enter or Space to prevent the
  // press.
  const bool presses = (key.key == Key::Enter || key.key == Key::Space) && !key.ctrl;
  for (DisplayObject* o : path) {
    o->dispatchHere(event);
    if (event.consumed()) return;
    // A text field takes the focus for typing; any other control is pressed.
    if (o == control && presses && !dynamic_cast<TextField*>(o)) {
      if (!key.repeat) pressByKey(*o, key.key);
      // Returns for repeats as well, so holding Enter neither presses again nor reaches the
      // ancestors.
      return;
    }
  }
  if (key.key == Key::Tab && !key.ctrl) moveFocus(key.shift);
}

bool Stage::leavesField(platform::Key key) {
  using platform::Key;
  switch (key) {
    case Key::Tab: case Key::Escape: case Key::Enter: case Key::Up: case Key::Down: case Key::Left: case Key::Right:
    case Key::Home: case Key::End:
      return true;
    default:
      return false;
  }
}

void Stage::keyUp(const platform::KeyEvent& key) {
  // Only the key that made the press ends it; another key coming up meanwhile changes nothing.
  if (keyPress_ && keyPress_->key == key.key) releaseKeyPress(true);
}

void Stage::pressByKey(DisplayObject& control, platform::Key key) {
  if (keyPress_) return;  // one key press at a time
  const Rect r = insideWindow(control.boundsIn(nullptr), window_.width(), window_.height());
  // There is no pointer position for a key press, so its events carry the centre of the control's
  // visible part.
  const Point at{r.x + r.width / 2, r.y + r.height / 2};
  keyPress_ = KeyPress{key, {}, at};
  keyPress_->control.set(&control);
  bubble(EventType::Press, &control, at, true);
}

void Stage::releaseKeyPress(bool withClick) {
  if (!keyPress_) return;
  const KeyPress pressed = *keyPress_;
  // Copied and cleared before the events go out, so a listener that leads back here cannot release
  // the same press twice.
  keyPress_.reset();
  DisplayObject* control = pressed.control.get(this);
  if (!control || control->stage() != this) return;
  auto keep = control->weak_from_this().lock();
  bubble(EventType::Release, control, pressed.at, true);
  // Tested again because a Release listener may have taken the control off the stage.
  if (withClick && control->stage() == this) {
    click(control, pressed.at, true);
    followModals(control);
  }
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

void Stage::onDeactivate() {
  // A key held down will not report that it came up: the control it pressed
  // is let go, without a click.
  releaseKeyPress(false);
  dispatchHere(EventType::Deactivate);
}

void Stage::onFrame() {
  ++frames_;
  dispatchHere(EventType::EnterFrame);
  // Run each frame as well, to notice modals that code opened or closed without a click or a key.
  followModals();
  // Stays false when the window cannot be drawn, where nothing is recorded either.
  frameShown_ = false;
  if (!window_.isDrawable()) return;
  recorder_.beginFrame(window_.width(), window_.height());
  DrawContext context{recorder_, textures_, frames_};
  Container::drawContent(context, Transform2D{}, 1);
  // Recorded after the tree, so the ring lies on top of it.
  drawFocusRing(context);
  recorder_.endFrame();
  // A frame that tests and tools look at is always drawn.
  frameShown_ = redrawNeeded_ || onFrameDrawn || !recorder_.sameAsLastDrawn();
}

void Stage::onDraw() {
  // Render listeners run after the tree was recorded, so what they change in it shows in the next
  // recording, not in this replay.
  dispatchHere(EventType::Render);
  recorder_.replay();
  redrawNeeded_ = false;
  if (onFrameDrawn) onFrameDrawn();
}

// Records and replays in one go, without EnterFrame or Render; frames_ and redrawNeeded_ keep
// their values.
void Stage::drawFrame() {
  recorder_.beginFrame(window_.width(), window_.height());
  DrawContext context{recorder_, textures_, frames_};
  Container::drawContent(context, Transform2D{}, 1);
  drawFocusRing(context);
  recorder_.endFrame();
  recorder_.replay();
}

void Stage::onQuitRequested() {
  if (onQuit) onQuit();
}

}  // namespace lumeno
