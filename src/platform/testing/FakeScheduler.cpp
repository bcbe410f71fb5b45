/*
 * Runs posted tasks and timers on the thread that calls runTurn or advance. The two are separate:
 * advance fires timers but leaves the tasks they post for a later turn. The mutex guards only the
 * task queue.
 */
#include "platform/testing/FakeScheduler.h"

#include <utility>

namespace lumeno::platform::testing {

void FakeScheduler::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

Scheduler::TimerId FakeScheduler::startTimer(double seconds, std::function<void()> task) {
  TimerId id = nextId_++;
  timers_[id] = Timer{now_ + (seconds > 0 ? seconds : 0), std::move(task)};
  return id;
}

void FakeScheduler::cancelTimer(TimerId id) { timers_.erase(id); }

int FakeScheduler::runTurn() {
  std::deque<std::function<void()>> turn;
  {
    std::lock_guard lock(mutex_);
    // Taking the queue out lets tasks run without the lock, so they can call post() without
    // deadlock.
    turn.swap(tasks_);
  }
  int ran = 0;
  for (auto& task : turn) {
    task();
    ++ran;
  }
  return ran;
}

int FakeScheduler::runUntilIdle(int maxTurns) {
  int total = 0;
  for (int i = 0; i < maxTurns; ++i) {
    int ran = runTurn();
    if (ran == 0) break;
    total += ran;
  }
  return total;
}

void FakeScheduler::advance(double seconds) {
  const double target = now_ + seconds;
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // The strict comparison gives equal due times to the lower id, the timer started first.
      if (it->second.due <= target && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == timers_.end()) break;
    now_ = next->second.due;
    auto task = std::move(next->second.task);
    // Erased before it runs, so a task may start timers freely; one that falls due by target fires
    // in this same call.
    timers_.erase(next);
    task();
  }
  now_ = target;
}

int FakeScheduler::pendingTasks() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(tasks_.size());
}

}  // namespace lumeno::platform::testing
