// Frame cost of the heaviest lesson board and of the letter-style switch, on
// the real window and GPU backend (run it under xvfb-run for llvmpipe):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/render/render_bench
// Options of its own (before Google Benchmark's):
//   --screenshot=FILE.ppm   draw the heavy board as it shows at rest (its whole
//                           frame, then its bands in full), write it as a
//                           PPM, and stop;
//   --closeup=FILE.ppm      the same for four large blocks near the camera;
//   with either, --moving writes the picture of its whole frame, as a moving
//   view shows (one sample a pixel), and --samples=N (4 or 0; llvmpipe makes
//   2 into 4) and --rim=N (3 or 1 steps round the blocks' rims in place of
//   the app's 2, see RimStepsBlock) draw it as the app does not, to compare.
//
// Each frame is what the loop does: the scene's frame and, when its picture
// changed, the window's frame start, the view shown, the buffer swap (which
// waits for the software rasteriser). Besides
// the wall time per frame the benchmark reports the CPU time of all threads
// (llvmpipe rasterises on worker threads) as "process_cpu_ms". The frame-cost
// comparison of the configurations, each in a process of its own, is
// frame_cost_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/render/BenchBoards.h"
#include "bench/render/BenchWindow.h"
#include "bench/render/RimStepsBlock.h"
#include "platform/Log.h"
#include "render/Object3D.h"
#include "render/SceneRenderer.h"

using namespace lumeno;
using namespace lumeno::bench;
using namespace lumeno::platform;
using namespace lumeno::render;

namespace {

constexpr int WindowWidth = 1000, WindowHeight = 600;  // a 980 x 600 view

BenchWindow& stage() {
  static BenchWindow s(WindowWidth, WindowHeight);
  return s;
}

// `frame` makes one whole frame (see BenchWindow::frame).
template <class Frame>
void runFrames(benchmark::State& state, Frame frame) {
  for (int i = 0; i < 10; ++i) frame();  // warm up
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) frame();
  const double cpu = processCpuSeconds() - cpu0;
  state.counters["process_cpu_ms"] =
      benchmark::Counter(cpu * 1000 / double(state.iterations()), benchmark::Counter::kDefaults);
}

// The reference frame: the 4x multisampled view cleared to black and presented.
void BM_ClearAndPresentFrame(benchmark::State& state) {
  if (!stage().window) return state.SkipWithError("no window");
  auto gpu = stage().requestContext();
  if (!gpu) return state.SkipWithError("no context");
  stage().surface->setPosition(0, 0);
  gpu->configureBackBuffer(980, 600, 4, true);
  runFrames(state, [&] {
    stage().frame([&] {
      gpu->clear(0, 0, 0, 1, 1, 0);
      gpu->present();
      gpu->showPicture();
    });
  });
  gpu->dispose();
}

// The heavy board drawn whole on every frame (the camera moves a hair each
// time); with MovingBlock one block moves, as while dragging, and only the
// part of the view round it is drawn; with Idle nothing moves, nothing is
// drawn, and the window is not drawn either.
enum class Board { Whole, MovingBlock, Idle };

void heavyBoardFrames(benchmark::State& state, Board board) {
  if (!stage().window) return state.SkipWithError("no window");
  SceneRenderer renderer(*stage().surface, *stage().window);
  renderer.onContextReady = [&] { buildHeavyBoard(renderer, 256); };
  stage().start(renderer);
  Object3D& moving = *renderer.objects[75];
  long n = 0;
  runFrames(state, [&] {
    stage().frame(renderer, [&] {
      ++n;
      if (board == Board::Whole) renderer.camera->moveLeft(n % 2 ? 1e-6 : -1e-6);
      if (board == Board::MovingBlock) moving.modelToWorld[3].x += (n / 30) % 2 ? 0.01 : -0.01;
      renderer.onEnterFrame();
    });
  });
  renderer.clearListeners();
}

