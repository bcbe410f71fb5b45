#pragma once
// A display object that holds others, in stacking order: index 0 is at the
// bottom, the last child on top. A container has no area of its own: it is hit
// only through its children, and its bounds are theirs.

#include <memory>
#include <string_view>
#include <vector>

#include "display/DisplayObject.h"

namespace lumeno {

class Container : public DisplayObject {
 public:
  using Child = std::shared_ptr<DisplayObject>;

  ~Container() override;

  // Adds `child` on top (or at `index`, clamped to 0..numChildren()). A child
  // that already has a parent leaves it first. Adding a container to itself or
  // to something inside it, or adding nullptr, is refused and logged.
  void addChild(Child child);
  void addChildAt(Child child, int index);
  // Removes `child`; returns false when it is not a child of this container.
  bool removeChild(const DisplayObject* child);
  // Removes and returns the child at `index`; nullptr when out of range.
  Child removeChildAt(int index);
  void removeChildren();

  int numChildren() const { return static_cast<int>(children_.size()); }
  // The child at `index`, nullptr when out of range.
  Child childAt(int index) const;
  // The first child with this name, nullptr when there is none.
  Child childByName(std::string_view name) const;
  // The child's stacking index, -1 when it is not a child.
  int childIndex(const DisplayObject* child) const;
  // Moves a child to `index` (clamped); ignored for an object that is not a child.
  void setChildIndex(const DisplayObject* child, int index);
  // True when `object` is this container or lies anywhere inside it.
  bool contains(const DisplayObject* object) const { return object && object->isInside(this); }
  const std::vector<Child>& children() const { return children_; }

  // The order in which Tab visits the tab stops inside this container where
  // it differs from the stacking order: these first, in this order, then
  // the others in stacking order. Empty: the stacking order.
  void setTabOrder(std::vector<std::weak_ptr<DisplayObject>> order) { tabOrder_ = std::move(order); }
  const std::vector<std::weak_ptr<DisplayObject>>& tabOrder() const { return tabOrder_; }

  Rect localBounds() const override;
  DisplayObject* hitTest(Point local) override;
  DisplayObject* hitTestArea(const Rect& local) override;
  // Passes it on to every child.
  void releaseDrawing() override;

 protected:
  // The hit test of the container's own content, after its children missed
  // (none for a plain container), for a point and for an area.
  virtual DisplayObject* hitTestOwn(Point) { return nullptr; }
  virtual DisplayObject* hitTestOwnArea(const Rect&) { return nullptr; }
  // The bounds of the container's own content, without its children.
  virtual Rect ownBounds() const { return Rect{}; }
  void drawContent(DrawContext& context, const Transform2D& transform, double alpha) override;

 private:
  void detach(int index);
  std::vector<Child> children_;
  std::vector<std::weak_ptr<DisplayObject>> tabOrder_;
};

}  // namespace lumeno
