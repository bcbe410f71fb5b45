#pragma once
// The events of the display tree and the record a listener receives.

#include <cstdint>

#include "display/Geometry.h"
#include "platform/Window.h"

namespace lumeno {

class DisplayObject;

enum class EventType {
  // Pointer events. Press, Release, Move, Click and DoubleClick go to the
  // topmost visible object under the pointer (the stage when there is none)
  // and then bubble up through its ancestors to the stage.
  Press,
  Release,
  Move,
  Click,        // a press and a release on the same object
  DoubleClick,  // in place of the second of two quick clicks, where enabled
  // RollOver and RollOut go to each object the pointer enters or leaves, from
  // the outermost inwards (over) and the innermost outwards (out); they do not
  // bubble.
  RollOver,
  RollOut,
  // Sent to an object and each of its descendants when it joins the stage's
  // tree (after it is attached) or leaves it (before it is detached).
  AddedToStage,
  RemovedFromStage,
  // Sent to a control when the learner changed its value: typing into an input
  // field, choosing a list item, a radio button or ticking a check box. Code
  // that sets a value does not send it.
  Change,
  // Stage only: once per frame tick (the scenes' per-frame work; a 3D view
  // draws its picture anew into buffers of its own when it changed), after
  // the window was resized, when the app came to the foreground, and when a
  // key went down while no text field had the keyboard focus.
  EnterFrame,
  Resize,
  Activate,
  // Stage only: a frame is drawn into the window (it changed, or the window
  // needs it whole): before the 2D pass, scenes put their 3D views there.
  Render,
  // Stage only: the app lost the pointer and keyboard focus (another window
  // came to the front); a held pointer will not report its release.
  Deactivate,
  // Stage only: after every pointer release has been delivered, whether or not
  // a listener consumed it, so that a drag always ends with its button.
  PointerReleased,
  // A key went down (Event::key says which). It goes to the object with the
  // keyboard focus (the stage when none has it) and bubbles up to the stage,
  // but never past a modal object that shows (see Stage).
  KeyDown,
};

// True for the event types that bubble from the target to the stage.
constexpr bool bubbles(EventType type) {
  return type == EventType::Press || type == EventType::Release || type == EventType::Move ||
         type == EventType::Click || type == EventType::DoubleClick;
}

class Event {
 public:
  Event(EventType type, DisplayObject* target, Point stagePoint = {})
      : type(type), target(target), stageX(stagePoint.x), stageY(stagePoint.y) {}

  EventType type;
  DisplayObject* target;                  // where the event was sent first
  DisplayObject* currentTarget = nullptr;  // whose listener runs now
  double stageX;                          // the pointer in window pixels
  double stageY;
  platform::KeyEvent key;                 // KeyDown: the key
  // Press, Release, Click, DoubleClick: made by Enter or Space on the
  // focused control rather than by the pointer.
  bool byKeys = false;

  // The pointer in the coordinates of the current target.
  Point localPoint() const;

  // Stops the event from going further up the tree: the remaining listeners
  // of the current object still run, no ancestor's do.
  void consume() { consumed_ = true; }
  bool consumed() const { return consumed_; }

 private:
  bool consumed_ = false;
};

// Identifies one added listener, for removal; never 0.
using ListenerId = std::uint64_t;

}  // namespace lumeno
