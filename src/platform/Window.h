#pragma once
// The app window: its size, its input and the per-frame tick, as plain events.
// Window coordinates are pixels from the top-left corner, one to one.

#include <string>

namespace lumeno::platform {

enum class PointerAction { Down, Up, Move };

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  double x = 0;  // window pixels from the left; may lie outside while a button is held
  double y = 0;  // window pixels from the top
};

// The keys the app tells apart; every other key is Other. The digits of the
// main row and of the keypad are the same keys.
enum class Key {
  Other, Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, Tab, Escape, A, C, V, X, Space, Q,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

// The number of a digit key (0 to 9), or -1 for any other key.
constexpr int digitOf(Key key) {
  return key >= Key::Digit0 && key <= Key::Digit9 ? static_cast<int>(key) - static_cast<int>(Key::Digit0) : -1;
}

struct KeyEvent {
  Key key = Key::Other;
  bool down = true;
  bool shift = false;
  bool ctrl = false;    // Control (or Command on Apple systems)
  bool repeat = false;  // sent again by the system because the key is held down
};

// What the window reports; the app's root of the 2D display implements it.
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  virtual void onPointer(const PointerEvent& event) = 0;
  virtual void onKey(const KeyEvent& event) = 0;
  virtual void onTextInput(const std::string& utf8) = 0;
  virtual void onResize(int width, int height) = 0;
  virtual void onActivate() = 0;  // the app came to the foreground
  // The app lost the focus; a pointer held down then may never report its release.
  virtual void onDeactivate() {}
  // What the window shows may be gone or out of date (it was uncovered,
  // resized, restored, moved to another display): the coming frame must be
  // drawn whole and shown, whether or not anything in it changed. The loop
  // calls it before each of the frames it owes such an event.
  virtual void onPictureLost() {}
  // Once per tick, 60 times a second whatever the display's refresh: run the
  // frame's work (a 3D view may draw into buffers of its own) and work out
  // what the window would show; draw nothing into the window yet.
  virtual void onFrame() = 0;
  // Asked right after onFrame: whether the window would show anything new.
  // When it would not, the loop neither draws nor swaps, and the window keeps
  // its last picture at no cost.
  virtual bool frameChanged() const { return true; }
  // Draws the whole frame into the window, which the loop has cleared to
  // black, after onFrame when the frame changed or a window event is owed
  // it (see onPictureLost); the loop swaps buffers afterwards.
  virtual void onDraw() {}
  // The user asked to close the window; the listener decides (normally quits).
  virtual void onQuitRequested() = 0;
};

// One frame as the loop runs it, without the window's clear and swap: the
// tick, then the drawing when the frame changed.
inline void runFrame(WindowListener& listener) {
  listener.onFrame();
  if (listener.frameChanged()) listener.onDraw();
}

// A listener that ignores everything: for running turns of the loop where
// nothing is to be drawn or answered (benchmarks, pixel tests).
class IgnoringListener : public WindowListener {
 public:
  void onPointer(const PointerEvent&) override {}
  void onKey(const KeyEvent&) override {}
  void onTextInput(const std::string&) override {}
  void onResize(int, int) override {}
  void onActivate() override {}
  void onFrame() override {}
  void onQuitRequested() override {}
};

class Window {
 public:
  virtual ~Window() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // False while minimised or sized 0 by 0: nothing is drawn then.
  virtual bool isDrawable() const = 0;
  // Text input (on-screen keyboards on phones) while a text field has focus.
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  virtual std::string clipboardText() const = 0;
  virtual void setClipboardText(const std::string& utf8) = 0;
};

}  // namespace lumeno::platform
