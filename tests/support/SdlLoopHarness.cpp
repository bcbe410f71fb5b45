/*
 * Drives the real SDL loop for tests: the constructor opens the window, and runUntil turns the
 * loop until a condition holds or a steady-clock deadline passes.
 */
#include "support/SdlLoopHarness.h"

#include <chrono>
#include <utility>

namespace lumeno::testing {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SdlLoopHarness::SdlLoopHarness(platform::SdlLoop::Seconds clock) : loop(std::move(clock)) {
  platform::SdlWindow::Options options;
  options.width = 320;
  options.height = 200;
  options.title = "Lumeno test";
  window = platform::SdlWindow::open(options, error_);
}

bool SdlLoopHarness::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  const double end = steadySeconds() + timeoutSeconds;
  // The condition is tested before the deadline, so one that already holds succeeds without a
  // turn, even with a timeout of zero.
  while (!done()) {
    if (steadySeconds() > end) return false;
    // Needs an open window, so callers check ok() first.
    loop.runTurn(*window, listener, true);
  }
  return true;
}

void SdlLoopHarness::runFor(double seconds) {
  runUntil([] { return false; }, seconds);
}

}  // namespace lumeno::testing