void BM_HeavyBoardFrame(benchmark::State& state) { heavyBoardFrames(state, Board::Whole); }
void BM_HeavyBoardMovingBlockFrame(benchmark::State& state) { heavyBoardFrames(state, Board::MovingBlock); }
void BM_HeavyBoardIdleFrame(benchmark::State& state) { heavyBoardFrames(state, Board::Idle); }

// The letter-style switch: 46 blocks each get a new texture of their
// picture's size, uploaded. The pictures are ready beforehand, as the
// registry holds them. Arg: the pictures' side in pixels. With
// AfterSwitch::Draw, each switch is followed by the frame that first draws
// with the new textures.
enum class AfterSwitch { Nothing, Draw };

void retextureBlocks(benchmark::State& state, AfterSwitch after) {
  if (!stage().window) return state.SkipWithError("no window");
  const int size = int(state.range(0));
  std::vector<Picture> script;
  for (int i = 0; i < SwitchBlocks; ++i) script.push_back(letterPicture(size, i, true));
  SceneRenderer renderer(*stage().surface, *stage().window);
  renderer.onContextReady = [&] { buildHeavyBoard(renderer, size); };
  stage().start(renderer);
  if (after == AfterSwitch::Draw)
    for (int i = 0; i < 5; ++i) stage().frame(renderer, [&] { renderer.onEnterFrame(); });
  for (auto _ : state) {
    for (int i = 0; i < SwitchBlocks; ++i) renderer.objects[std::size_t(i + 1)]->replaceTexture(*renderer.context3D(), script[std::size_t(i)]);
    if (after == AfterSwitch::Draw) stage().frame(renderer, [&] { renderer.onEnterFrame(); });
    state.PauseTiming();
    // The replaced textures stay until the context goes; start afresh now and
    // then so that the run does not pile up hundreds of them.
    if (renderer.context3D()->liveResourceCount() > 2000) {
      renderer.clearListeners();
      stage().start(renderer);
    }
    state.ResumeTiming();
  }
  renderer.clearListeners();
}

void BM_RetextureBlocks(benchmark::State& state) { retextureBlocks(state, AfterSwitch::Nothing); }
void BM_RetextureBlocksAndDraw(benchmark::State& state) { retextureBlocks(state, AfterSwitch::Draw); }

// A context that does nothing: what the renderer's own frame code costs
// (matrix products, constants, calls), apart from any driver.
class NullGpuContext : public GpuContext {
 public:
  void enableErrorChecking(bool) override {}
  void setCulling(CullMode) override {}
  void setBlendFactors(BlendFactor, BlendFactor) override {}
  void setDepthTest(DepthTest) override {}
  void setSampling(Sampling) override {}
  void configureBackBuffer(int, int, int, bool) override {}
  int backBufferWidth() const override { return 980; }
  int backBufferHeight() const override { return 600; }
  GpuHandle createVertexBuffer(int, int) override { return ++handles_; }
  void uploadVertexBuffer(GpuHandle, std::span<const float>) override {}
  GpuHandle createIndexBuffer(int) override { return ++handles_; }
  void uploadIndexBuffer(GpuHandle, std::span<const std::uint16_t>) override {}
  GpuHandle createTexture(int, int) override { return ++handles_; }
  void uploadTexture(GpuHandle, const Picture&) override {}
  GpuHandle createProgram(std::string_view, std::string_view) override { return ++handles_; }
  void setProgram(GpuHandle) override {}
  void setVertexConstants(int, std::span<const float> values) override { benchmark::DoNotOptimize(values.data()); }
  void setFragmentConstants(int, std::span<const float> values) override { benchmark::DoNotOptimize(values.data()); }
  void setVertexStream(int, GpuHandle, int) override {}
  void setTexture(int, GpuHandle) override {}
  void clear(float, float, float, float, float, std::uint32_t) override {}
  void drawTriangles(GpuHandle) override {}
  void present() override {}
  bool keepsPicture() const override { return keepsPictures; }
  bool showPicture() override { return keepsPictures; }
  bool beginPartialFrame(int, int, int, int) override { return false; }
  std::uint64_t uploadCount() const override { return 0; }
  void dispose() override {}
  bool isDisposed() const override { return false; }
  int liveResourceCount() const override { return int(handles_); }

