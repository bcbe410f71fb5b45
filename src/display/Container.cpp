/*
 * Keeps an ordered list of shared children in step with their parent pointers, and tells a whole
 * subtree when it joins or leaves a stage. New children come in through addChildAt and removed
 * ones go out through detach, and these two send the stage events; restacking within one parent
 * sends none. Hit tests walk the list from the top down and drawing walks it from the bottom up,
 * so the child painted last is tried first.
 */
#include "display/Container.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace lumeno {

namespace {

// Every object of a subtree, the root first; kept alive while events run.
void collect(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(object);
  if (auto* container = dynamic_cast<Container*>(object.get()))
    for (const auto& child : container->children()) collect(child, out);
}

// The subtree is gathered before the first listener runs, so a listener that adds or removes
// objects cannot upset the walk. An object taken out meanwhile still gets the event.
void sendToSubtree(const std::shared_ptr<DisplayObject>& root, EventType type) {
  std::vector<std::shared_ptr<DisplayObject>> all;
  collect(root, all);
  for (auto& object : all) object->dispatchHere(type);
}

}  // namespace

Container::~Container() {
  // A child may outlive its container through another shared pointer, so its raw parent pointer
  // must not be left dangling.
  for (auto& child : children_) child->parent_ = nullptr;
}

void Container::addChild(Child child) { addChildAt(std::move(child), numChildren()); }

void Container::addChildAt(Child child, int index) {
  if (!child) {
    platform::debugLog("display: addChild with no object ignored");
    return;
  }
  // A loop in the tree would make the climb in stage() and the recursive walks endless.
  if (isInside(child.get())) {
    platform::debugLog("display: a container cannot hold itself or an ancestor ('" + child->name() + "')");
    return;
  }
  if (Container* old = child->parent_) {
    const int oldIndex = old->childIndex(child.get());
    // Re-adding to the same container only restacks it.
    if (old == this) {
      children_.erase(children_.begin() + oldIndex);
      // Clamped after the erase, when the list is one shorter: moving A of A, B, C to index 3
      // clamps to 2 and gives B, C, A.
      index = std::clamp(index, 0, numChildren());
      children_.insert(children_.begin() + index, child);
      return;
    }
    old->detach(oldIndex);
  }
  // Clamped only now, because listeners run by detach may have changed the length of this list.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  // Sent once the child is linked, so that its listeners already find the parent and the stage.
  if (stage()) sendToSubtree(child, EventType::AddedToStage);
}

void Container::detach(int index) {
  // This copy keeps the child alive through the listeners and past the erase.
  Child child = children_[static_cast<std::size_t>(index)];
  if (stage()) {
    // Sent while the child is still linked, so that its listeners can still reach the stage they
    // are leaving.
    sendToSubtree(child, EventType::RemovedFromStage);
    // A listener may have moved the child already.
    index = childIndex(child.get());
    // The parent pointer is left alone here, since it may already name the child's new container.
    if (index < 0) return;
  }
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
}

bool Container::removeChild(const DisplayObject* child) {
  const int index = childIndex(child);
  if (index < 0) return false;
  detach(index);
  return true;
}

Container::Child Container::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  Child child = children_[static_cast<std::size_t>(index)];
  detach(index);
  return child;
}

void Container::removeChildren() {
  while (!children_.empty()) detach(numChildren() - 1);
}

Container::Child Container::childAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Container::Child Container::childByName(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name() == name) return child;
  return nullptr;
}

int Container::childIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void Container::setChildIndex(const DisplayObject* child, int index) {
  const int from = childIndex(child);
  if (from < 0) return;
  Child keep = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, std::move(keep));
}

Rect Container::localBounds() const {
  Rect r = ownBounds();
  for (const auto& child : children_) r = r.united(child->bounds());
  return r;
}

DisplayObject* Container::hitTest(Point local) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    DisplayObject& child = **it;
    if (!child.visible() || !child.mouseEnabled() || child.scaleX() == 0 || child.scaleY() == 0) continue;
    // Undoes the child's offset, then its scale: with x 100 and scale 2, a point at 140 becomes
    // 20. The test above has ruled out a zero divisor.
    const Point inChild{(local.x - child.x()) / child.scaleX(), (local.y - child.y()) / child.scaleY()};
    if (DisplayObject* hit = child.hitTest(inChild)) return hit;
  }
  return hitTestOwn(local);
}

DisplayObject* Container::hitTestArea(const Rect& local) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    DisplayObject& child = **it;
    if (!child.visible() || !child.mouseEnabled() || child.scaleX() == 0 || child.scaleY() == 0) continue;
    // The area in the child's coordinates (a negative scale turns it over).
    const Transform2D toChild{1 / child.scaleX(), 0, 0, 1 / child.scaleY(), -child.x() / child.scaleX(),
                              -child.y() / child.scaleY()};
    if (DisplayObject* hit = child.hitTestArea(mapRect(toChild, local))) return hit;
  }
  return hitTestOwnArea(local);
}

void Container::drawContent(DrawContext& context, const Transform2D& transform, double alpha) {
  // A listener cannot run while drawing, so the list is stable here.
  for (const auto& child : children_) child->render(context, transform, alpha);
}

void Container::releaseDrawing() {
  for (const auto& child : children_) child->releaseDrawing();
}

}  // namespace lumeno
