#pragma once
// The root of the display tree and the window's listener. It turns the
// window's input into the tree's events, runs the per-frame tick and draws the
// tree over the whole window.
//
// Pointer events: the target is the topmost visible, mouse-enabled object
// under the pointer (the stage itself when there is none). Press, Release,
// Move, Click and DoubleClick go to the target's listeners, then to each
// ancestor's up to the stage's, until a listener consumes the event. There is
// no pointer capture: a release goes to whatever is under the pointer then,
// also outside the window, and a press outside the window targets the stage.
// A click is a press and a release on the same object. Roll-over and roll-out
// are worked out on every pointer event and go to each object entered or left.
//
// Frame: EnterFrame listeners of the stage run (the scenes' per-frame work),
// then, when the window can be drawn, the 2D pass is recorded and compared
// with the one last drawn. Only a frame that differs, or that something
// beneath the 2D pass asked for (invalidate), is drawn into the window
// (onDraw): Render listeners first (the scenes' 3D views), then the 2D pass.
//
// Keys: one object at a time has the keyboard focus, a tab stop (a button,
// a field, a box: DisplayObject::tabStop) that the learner can reach, one
// that shows, takes the pointer and is the target of a press at its centre
// (nothing covers it); while a modal object shows, only what lies inside it.
// A key going down goes, in this order:
//   Ctrl+Q: the user asks to close the app (onQuitRequested), wherever the
//     focus is;
//   to the text field with the focus, which may use it (typing, its caret);
//     one that types (a space, a letter, a digit) goes no further;
//   as a KeyDown to the focus (the stage when nothing has it) and up the
//     tree to the stage, stopping at a modal object that shows; Enter or
//     Space that reaches the focused control unused presses it (a press
//     when the key goes down, a release and a click on the control when it
//     comes up, as from the pointer at its centre), and goes no further;
//   Tab or Shift+Tab that no listener consumed moves the focus to the next
//     or the one before in tab order (the tree's order, or a container's
//     own tabOrder), round the end.
// A press of the pointer takes the focus away (a text field it lands on
// takes it), and Tab goes on from the control it pressed. The focus moved
// by keys shows as a ring around the control, drawn over the tree; while
// no control has the focus, the ring goes round focusRect when one is set
// (the block a lesson's arrow keys reached).
// The ring goes round a control's focus marks too (DisplayObject).
// A modal object that comes up takes the focus from where it was (the
// control that opened it); when it goes, the focus goes back there, as
// offerFocus gives it, unless something else has taken the focus
// meanwhile. So the learner who opened a page by keys and closed it goes on
// from its button, not from the window's first control.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display/Container.h"
#include "display/FrameRecorder.h"
#include "display/TextureCache.h"
#include "platform/Renderer2D.h"
#include "platform/Window.h"

namespace lumeno {

class TextField;

class Stage : public Container, public platform::WindowListener {
 public:
  // Frames (of 1/60 s) within which a second click on the same object is a
  // double click, where double clicks are enabled.
  static constexpr long DoubleClickFrames = 30;

  // The window and the renderer must outlive the stage and every object drawn.
  Stage(platform::Window& window, platform::Renderer2D& renderer);
  ~Stage() override;

  // The window's size in pixels (the stage's own width and height are those of
  // its content, as for any container).
  int stageWidth() const { return window_.width(); }
  int stageHeight() const { return window_.height(); }
  platform::Window& window() { return window_; }

  // The text field with the keyboard focus, or nullptr.
  TextField* focus() const;
  // Gives the focus to `field` (nullptr: to nobody).
  void setFocus(const std::shared_ptr<TextField>& field);

  // ---- The keyboard focus ----
  // The ring: FocusRingWidth pixels of FocusRingColour between two lines of
  // FocusRingEdge, FocusRingGap pixels outside the control (kept inside the
  // window), so that it shows on light and on dark.
  static constexpr double FocusRingWidth = 3;
  static constexpr double FocusRingGap = 2;
  static constexpr std::uint32_t FocusRingColour = 0xFFD000;
  static constexpr std::uint32_t FocusRingEdge = 0x101010;

