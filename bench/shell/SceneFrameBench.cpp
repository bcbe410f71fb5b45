// One frame of the splash and of the main menu on the real platform (run it
// under xvfb-run for llvmpipe):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/shell/scene_frame_bench
// A frame is what the loop does: the stage's frame (the scenes' ticks, the 2D
// pass recorded) and, when it changed, the window's frame start, the frame
// drawn (the scene's 3D view, then the 2D pass), the buffer swap. BM_SplashStart is
// the time from adding the splash to the stage to its first drawn frame: the
// context, the 32 registry pictures decoded and uploaded, the blocks built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "SceneRig.h"
#include "content/LessonContent.h"
#include "shell/SceneMainMenu.h"
#include "shell/splash.h"

using namespace lumeno;

namespace {

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bench::SceneRig& rig() {
  static bench::SceneRig r("scene_frame_bench");
  return r;
}

void runFrames(benchmark::State& state) {
  for (int i = 0; i < 10; ++i) rig().frame();
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) rig().frame();
  state.counters["process_cpu_ms"] = (processCpuSeconds() - cpu0) * 1000 / double(state.iterations());
}

void BM_SplashFrame(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  auto scene = std::make_shared<splash>(*rig().globals, LessonContent::builtIn().Alef_Bet_Letters);
  rig().stage->addChild(scene);
  rig().runUntil([&] { return scene->isTicking(); });
  runFrames(state);
  scene->clearListeners();
  rig().stage->removeChild(scene.get());
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  auto menu = std::make_shared<SceneMainMenu>(*rig().globals);
  rig().stage->addChild(menu);
  rig().runUntil([&] { return menu->isTicking(); });
  runFrames(state);
  menu->clearListeners();
  rig().stage->removeChild(menu.get());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_SplashStart(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  for (auto _ : state) {
    auto scene = std::make_shared<splash>(*rig().globals, LessonContent::builtIn().Alef_Bet_Letters);
    rig().stage->addChild(scene);
    rig().runUntil([&] { return scene->isTicking(); });
    rig().frame();
    state.PauseTiming();
    scene->clearListeners();
    rig().stage->removeChild(scene.get());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SplashStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
