// Lesson 1 on the real platform (run it under xvfb-run for llvmpipe):
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" build/bench/lessons/quiz_bench
// BM_Lesson1StyleSwitch: one switch of the 31 letter blocks' style (script,
// then plain on the next iteration). BM_Lesson1QuizRestart: start_Q
// (shuffle, the board built again on the same context, the first question).
// With draw:1 each is followed by the frame that draws its result.
// Each runs 50 times; the counters give the context's live GPU resources
// after the first and after the last iteration, which must be the same.
#include <benchmark/benchmark.h>

#include <memory>

#include "SceneRig.h"
#include "content/LessonContent.h"
#include "lessons/LettersLesson.h"

using namespace lumeno;

namespace {

bench::SceneRig& rig() {
  static bench::SceneRig r("quiz_bench");
  return r;
}

// Lesson 1 shown, its board built and drawn once.
std::shared_ptr<LettersLesson> enterLesson1() {
  auto lesson = StandaloneLesson::create<LettersLesson>(*rig().globals, LessonContent::builtIn().Alef_Bet_Letters);
  rig().stage->addChild(lesson);
  rig().runUntil([&] { return lesson->isTicking(); });
  rig().frame();
  return lesson;
}

void leave(const std::shared_ptr<LettersLesson>& lesson) {
  lesson->clearListeners();
  rig().stage->removeChild(lesson.get());
}

int liveResources(const LettersLesson& lesson) { return lesson.renderer.context3D()->liveResourceCount(); }

void BM_Lesson1StyleSwitch(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  auto lesson = enterLesson1();
  bool script = false;
  int afterFirst = -1;
  for (auto _ : state) {
    script = !script;
    if (script)
      lesson->frame.ScriptLetters();
    else
      lesson->frame.NormalLetters();
    if (state.range(0)) rig().frame();
    if (afterFirst < 0) afterFirst = liveResources(*lesson);
  }
  state.counters["resources_after_first"] = afterFirst;
  state.counters["resources_after_last"] = liveResources(*lesson);
  leave(lesson);
}
BENCHMARK(BM_Lesson1StyleSwitch)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Lesson1QuizRestart(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  auto lesson = enterLesson1();
  int afterFirst = -1;
  for (auto _ : state) {
    lesson->start_Q();
    if (state.range(0)) rig().frame();
    if (afterFirst < 0) afterFirst = liveResources(*lesson);
  }
  state.counters["resources_after_first"] = afterFirst;
  state.counters["resources_after_last"] = liveResources(*lesson);
  leave(lesson);
}
BENCHMARK(BM_Lesson1QuizRestart)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
