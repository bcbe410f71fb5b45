// Main-thread cost of the board's pointer work in lesson 5 with the palette
// and 200 built blocks: one drag step (ray, limits, stacking, snap) and one
// read of a row (AutoRead with the speech engine's queue), on the test
// backends so that only the app's own work is timed.
//   build/bench/board/board_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "board/BlockPose.h"
#include "content/LessonContent.h"
#include "display/Stage.h"
#include "lessons/FreeBuildingLesson.h"
#include "platform/testing/TestPlatform.h"

using namespace lumeno;

namespace {

constexpr int Copies = 200;

struct Lesson5 {
  platform::testing::TestPlatform p;
  Globals globals{p.services};
  Stage stage{p.window, p.renderer2D};
  std::shared_ptr<FreeBuildingLesson> lesson =
      Scene3D::create<FreeBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList());

  Lesson5() {
    stage.addChild(lesson);
    p.scheduler.runUntilIdle();
    // 200 built blocks in rows of ten, none of them in reach of another's
    // snap, as a busy board would hold them.
    auto& objects = lesson->objects();
    for (int i = 0; i < Copies; ++i) {
      const auto& source = *objects[1 + i % 31];
      auto copy = lesson->blocks().blockWithTexture(source.Name, source.texture,
                                                    {-7 + (i % 10) * 1.38, 9 + (i / 10) * 0.4, -22}, 0.7);
      copy->isSnapping = copy->LockOnSnap = true;
      objects.push_back(copy);
    }
  }
  void pointer(platform::PointerAction a, double x, double y) { stage.onPointer({a, x, y}); }
  // Where a world point is drawn in the window.
  Point drawnAt(glm::dvec3 world) const {
    const glm::dvec4 clip = lesson->renderer.camera->worldToClipMatrix() * glm::dvec4(world, 1.0);
    const auto& fit = lesson->renderer.lastFit();
    return {fit.x + (clip.x / clip.w + 1) / 2 * fit.width, fit.y + (1 - clip.y / clip.w) / 2 * fit.height};
  }
};

void BM_DragStep(benchmark::State& state) {
  Lesson5 l;
  // Hold Alef (top right of the palette, its face 0.6 nearer than its
  // centre) and move it back and forth.
  const Point alef = l.drawnAt({5.3, 16.7, -22 + 0.6});
  l.pointer(platform::PointerAction::Move, alef.x, alef.y);
  l.pointer(platform::PointerAction::Down, alef.x, alef.y);
  if (!l.lesson->picked) state.SkipWithError("nothing picked");
  double x = 600;
  for (auto _ : state) {
    x = x > 500 ? 400 : 600;
    l.pointer(platform::PointerAction::Move, x, 250);
  }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_AutoRead(benchmark::State& state) {
  Lesson5 l;
  auto& objects = l.lesson->objects();
  // A row of six built blocks with their marks on top of the busy board's
  // 200; each read takes the busy board away, so it is laid out again
  // (untimed) before every read.
  for (auto _ : state) {
    state.PauseTiming();
    objects.resize(46);
    for (int i = 0; i < Copies; ++i) {
      const auto& source = *objects[1 + i % 31];
      auto copy = l.lesson->blocks().blockWithTexture(source.Name, source.texture,
                                                      {-7 + (i % 10) * 1.38, 9 + (i / 10) * 0.4, -22}, 0.7);
      objects.push_back(copy);
    }
    std::shared_ptr<render::Object3D> first;
    for (int c = 0; c < 6; ++c) {
      auto letter = l.lesson->blocks().block(c % 2 ? "Lamed" : "Shin", {4 - c * 0.966, 16, -22}, 0.7);
      auto mark = l.lesson->blocks().block("Kamaz", {4 - c * 0.966, 16 - 1.155, -22}, 0.7);
      objects.push_back(letter);
      objects.push_back(mark);
      if (!first) first = letter;
    }
    PickResult pick;
    pick.obj = first;
    state.ResumeTiming();
    auto tokens = l.lesson->AutoRead(pick);
    benchmark::DoNotOptimize(tokens);
  }
}
BENCHMARK(BM_AutoRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
