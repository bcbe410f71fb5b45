#pragma once
// The app's one event loop. Each turn: SDL events (pointer, keys, text, resize,
// activation, quit) go to the listener; due timers fire; tasks posted before
// the turn run; turn hooks run (backends that poll, such as the HTTP client);
// and when a frame is due (60 a second, counted from the start, whatever the
// display's refresh) the listener runs its tick and, when the frame changed
// anything, the window is cleared, the listener draws into it and it swaps. After a window event that may change or lose what
// the window shows (a new size, uncovered, shown, restored, maximised, moved
// to another display) the loop owes the window a few frames drawn whole and
// shown (SdlWindow::FramesAfterWindowEvent), whether or not they change.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "platform/Scheduler.h"
#include "platform/Window.h"

union SDL_Event;

namespace lumeno::platform {

class SdlWindow;

class SdlLoop : public Scheduler {
 public:
  static constexpr double FramesPerSecond = 60.0;

  // Seconds since some fixed moment, never going back.
  using Seconds = std::function<double()>;

  // The loop counts time on a steady clock; a test may give a clock of its
  // own, so that what the loop does at each moment is known exactly.
  explicit SdlLoop(Seconds clock = {});
  ~SdlLoop() override;

  void post(std::function<void()> task) override;
  TimerId startTimer(double seconds, std::function<void()> task) override;
  void cancelTimer(TimerId id) override;

  // Runs turns until requestQuit(); returns 0.
  int run(SdlWindow& window, WindowListener& listener);

  // One turn, waiting at most until the next frame is due (or not at all).
  // Returns true when a frame was drawn in this turn.
  bool runTurn(SdlWindow& window, WindowListener& listener, bool wait);

  using TurnHookId = std::uint64_t;

  // Runs `hook` on the loop once in every turn, after the posted tasks. The
  // hook returns the seconds that may pass before it needs to run again (a
  // negative value: no wish); the loop then waits no longer than that for
  // events. Returns an id for removeTurnHook; ids are never 0.
  TurnHookId addTurnHook(std::function<double()> hook);
  // Stops calling the hook; unknown ids are ignored. Safe inside a hook.
  void removeTurnHook(TurnHookId id);

  // Makes run() return after the current turn. Safe from any thread.
  void requestQuit();
  bool quitRequested() const;

  // Frames drawn so far.
  long frameCount() const { return frames_; }

  // How long a waiting turn that starts now may wait for events before
  // something is due: the next frame, a turn hook's wish or a timer.
  // 0 when one is due already.
  double secondsToWait() const;

 private:
  using Clock = std::chrono::steady_clock;
  void dispatchEvent(const ::SDL_Event& event, SdlWindow& window, WindowListener& listener);
  // What the window shows may be gone or stale: the coming frames are owed.
  void pictureLost();
  void fireDueTimers();
  void runPostedTasks();
  void runTurnHooks();
  double secondsSinceStart() const;

  struct Timer {
    double due;
    std::function<void()> task;
  };

  mutable std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  bool quit_ = false;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimer_ = 1;
  std::map<TurnHookId, std::function<double()>> hooks_;
  TurnHookId nextHook_ = 1;
  double hookDue_ = 0;  // when a hook asked to run again (seconds since start)
  Clock::time_point start_;
  Seconds clock_;  // the test's clock, or empty for the steady one
  double nextFrameDue_ = 0;
  long frames_ = 0;
  // Frames still to draw whole and show after a window event
  // (SdlWindow::FramesAfterWindowEvent from the last one).
  int framesOwed_ = 0;
  std::uint32_t wakeEvent_ = 0;
};

}  // namespace lumeno::platform
