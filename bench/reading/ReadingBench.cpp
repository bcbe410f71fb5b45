// The reading room's costs (run it under xvfb-run for the real renderer):
//   xvfb-run -a build/bench/reading/reading_bench
// - the whole library as one page (about 300 words): read, laid out and
//   drawn to its first frame, with the built-in Hebrew face and the GL ES
//   renderer (goal: under 50 ms);
// - a frame of that page at rest after a scroll: the stage finds it the
//   same as the last and draws nothing (its draw and upload counts);
// - a word pressed: its queue built and its first recording asked for
//   (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/ReadingLibrary.h"
#include "display/Stage.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TtfTextRasterizer.h"
#include "platform/testing/FakeScheduler.h"
#include "platform/testing/FakeSoundSystem.h"
#include "reading/PageText.h"
#include "reading/ReadingPage.h"
#include "reading/ReadingSession.h"
#include "speech/SoundsManager.h"

namespace {

using namespace lumeno;

std::string wholeLibrary() {
  std::string text;
  for (const auto& t : ReadingLibrary::builtIn()) {
    if (!text.empty()) text += '\n';
    text += t.pageText();
  }
  return text;
}

struct Window {
  Window() {
    std::string error;
    window = platform::SdlWindow::open({800, 480, "reading bench", false}, error);
    if (!window) message = "no window: " + error;
  }
  std::unique_ptr<platform::SdlWindow> window;
  std::string message;
};

void BM_LibraryPageToItsFirstFrame(benchmark::State& state) {
  Window w;
  if (!w.window) {
    state.SkipWithError(w.message.c_str());
    for (auto _ : state) {
    }
    return;
  }
  platform::GlesRenderer2D renderer;
  platform::TtfTextRasterizer text;
  const std::string library = wholeLibrary();
  std::size_t words = 0;
  for (auto _ : state) {
    // A fresh rasterizer each time would time the font's opening, which the
    // app does once; the page, its text and its pictures are all new.
    Stage stage(*w.window, renderer);
    auto page = std::make_shared<ReadingPage>(text);
    page->setLetterSize(52);
    page->setArea(Rect{0, 56, 800, 324});
    stage.addChild(page);
    auto pageText = std::make_shared<PageText>(library, "S");
    page->setText(pageText);
    w.window->beginFrame();
    stage.drawFrame();
    words = pageText->words().size();
    state.PauseTiming();
    w.window->swap();
    stage.removeChild(page.get());
    state.ResumeTiming();
  }
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_LibraryPageToItsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LibraryPageAtRestAfterAScroll(benchmark::State& state) {
  Window w;
  if (!w.window) {
    state.SkipWithError(w.message.c_str());
    for (auto _ : state) {
    }
    return;
  }
  platform::GlesRenderer2D renderer;
  platform::TtfTextRasterizer text;
  Stage stage(*w.window, renderer);
  auto page = std::make_shared<ReadingPage>(text);
  page->setLetterSize(52);
  page->setArea(Rect{0, 56, 800, 324});
  stage.addChild(page);
  page->setText(std::make_shared<PageText>(wholeLibrary(), "S"));
  // A turn of the loop: the frame's work, then its drawing when it changed.
  const auto drawn = [&] {
    stage.onFrame();
    if (!stage.frameChanged()) return;
    w.window->beginFrame();
    stage.onDraw();
    w.window->swap();
  };
  drawn();
  page->setScroll(page->maxScroll() / 2);  // scrolled, then left alone
  drawn();
  drawn();
  const long uploads = renderer.textureUploadCount();
  const long draws = renderer.drawCallCount();
  long shown = 0;
  for (auto _ : state) {
    drawn();
    shown += stage.frameChanged() ? 1 : 0;
  }
  state.counters["frames_drawn"] = static_cast<double>(shown);
  state.counters["uploads"] = static_cast<double>(renderer.textureUploadCount() - uploads);
  state.counters["gl_draw_calls"] = static_cast<double>(renderer.drawCallCount() - draws);
}
BENCHMARK(BM_LibraryPageAtRestAfterAScroll)->Unit(benchmark::kMicrosecond);

void BM_AWordsQueue(benchmark::State& state) {
  platform::testing::FakeScheduler scheduler;
  platform::testing::FakeSoundSystem sound(scheduler);
  sound.manualLoads = true;
  const std::string dialect = "S";
  SoundsManager speech(sound, dialect);
  ReadingSession session(speech, dialect);
  const PageText page(wholeLibrary(), dialect);
  session.setText(&page);
  std::size_t word = 0;
  for (auto _ : state) {
    session.playWord(word);
    word = (word + 1) % page.words().size();
    state.PauseTiming();
    sound.loads.clear();  // the test backend keeps every load
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AWordsQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