  // The object with the keyboard focus (a tab stop or a text field), or
  // nullptr when there is none or it cannot be reached now.
  DisplayObject* keyFocus() const;
  // Gives the keyboard focus to `object` (nullptr: to nobody), with the
  // ring shown; an object that cannot be reached takes no focus.
  void setKeyFocus(DisplayObject* object);
  // Gives the focus to `object` as the learner's latest input asks: after a
  // key, with the ring (the learner goes on by keys from there); after the
  // pointer, without it, as the control Tab goes on from. An object that
  // cannot be reached yet (not laid out, covered for a while) takes the
  // focus once it can. nullptr: nothing changes.
  void offerFocus(DisplayObject* object);
  // True when the latest input was a key (false after a pointer press).
  bool keysInUse() const { return keysInUse_; }
  // Moves the focus as Tab does (`backwards`: as Shift+Tab).
  void moveFocus(bool backwards);
  // The tab stops that can take the focus now, in tab order.
  std::vector<DisplayObject*> tabStops() const;
  // True when `object` can take the focus now (see above).
  bool reachable(const DisplayObject& object) const;
  // The topmost modal object that shows, or nullptr.
  DisplayObject* modalShown() const;
  // A place of the window that has the keyboard focus while no control has
  // it; nullopt: none.
  void setFocusRect(std::optional<Rect> rect) { focusRect_ = rect; }
  const std::optional<Rect>& focusRect() const { return focusRect_; }
  // The rectangle the ring goes round in the coming frame (window pixels,
  // before the gap); nullopt when no ring shows.
  std::optional<Rect> focusRing() const;

  long frameCount() const { return frames_; }
  // The key of the latest key event (what a KeyDown listener asks for).
  const platform::KeyEvent& lastKey() const { return lastKey_; }

  // Drops every press that comes within the next `frames` frame ticks, with
  // the release that ends it (no click either), so that a quick second press
  // meant for what was shown before cannot reach what is shown now. A later
  // call with a shorter time does not shorten a hold already running.
  void holdPresses(long frames);
  // The same until the owner lets go (setPressesHeld(false)): a hold timed by
  // the clock rather than by frames, which a slow machine draws fewer of.
  void setPressesHeld(bool held) {
    pressesHeld_ = held;
    heldAround_.reset();
  }
  // Until the owner lets go (setPressesHeld(false)), drops only the presses
  // that come within HeldPressReach pixels of `around` (in each direction):
  // the rest of a double click whose first click changed what is shown
  // there. A press anywhere else goes through at once.
  void holdPressesAround(Point around) {
    pressesHeld_ = false;
    heldAround_ = around;
  }
  static constexpr double HeldPressReach = 12;
  // True while presses are being dropped (all of them, or some).
  bool holdingPresses() const { return pressesHeld_ || heldAround_ || frames_ < pressesHeldUntil_; }
  // True when a press at `p` would be dropped now.
  bool dropsPressAt(Point p) const;
  // The point where the pointer was last seen, in window pixels.
  Point pointer() const { return pointer_; }
  bool pointerDown() const { return pressed_; }

  // What the user's request to close the window does (normally: quit the
  // loop). Nothing when empty.
  std::function<void()> onQuit;

  // Runs at the end of every frame drawn into the window, after the 2D pass
  // and before the loop swaps the buffers: the place for tests and tools to
  // look at a finished frame or read its pixels. While it is set, every frame
  // of a drawable window is drawn.
  std::function<void()> onFrameDrawn;

  // Draws the tree through the renderer (the 2D pass of a frame).
  void drawFrame();

  // The next frame is drawn even if the tree draws as before: something
  // beneath the 2D pass changed (a scene's 3D view drew anew, the window was
  // resized, uncovered or brought back). Otherwise a frame whose 2D pass is
  // the same as the last one drawn is not drawn again, and the window keeps
  // showing it (frameChanged() tells the loop not to draw or swap).
  void invalidate() { redrawNeeded_ = true; }

