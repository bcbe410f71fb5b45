/*
 * Opens the window and GPU surface of a benchmark and reads CPU clocks. Context set-up arrives
 * through callbacks, which start and requestContext turn into blocking calls by running the loop.
 * Both use the window, so ok() must be true first.
 */
#include "bench/render/BenchWindow.h"

#include <ctime>
#include <cstdio>

namespace lumeno::bench {

namespace {
double clockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

double processCpuSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double threadCpuSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

BenchWindow::BenchWindow(int width, int height) {
  std::string error;
  window = platform::SdlWindow::open({width, height, "Lumeno benchmark", false}, error);
  if (!window) {
    std::fprintf(stderr, "benchmark: %s\n", error.c_str());
    return;
  }
  surface = std::make_unique<platform::GlesGpuSurface>(loop, *window);
}

// Contexts go before the window and its GL context.
BenchWindow::~BenchWindow() { surface.reset(); }

void BenchWindow::start(render::SceneRenderer& renderer) {
  bool ready = false;
  // The wrapper refers to this function's locals, so the caller's callback is put back before
  // returning. ready is set after that callback, so its work is done when the wait ends.
  auto build = renderer.onContextReady;
  renderer.onContextReady = [&] {
    if (build) build();
    ready = true;
  };
  renderer.show();
  while (!ready) loop.runTurn(*window, *this, false);
  renderer.onContextReady = build;
}

std::shared_ptr<platform::GpuContext> BenchWindow::requestContext() {
  std::shared_ptr<platform::GpuContext> made;
  // Either callback ends the wait; after an error the result is null.
  bool failed = false;
  surface->requestContext([&](std::shared_ptr<platform::GpuContext> c) { made = std::move(c); },
                          [&](const platform::GpuError& e) {
                            std::fprintf(stderr, "benchmark: %d: %s\n", e.code, e.text.c_str());
                            failed = true;
                          });
  while (!made && !failed) loop.runTurn(*window, *this, false);
  return made;
}

}  // namespace lumeno::bench
