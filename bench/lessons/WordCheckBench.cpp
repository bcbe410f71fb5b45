// Lesson 8 with 60 built blocks on the board: the press and release on the
// asked word's row that reads the row (picking, the row walk, clearing the
// rest of the board, the tokens to text and back, the sequencer's queue) and
// checks it against the word (the word's tokens, the verdict queued). The
// figure is the main thread's CPU time for the two pointer events; the
// recordings decode on the sound system's own thread. Run it beside the app,
// under xvfb-run for llvmpipe:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/app/lessons_bench
// Arg 1 builds the asked word (praise and the next task), arg 0 the word
// with its first letter swapped for another (the request to try again).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "board/BoardReading.h"
#include "content/AssetPaths.h"
#include "content/Globals.h"
#include "content/LessonContent.h"
#include "display/Stage.h"
#include "lessons/WordBuildingLesson.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "speech/HavaraReader.h"

using namespace lumeno;

namespace {

constexpr std::size_t Copies = 60;
constexpr double S = 0.7;  // the building lessons' block scale

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Board {
  std::unique_ptr<platform::SdlPlatform> platform;
  std::unique_ptr<Globals> globals;
  std::unique_ptr<Stage> stage;
  std::shared_ptr<WordBuildingLesson> lesson;
  platform::IgnoringListener idle;

  bool open() {
    std::string error;
    platform = platform::SdlPlatform::open({800, 480, "Lumeno word check benchmark", false}, error);
    if (!platform) {
      std::fprintf(stderr, "lessons_bench: %s\n", error.c_str());
      return false;
    }
    globals = std::make_unique<Globals>(platform->services());
    globals->NavigateScenes = [](int) {};
    stage = std::make_unique<Stage>(platform->window(), platform->services().renderer2D);
    const LessonContent content = LessonContent::builtIn();
    lesson = Scene3D::create<WordBuildingLesson>(*globals, content.combinedBlockList(), content.sound45Letter, 8);
    stage->addChild(lesson);
    while (lesson->objects().size() < board::BoardReading::FixedObjects) turns(1);
    return true;
  }
  void turns(int n) {
    for (int i = 0; i < n; ++i) platform->loop().runTurn(platform->window(), idle, false);
  }
  // The palette block of a token's letter or vowel name, in any case; the
  // palette's tav ("Taf") stands for both tavs.
  const render::Object3D* palette(const std::string& name) {
    const std::string wanted = lowerCase(name) == "saf" ? "taf" : lowerCase(name);
    for (std::size_t i = 1; i < board::BoardReading::FixedObjects; ++i)
      if (lowerCase(lesson->objects()[i]->Name) == wanted) return lesson->objects()[i].get();
    return nullptr;
  }
  // A built block as a drop leaves it: the palette block's texture, snapping
  // and locking.
  void copy(const std::string& name, double x, double y, double z = Scene3D::BoardZ) {
    const render::Object3D* from = palette(name);
    if (!from) return;
    auto block = lesson->blocks().blockWithTexture(from->Name, from->texture, glm::dvec3(x, y, z), S);
    block->LockOnSnap = true;
    block->isSnapping = true;
    block->Locked = true;
    block->Index = static_cast<int>(lesson->objects().size());
    lesson->objects().push_back(block);
  }
  // The asked word's row (its first letter swapped when `right` is false) at
  // the right of the board; the other copies make a second row near the
  // bottom and stacks on it, up to `Copies` built blocks.
  void fill(bool right) {
    auto& objects = lesson->objects();
    objects.resize(board::BoardReading::FixedObjects);
    double x = 5.0;
    bool first = true;
    for (const std::string& token : HavaraReader::txt2havara(lesson->target().word)) {
      const auto dash = token.find('-');
      std::string letter = token.substr(0, dash);
      const std::string vowel = dash == std::string::npos ? "" : token.substr(dash + 1);
      if (first && !right) letter = letter == "Tet" ? "Kuf" : "Tet";
      first = false;
      copy(letter, x, 11.0);
      if (board::isNikud(vowel)) {
        copy(vowel, x, 11.0 - 1.65 * S);
      } else if (!vowel.empty()) {
        x -= 1.38 * S;  // a mark of the row: a block of its own beside the letter
        copy(vowel, x, 11.0);
      }
      x -= 1.38 * S;
    }
    const char* letters[] = {"Bet", "Gimel", "Daled", "Hei", "Vav", "Zain", "Chet", "Tet", "Yud", "Lamed"};
    for (std::size_t k = 0; objects.size() < board::BoardReading::FixedObjects + Copies; ++k) {
      const std::size_t column = k % 13, layer = k / 13;
      copy(letters[k % 10], 5.5 - 1.0 * double(column), 8.6, Scene3D::BoardZ + 1.2 * S * double(layer));
    }
  }
  // Where a block's middle is drawn, in window pixels.
  Point drawnAt(const render::Object3D& block) const {
    const glm::dvec4 clip = lesson->renderer.camera->worldToClipMatrix() *
                            glm::dvec4(block.posX, block.posY, block.posZ + 0.8 * S, 1.0);
    const render::ViewFit& fit = lesson->renderer.lastFit();
    return Point{fit.x + (clip.x / clip.w + 1) / 2 * fit.width, fit.y + (1 - clip.y / clip.w) / 2 * fit.height};
  }
};

void BM_PressAndCheckTheRow(benchmark::State& state) {
  static Board board;
  static const bool opened = board.open();
  if (!opened) return state.SkipWithError("no window");
  const bool right = state.range(0) != 0;
  std::size_t removed = 0;
  std::size_t accepted = 0, tokens = 0;
  for (auto _ : state) {
    // A finished round starts again, so that every press lands on the board.
    if (board.lesson->comp[Ui::gonextSPR]->visible()) board.lesson->reviewLesson();
    const int asked = board.lesson->QuestionCounter;
    board.fill(right);
    const std::size_t before = board.lesson->objects().size();
    const Point at = board.drawnAt(*board.lesson->objects()[board::BoardReading::FixedObjects]);
    const double t0 = threadCpuSeconds();
    board.stage->onPointer(platform::PointerEvent{platform::PointerAction::Down, at.x, at.y});
    board.stage->onPointer(platform::PointerEvent{platform::PointerAction::Up, at.x, at.y});
    state.SetIterationTime(threadCpuSeconds() - t0);
    removed += before - board.lesson->objects().size();
    if (!board.lesson->LetterCollection) return state.SkipWithError("the press read no row");
    tokens += board.lesson->LetterCollection->size();
    accepted += board.lesson->QuestionCounter != asked || board.lesson->comp[Ui::gonextSPR]->visible();
    board.turns(2);
  }
  const double n = double(state.iterations());
  state.counters["blocks_cleared"] = double(removed) / n;
  state.counters["tokens_read"] = double(tokens) / n;
  state.counters["accepted"] = double(accepted) / n;
}
BENCHMARK(BM_PressAndCheckTheRow)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
