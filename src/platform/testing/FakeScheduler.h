#pragma once
// Test scheduler: nothing runs until the test says so. Posted tasks run in
// turns (runTurn), timers fire when the test advances the fake clock.

#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "platform/Scheduler.h"

namespace lumeno::platform::testing {

class FakeScheduler : public Scheduler {
 public:
  void post(std::function<void()> task) override;
  TimerId startTimer(double seconds, std::function<void()> task) override;
  void cancelTimer(TimerId id) override;

  // Runs the tasks that were posted before this call (one turn of the loop);
  // tasks they post wait for the next turn. Returns how many ran.
  int runTurn();
  // Runs turns until nothing is posted any more (at most `maxTurns`).
  int runUntilIdle(int maxTurns = 10000);
  // Moves the fake clock forward, firing due timers in time order.
  void advance(double seconds);

  double now() const { return now_; }
  int pendingTasks() const;
  int pendingTimers() const { return static_cast<int>(timers_.size()); }

 private:
  struct Timer {
    double due;
    std::function<void()> task;
  };
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  double now_ = 0;
};

}  // namespace lumeno::platform::testing
