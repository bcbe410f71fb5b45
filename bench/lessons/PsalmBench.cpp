// Lesson 9 on the real platform (run it under xvfb-run for llvmpipe; it sits
// beside the app so that it finds maps/ and sounds/):
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" build/app/psalm_bench
//
// - BM_LessonEntry: from adding the lesson to the stage to its first drawn
//   frame: a new GPU context, the program, Psalm 126's 50 word blocks and
//   their word pictures uploaded.
// - BM_PsalmSwitch: a switch by the psalm button's handler (the other
//   psalm's board built again on the context held, its request, the music
//   restarted), with or without the frame that first draws it. The GPU
//   resources the context holds are reported before the first timed switch
//   and after the last ("gpu_before", "gpu_after"); the Iterations(20) row
//   is the 20 switches the count must stay flat over.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "SceneRig.h"
#include "content/AssetPaths.h"
#include "content/LessonContent.h"
#include "lessons/PsalmsLesson.h"
#include "platform/Files.h"
#include "platform/ImageDecoder.h"

using namespace lumeno;

namespace {

struct Rig : bench::SceneRig {
  Rig() : SceneRig("psalm_bench") {
    if (!platform) return;
    const LessonContent content = LessonContent::builtIn();
    loadWordPictures(content.MergedArrays);
    lesson = StandaloneLesson::create<PsalmsLesson>(*globals, pictures, content.MergedArrays, content.psalm126,
                                                    content.psalm23);
  }
  // The 190 word pictures, decoded as the app's preload does.
  void loadWordPictures(const std::vector<std::string>& merged) {
    auto& services = platform->services();
    pictures = std::make_shared<WordPictureList>();
    for (const std::string& path : wordPictureLoadList(merged)) {
      auto bytes = services.files.readInstallFile(path);
      std::shared_ptr<platform::Picture> picture;
      if (bytes) picture = services.images.decodeNow(*bytes);
      if (!picture) std::fprintf(stderr, "psalm_bench: %s does not load (run from the app folder)\n", path.c_str());
      pictures->push_back(picture ? picture : std::make_shared<platform::Picture>(16, 16));
    }
  }
  void enter() {
    stage->addChild(lesson);
    runUntil([&] { return lesson->isTicking(); });
  }
  void leave() {
    lesson->clearListeners();
    stage->removeChild(lesson.get());
  }
  int gpuResources() const {
    const auto* context = lesson->renderer.context3D();
    return context ? context->liveResourceCount() : -1;
  }

  std::shared_ptr<WordPictureList> pictures;
  std::shared_ptr<PsalmsLesson> lesson;
};

Rig& rig() {
  static Rig r;
  return r;
}

void BM_LessonEntry(benchmark::State& state) {
  Rig& r = rig();
  if (!r.platform) return state.SkipWithError("no window");
  for (auto _ : state) {
    r.enter();
    r.frame();
    state.PauseTiming();
    state.counters["blocks"] = double(r.lesson->objects().size() - 1);
    state.counters["gpu_resources"] = r.gpuResources();
    r.leave();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LessonEntry)->Unit(benchmark::kMillisecond)->Iterations(10);

enum class Draw { No, Yes };

void psalmSwitch(benchmark::State& state, Draw draw) {
  Rig& r = rig();
  if (!r.platform) return state.SkipWithError("no window");
  r.enter();
  // Both boards and both letter styles once: every texture exists now.
  r.lesson->frame.ScriptLetters();
  r.lesson->GoToPsalm23();
  r.lesson->frame.ScriptLetters();
  r.lesson->GoToPsalm126();
  r.frame();
  const int before = r.gpuResources();
  bool to23 = true;
  for (auto _ : state) {
    if (to23)
      r.lesson->GoToPsalm23();
    else
      r.lesson->GoToPsalm126();
    to23 = !to23;
    if (draw == Draw::Yes) r.frame();
  }
  state.counters["gpu_before"] = before;
  state.counters["gpu_after"] = r.gpuResources();
  state.counters["blocks"] = double(r.lesson->objects().size() - 1);
  r.leave();
}

void BM_PsalmSwitch(benchmark::State& state) { psalmSwitch(state, Draw::No); }
void BM_PsalmSwitchAndDraw(benchmark::State& state) { psalmSwitch(state, Draw::Yes); }
BENCHMARK(BM_PsalmSwitch)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PsalmSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsalmSwitchAndDraw)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PsalmSwitchAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