  bool keepsPictures = false;

 private:
  GpuHandle handles_ = 0;
};

class NullGpuSurface : public GpuSurface {
 public:
  explicit NullGpuSurface(bool keepsPictures) : keepsPictures_(keepsPictures) {}
  void setPosition(double, double) override {}
  double x() const override { return 0; }
  double y() const override { return 0; }
  void requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                      std::function<void(const GpuError&)>) override {
    auto context = std::make_shared<NullGpuContext>();
    context->keepsPictures = keepsPictures_;
    made_.push_back(context);
    onCreated(std::move(context));
  }
  void cancelRequest() override {}
  int liveResourceCount() const override {
    int count = 0;
    for (const auto& made : made_)
      if (const auto context = made.lock()) count += context->liveResourceCount();
    return count;
  }

 private:
  bool keepsPictures_;
  std::vector<std::weak_ptr<NullGpuContext>> made_;
};

// Arg 0: every frame drawn (the context keeps no picture, so the frame is
// compared and then drawn); arg 1: every frame compared and kept.
void BM_HeavyBoardFrameRendererOnly(benchmark::State& state) {
  if (!stage().window) return state.SkipWithError("no window");
  NullGpuSurface surface(state.range(0) == 1);
  SceneRenderer renderer(surface, *stage().window);
  renderer.onContextReady = [&] { buildHeavyBoard(renderer, 8); };
  renderer.show();
  for (auto _ : state) renderer.onEnterFrame();
  renderer.clearListeners();
}

BENCHMARK(BM_HeavyBoardFrameRendererOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearAndPresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeavyBoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeavyBoardMovingBlockFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeavyBoardIdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetextureBlocks)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetextureBlocksAndDraw)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

// Draws one frame of a scene and writes the window as a binary PPM.
int writeScreenshot(const char* path, bool closeUp, int samples, int rimSteps, bool moving) {
  BenchWindow& s = stage();
  if (!s.window) return 1;
  SceneRenderer renderer(*s.surface, *s.window);
  const BlockMaker blocks = blockMakerFor(rimSteps);
  renderer.onContextReady = [&] {
    if (closeUp)
      buildCloseUp(renderer, blocks);
    else
      buildHeavyBoard(renderer, 256, blocks);
    if (samples != 4) renderer.context3D()->configureBackBuffer(renderer.stageW, renderer.stageH, samples, true);
  };
  s.start(renderer);
  for (int i = 0; i < (moving ? 1 : SceneRenderer::FramesToRest); ++i) renderer.onEnterFrame();
  s.window->beginFrame();
  renderer.showInWindow();
  const Picture shot = s.surface->readWindowPixels();
  s.window->swap();
  renderer.clearListeners();
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", shot.width(), shot.height());
  for (std::size_t i = 0; i < shot.rgba().size(); i += 4) std::fwrite(&shot.rgba()[i], 1, 3, f);
  std::fclose(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::setLogSink([](std::string_view line) { std::fprintf(stderr, "log: %.*s\n", int(line.size()), line.data()); });
  int samples = 4, rimSteps = render::ChamferBox::RimSteps;
  const char* shot = nullptr;
  bool closeUp = false, moving = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
      shot = argv[i] + 13;
    } else if (std::strncmp(argv[i], "--closeup=", 10) == 0) {
      shot = argv[i] + 10;
      closeUp = true;
    } else if (std::strncmp(argv[i], "--samples=", 10) == 0) {
      samples = std::atoi(argv[i] + 10);
    } else if (std::strncmp(argv[i], "--rim=", 6) == 0) {
      rimSteps = std::atoi(argv[i] + 6);
    } else if (std::strcmp(argv[i], "--moving") == 0) {
      moving = true;
    }
  if (shot) return writeScreenshot(shot, closeUp, samples, rimSteps, moving);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
