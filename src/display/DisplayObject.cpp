/*
 * Gives a node of the display tree its coordinates, its listeners and its default hit testing and
 * drawing. Window positions are worked out at each call by climbing the parent pointers, with
 * nothing cached, so a moved or rescaled ancestor counts at once. Drawing comes down the other
 * way: render combines the parent's transform and alpha with the object's own and hands the result
 * to drawContent.
 */
#include "display/DisplayObject.h"

#include <algorithm>
#include <atomic>

#include "display/Container.h"

namespace lumeno {

namespace {
// One counter serves all objects, so an id handed to the wrong object matches nothing there.
std::atomic<ListenerId> nextListenerId{1};
}

Point Event::localPoint() const {
  const DisplayObject* space = currentTarget ? currentTarget : target;
  if (!space) return Point{stageX, stageY};
  return space->globalToLocal(Point{stageX, stageY});
}

DisplayObject::~DisplayObject() = default;

double DisplayObject::width() const { return bounds().width; }
double DisplayObject::height() const { return bounds().height; }

void DisplayObject::setWidth(double width) {
  const Rect content = localBounds();
  // Divides by the unscaled content, so the current scale does not matter: content 50 wide set to
  // 100 gets scale 2. Empty content would mean dividing by zero.
  if (content.width > 0) scaleX_ = width / content.width;
}

void DisplayObject::setHeight(double height) {
  const Rect content = localBounds();
  if (content.height > 0) scaleY_ = height / content.height;
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
  Transform2D toSpace = globalTransform();
  if (space) {
    const Transform2D g = space->globalTransform();
    // A zero scale has no inverse, so the answer is an empty rectangle.
    if (g.a == 0 || g.d == 0) return Rect{};
    // The tree only scales and moves, so the inverse is per axis.
    const Transform2D inverse{1 / g.a, 0, 0, 1 / g.d, -g.tx / g.a, -g.ty / g.d};
    toSpace = concat(inverse, toSpace);
  }
  return mapRect(toSpace, localBounds());
}

Stage* DisplayObject::stage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return const_cast<DisplayObject*>(top)->asStage();
}

bool DisplayObject::isInside(const DisplayObject* other) const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

Transform2D DisplayObject::globalTransform() const {
  Transform2D t = localTransform();
  // Each parent's transform is applied after what is gathered so far: x 10 inside a parent at 30
  // with scale 2 lands at 50.
  for (const DisplayObject* p = parent_; p; p = p->parent_) t = concat(p->localTransform(), t);
  return t;
}

Point DisplayObject::globalToLocal(Point global) const {
  const Transform2D g = globalTransform();
  if (g.a == 0 || g.d == 0) return Point{};
  return Point{(global.x - g.tx) / g.a, (global.y - g.ty) / g.d};
}

ListenerId DisplayObject::addListener(EventType type, Listener listener) {
  const ListenerId id = nextListenerId++;
  // Held by shared pointer so that a listener removing itself is not destroyed while it runs;
  // dispatchHere holds a second reference.
  listeners_.push_back(Entry{id, type, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void DisplayObject::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void DisplayObject::removeListeners(EventType type) {
  std::erase_if(listeners_, [type](const Entry& e) { return e.type == type; });
}

bool DisplayObject::hasListener(EventType type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [type](const Entry& e) { return e.type == type; });
}

void DisplayObject::dispatchHere(Event& event) {
  // A listener may add or remove listeners; the ones present when the event
  // arrived run, except those removed before their turn.
  std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> due;
  for (const Entry& e : listeners_)
    if (e.type == event.type) due.emplace_back(e.id, e.listener);
  if (due.empty()) return;
  // Keeps this object alive if a listener drops the last other reference to it. For an object not
  // held by a shared pointer the lock gives null instead of throwing.
  auto keepAlive = weak_from_this().lock();
  for (auto& [id, listener] : due) {
    const bool present =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const Entry& e) { return e.id == id; });
    if (!present) continue;
    // Set again before each listener, since an earlier one may have passed the same event to
    // another object.
    event.currentTarget = this;
    (*listener)(event);
  }
}

void DisplayObject::dispatchHere(EventType type) {
  Event event(type, this);
  dispatchHere(event);
}

DisplayObject* DisplayObject::hitTest(Point local) { return localBounds().contains(local) ? this : nullptr; }

DisplayObject* DisplayObject::hitTestArea(const Rect& local) { return localBounds().overlaps(local) ? this : nullptr; }

void DisplayObject::render(DrawContext& context, const Transform2D& parentTransform, double parentAlpha) {
  // Stopping here also skips everything inside a container, because its children are drawn from
  // drawContent.
  if (!visible_ || alpha_ <= 0 || scaleX_ == 0 || scaleY_ == 0) return;
  drawContent(context, concat(parentTransform, localTransform()), parentAlpha * alpha_);
}

void DisplayObject::drawContent(DrawContext&, const Transform2D&, double) {}

}  // namespace lumeno