  // platform::WindowListener
  void onPointer(const platform::PointerEvent& event) override;
  void onKey(const platform::KeyEvent& event) override;
  void onTextInput(const std::string& utf8) override;
  void onResize(int width, int height) override;
  void onActivate() override;
  void onDeactivate() override;
  void onPictureLost() override { invalidate(); }
  bool frameChanged() const override { return frameShown_; }
  void onFrame() override;
  void onDraw() override;
  void onQuitRequested() override;

  Stage* asStage() override { return this; }
  // The stage holds everything, so its content has no scale of its own.
  void setWidth(double) override {}
  void setHeight(double) override {}

 private:
  // The target under a window point (the stage itself when nothing is hit).
  DisplayObject* targetAt(Point p);
  // Sends a bubbling event from `target` up to the stage.
  void bubble(EventType type, DisplayObject* target, Point p, bool byKeys = false);
  void updateRollOver(DisplayObject* target, Point p);
  void press(Point p);
  void release(Point p);

  // An object remembered between events: the stage itself, or a shared
  // object that may go away meanwhile.
  class ObjectRef {
   public:
    void set(DisplayObject* object);
    void reset() { set(nullptr); }
    // The object if it still exists, else nullptr.
    DisplayObject* get(const Stage* stage) const;

   private:
    DisplayObject* raw_ = nullptr;
    std::weak_ptr<DisplayObject> weak_;
  };
  void click(DisplayObject* target, Point p, bool byKeys = false);
  // The focus as set, whether or not it can be reached now.
  DisplayObject* focusObject() const;
  bool reachableIn(const DisplayObject& object, const DisplayObject* modal) const;
  void focusOn(const std::shared_ptr<DisplayObject>& object, bool ring);
  void keyDown(const platform::KeyEvent& key);
  void keyDownTo(const platform::KeyEvent& key);
  void keyUp(const platform::KeyEvent& key);
  // The keys that go on from a text field that did not use them.
  static bool leavesField(platform::Key key);
  // Enter or Space on the focused control: its press, then (keyUp) its release and click.
  void pressByKey(DisplayObject& control, platform::Key key);
  void releaseKeyPress(bool click);
  void drawFocusRing(DrawContext& context) const;
  // Notes a modal object that came up (with the focus it took over) and
  // gives the focus back when one has gone.
  // `opener`: the control a click just pressed (it may have opened one).
  void followModals(DisplayObject* opener = nullptr);
  // True when `object` is on this stage and shown all the way up.
  bool shows(const DisplayObject& object) const;

  platform::Window& window_;
  platform::Renderer2D& renderer_;
  // Records the 2D pass. Textures are made through renderer_ itself, since
  // the objects that hold them may outlive the stage.
  FrameRecorder recorder_;
  TextureCache textures_;
  bool redrawNeeded_ = true;
  bool frameShown_ = false;
  long frames_ = 0;
  platform::KeyEvent lastKey_;
  Point pointer_;
  bool pressed_ = false;
  long pressesHeldUntil_ = 0;  // presses before this frame are dropped
  bool pressesHeld_ = false;
  std::optional<Point> heldAround_;  // presses near it are dropped
  bool droppedPress_ = false;  // the button went down while presses were held
  ObjectRef pressTarget_;
  ObjectRef lastClickTarget_;
  long lastClickFrame_ = 0;
  std::vector<std::weak_ptr<DisplayObject>> hovered_;  // outermost first, stage excluded
  std::weak_ptr<DisplayObject> focus_;
  bool focusRingShown_ = false;          // the focus came by keys
  std::weak_ptr<DisplayObject> tabFrom_;  // the control a press landed on: Tab goes on from it
  std::optional<Rect> focusRect_;
  bool keysInUse_ = false;
  // The modal objects shown, oldest first, each with the focus it took over
  // (the focus as set, else the control last pressed by the pointer).
  struct ModalFocus {
    std::weak_ptr<DisplayObject> modal;
    std::weak_ptr<DisplayObject> before;
  };
  std::vector<ModalFocus> modals_;
  // The control that Enter or Space pressed, until the key comes up.
  struct KeyPress {
    platform::Key key = platform::Key::Other;
    ObjectRef control;
    Point at;
  };
  std::optional<KeyPress> keyPress_;
  std::weak_ptr<TextField> selecting_;  // the field a press-drag selects in
};

}  // namespace lumeno
