#pragma once
// The base of everything in the 2D display tree: a name, a position and scale
// in the parent's coordinates, visibility, alpha, a parent, and listeners.
//
// Objects are held by std::shared_ptr (create them with std::make_shared);
// a container owns its children, a child knows its parent only by pointer.
// Listeners run on the event thread; they may add or remove listeners and
// objects while an event is on its way, which then affects later events only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/DrawContext.h"
#include "display/Event.h"
#include "display/Geometry.h"

namespace lumeno {

class Container;
class Stage;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  using Listener = std::function<void(Event&)>;

  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Position of the object's origin in its parent's coordinates.
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double x) { x_ = x; }
  void setY(double y) { y_ = y; }
  void setPosition(double x, double y) { x_ = x, y_ = y; }

  // Scale factors about the origin; 1 is natural size. 0 makes the object
  // vanish (nothing is drawn or hit).
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double s) { scaleX_ = s; }
  void setScaleY(double s) { scaleY_ = s; }
  void setScale(double s) { scaleX_ = scaleY_ = s; }

  // Hidden objects and everything inside them are neither drawn nor hit, but
  // still count in their container's bounds.
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // Opacity from 0 (clear) to 1, multiplied down the tree.
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }

  // False: neither this object nor anything inside it is ever the target of
  // a pointer event; the pointer sees what lies below.
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool e) { mouseEnabled_ = e; }

  // The keyboard (see Stage): a tab stop is one of the controls that Tab and
  // Shift+Tab take the focus to, and Enter and Space press it as the pointer
  // would. Only what takes the pointer, shows and is not covered can have
  // the focus.
  bool tabStop() const { return tabStop_; }
  void setTabStop(bool t) { tabStop_ = t; }
  // A modal object (a form, a question) keeps the keyboard while it shows:
  // Tab goes round the tab stops inside it only, and no key goes further up
  // the tree than it.
  bool modal() const { return modal_; }
  void setModal(bool m) { modal_ = m; }
  // Marks drawn over or around a tab stop (a ring naming it, a badge on its
  // corner) that its focus ring goes round as well, so that the ring never
  // runs across them; each counts while it shows.
  void setFocusMarks(std::vector<std::weak_ptr<DisplayObject>> marks) { focusMarks_ = std::move(marks); }
  const std::vector<std::weak_ptr<DisplayObject>>& focusMarks() const { return focusMarks_; }

  // True: a second click on this object (or on something inside it) within
  // Stage::DoubleClickFrames of the first arrives as DoubleClick, not Click.
  bool doubleClickEnabled() const { return doubleClickEnabled_; }
  void setDoubleClickEnabled(bool e) { doubleClickEnabled_ = e; }

  // The size of the object's bounds in its parent's coordinates (its content,
  // hidden parts included, times its scale). Setting one sets the scale on
  // that axis so that the content takes the size; an object without content
  // ignores it. Text fields are the exception: they size their box instead.
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double width);
  virtual void setHeight(double height);

  // The content's bounds in the object's own coordinates, hidden children
  // included; empty when there is none.
  virtual Rect localBounds() const { return Rect{}; }
  // The bounds in the parent's coordinates.
  Rect bounds() const { return mapRect(localTransform(), localBounds()); }
  // The bounds in the coordinates of `space` (nullptr: the window).
  Rect boundsIn(const DisplayObject* space) const;

  // The parent, or nullptr when the object is not in a container.
  Container* parent() const { return parent_; }
  // The stage whose tree holds this object, or nullptr.
  Stage* stage() const;
  // True when this object is `other` or lies inside it.
  bool isInside(const DisplayObject* other) const;

  // Mapping from this object's coordinates to its parent's, and to the
  // window's (through every ancestor, whether or not on a stage).
  Transform2D localTransform() const { return Transform2D{scaleX_, 0, 0, scaleY_, x_, y_}; }
  Transform2D globalTransform() const;
  Point localToGlobal(Point local) const { return mapPoint(globalTransform(), local); }
  // The inverse mapping; a zero scale anywhere on the way gives (0, 0).
  Point globalToLocal(Point global) const;

  // Listeners for one event type run in the order they were added.
  ListenerId addListener(EventType type, Listener listener);
  // Removes one listener; unknown ids are ignored.
  void removeListener(ListenerId id);
  void removeListeners(EventType type);
  bool hasListener(EventType type) const;

  // Runs this object's listeners for the event, with this object as the
  // current target (no bubbling). The stage uses it to deliver events;
  // controls use it to send Change.
  void dispatchHere(Event& event);
  // Sends a fresh non-pointer event of `type` to this object's listeners.
  void dispatchHere(EventType type);

  // The topmost object under `local` (a point in this object's coordinates)
  // among this object and its visible, mouse-enabled contents; nullptr when
  // the point hits nothing. The object's own visibility is the caller's test.
  virtual DisplayObject* hitTest(Point local);
  // The same for an area: the topmost object that some point of `local`
  // (a rectangle in this object's coordinates) would hit, by the same rules;
  // nullptr when no point of it hits anything.
  virtual DisplayObject* hitTestArea(const Rect& local);

  // Draws the object (when visible) with its parent's window transform and
  // alpha. Containers draw their children after their own content.
  virtual void render(DrawContext& context, const Transform2D& parentTransform, double parentAlpha);

  virtual Stage* asStage() { return nullptr; }

  // Gives back what drawing made that the object can make again when it is
  // next drawn: its textures, its rendered text, a picture it decodes from
  // bytes it keeps. A container passes it on to every child. For a scene
  // that leaves the stage but lives on: what it held while shown goes.
  virtual void releaseDrawing() {}

 protected:
  // Draws the object's own content with its full window transform.
  virtual void drawContent(DrawContext& context, const Transform2D& transform, double alpha);

 private:
  friend class Container;
  struct Entry {
    ListenerId id;
    EventType type;
    std::shared_ptr<Listener> listener;
  };
  std::string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
  bool visible_ = true;
  double alpha_ = 1;
  bool mouseEnabled_ = true;
  bool doubleClickEnabled_ = false;
  bool tabStop_ = false;
  bool modal_ = false;
  std::vector<std::weak_ptr<DisplayObject>> focusMarks_;
  Container* parent_ = nullptr;
  std::vector<Entry> listeners_;
};

}  // namespace lumeno
