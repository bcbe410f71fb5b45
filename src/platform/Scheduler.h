#pragma once
// Work that the event loop runs later: completions posted by backends (also
// from other threads) and one-shot timers. Logic never reads the clock; time
// reaches it only through these callbacks and the per-frame tick.

#include <cstdint>
#include <functional>

namespace lumeno::platform {

class Scheduler {
 public:
  using TimerId = std::uint64_t;

  virtual ~Scheduler() = default;

  // Runs `task` on the loop on a later turn, never inside this call. Tasks run
  // in the order they were posted. Safe to call from any thread; wakes the loop.
  virtual void post(std::function<void()> task) = 0;

  // Runs `task` once on the loop when `seconds` have passed (0 or less: on the
  // next turn). Returns an id that cancelTimer accepts; ids are never 0.
  virtual TimerId startTimer(double seconds, std::function<void()> task) = 0;

  // Forgets a timer that has not fired yet. Unknown or fired ids are ignored.
  virtual void cancelTimer(TimerId id) = 0;
};

}  // namespace lumeno::platform
