// The learner's progress page and record on the real platform (run it under
// xvfb-run for llvmpipe):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/shell/progress_page_bench
// The record holds 1,000 whole quizzes of lesson 1 (31 answers each), 300 of
// lesson 3, 100 tables, 200 words and 50 timed readings, in a private
// storage folder of its own (the real one, flushed to the disk).
// BM_ProgressPageFirstFrame: from opening the page (built from that record)
// to its first frame drawn and swapped. BM_RecordWrite: one change that
// matters (a visit) saved: the whole record's text written, flushed and
// renamed into place.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SceneRig.h"
#include "content/Learners.h"
#include "platform/sdl/PrefStorage.h"
#include "shell/ProgressPage.h"

using namespace lumeno;

namespace {

bench::SceneRig& rig() {
  static bench::SceneRig r("progress_page_bench");
  return r;
}

// A long history, written as the record's own file.
std::string longHistory() {
  ProgressRecord r;
  const auto answers = [](int n, double base) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(base + 0.01 * (i % 50));
    return out;
  };
  for (int n = 1; n <= 9; ++n) {
    r.lesson(n)->opened = 40;
    r.lesson(n)->lastOpened = "2027-03-01T10:00";
  }
  for (int i = 0; i < 1000; ++i) r.lesson(1)->quizzes.push_back({"2027-01-05T16:20", 90.0 + i % 30, i % 4, answers(31, 1.2)});
  for (int i = 0; i < 300; ++i) r.lesson(3)->quizzes.push_back({"2027-01-05T16:20", 50.0 + i % 20, 1, answers(14, 1.8)});
  for (int i = 0; i < 100; ++i) r.lesson(2)->tables.push_back({"2027-01-05T16:30", 150.0 + i});
  for (int i = 0; i < 200; ++i) r.lesson(7)->words.push_back({"2027-01-05T16:40", 1 + i % 3, "word" + std::to_string(i)});
  for (int i = 0; i < 50; ++i) r.readings.push_back({"2027-01-05T17:00", 20.0 + i, "psalm121"});
  r.found[126] = {0, 1, 2, 3, 4, 5};
  return r.format();
}

struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("lumeno_progress_bench_" + std::to_string(::getpid()));
  Folder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

void BM_ProgressPageFirstFrame(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  Folder folder;
  platform::PrefStorage storage(folder.path.string());
  storage.save(Learners::progressFile(1), longHistory(), platform::Storage::IfHeld::Keep);
  Learners learners(storage, rig().platform->services().system);
  learners.load();
  rig().globals->learners = &learners;
  auto page = std::make_shared<ProgressPage>(*rig().globals);
  rig().stage->addChild(page);
  page->fitTo(800, 480);
  for (int i = 0; i < 3; ++i) rig().frame();
  for (auto _ : state) {
    page->open();
    rig().frame();
    state.PauseTiming();
    page->close();
    rig().frame();
    state.ResumeTiming();
  }
  state.counters["quiz_runs"] = static_cast<double>(learners.record().lesson(1)->quizzes.size() +
                                                    learners.record().lesson(3)->quizzes.size());
  rig().stage->removeChild(page.get());
  rig().globals->learners = nullptr;
}
BENCHMARK(BM_ProgressPageFirstFrame)->Unit(benchmark::kMillisecond);

void BM_RecordWrite(benchmark::State& state) {
  if (!rig().platform) return state.SkipWithError("no window");
  Folder folder;
  platform::PrefStorage storage(folder.path.string());
  const std::string text = longHistory();
  storage.save(Learners::progressFile(1), text, platform::Storage::IfHeld::Keep);
  Learners learners(storage, rig().platform->services().system);
  learners.load();
  for (auto _ : state) learners.progress().lessonOpened(1);
  if (!learners.progress().saved()) state.SkipWithError("the record could not be saved");
  state.counters["file_kB"] = static_cast<double>(text.size()) / 1000;
}
BENCHMARK(BM_RecordWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
