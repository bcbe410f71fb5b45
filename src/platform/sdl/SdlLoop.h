#pragma once
// The app's one event loop. Each turn: SDL events (pointer, keys, text, resize,
// activation, quit) go to the listener; due timers fire; tasks posted before
// the turn run; and when a frame is due (60 a second, counted from the start,
// whatever the display's refresh) the listener draws it and the window swaps.

#include <chrono>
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

  SdlLoop();
  ~SdlLoop() override;

  void post(std::function<void()> task) override;
  TimerId startTimer(double seconds, std::function<void()> task) override;
  void cancelTimer(TimerId id) override;

  // Runs turns until requestQuit(); returns 0.
  int run(SdlWindow& window, WindowListener& listener);

  // One turn, waiting at most until the next frame is due (or not at all).
  // Returns true when a frame was drawn in this turn.
  bool runTurn(SdlWindow& window, WindowListener& listener, bool wait);

  // Makes run() return after the current turn. Safe from any thread.
  void requestQuit();
  bool quitRequested() const;

  // Frames drawn so far.
  long frameCount() const { return frames_; }

 private:
  using Clock = std::chrono::steady_clock;
  void dispatchEvent(const ::SDL_Event& event, SdlWindow& window, WindowListener& listener);
  void fireDueTimers();
  void runPostedTasks();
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
  Clock::time_point start_;
  double nextFrameDue_ = 0;
  long frames_ = 0;
  std::uint32_t wakeEvent_ = 0;
};

}  // namespace lumeno::platform
