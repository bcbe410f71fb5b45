// Frame cost of the heaviest lesson board and of the letter-style switch, on
// the real window and GPU backend (run it under xvfb-run for llvmpipe):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/render/render_bench
// Options of its own (before Google Benchmark's):
//   --screenshot=FILE.ppm   draw one heavy frame, write it as a PPM, and stop;
//   --closeup=FILE.ppm      the same for four large blocks near the camera.
//
// Each frame is what the loop does: the window's frame start, the scene's
// frame, the buffer swap (which waits for the software rasteriser). Besides
// the wall time per frame the benchmark reports the CPU time of all threads
// (llvmpipe rasterises on worker threads) as "process_cpu_ms".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.h"
#include "platform/sdl/GlesGpuSurface.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"
#include "render/SceneRenderer.h"

using namespace lumeno;
using namespace lumeno::platform;
using namespace lumeno::render;

namespace {

constexpr int WindowWidth = 1000, WindowHeight = 600;  // a 980 x 600 view
constexpr int HeavyBlocks = 150;
constexpr int SwitchBlocks = 46;  // the combined letter and vowel list

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A stand-in for a letter picture: a light tile with a dark frame and a bar
// whose place and colour vary with `n`.
Picture letterPicture(int size, int n, bool script) {
  Picture p(size, size);
  const int bar = size / 5 + (n * 7) % (size / 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint32_t c = 0xFFF4F0E0;
      const bool frame = x < size / 16 || y < size / 16 || x >= size - size / 16 || y >= size - size / 16;
      if (frame) c = 0xFF303040;
      if (!frame && y > size / 4 && y < size * 3 / 4 && x > bar && x < bar + size / 8)
        c = script ? 0xFF8020A0 : 0xFF101010;
      if (!frame && y > size / 4 && y < size / 4 + size / 10 && x > size / 4 && x < size * 3 / 4)
        c = script ? 0xFF8020A0 : 0xFF101010;
      p.setPixel32(x, y, c);
    }
  return p;
}

Picture backdropPicture(int size) {
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int g = 60 + 120 * y / size;
      p.setPixel32(x, y, 0xFF000000u | std::uint32_t(g / 2) << 16 | std::uint32_t(g) << 8 | std::uint32_t(160));
    }
  return p;
}

// One window, loop and surface for the whole run.
struct Stage : IgnoringListener {
  Stage() {
    std::string error;
    window = SdlWindow::open({WindowWidth, WindowHeight, "Lumeno benchmark", false}, error);
    if (!window) {
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
      return;
    }
    surface = std::make_unique<GlesGpuSurface>(loop, *window);
  }
  ~Stage() override { surface.reset(); }

  // Shows `renderer` and runs the loop until its context is set up.
  void start(SceneRenderer& renderer) {
    bool ready = false;
    auto build = renderer.onContextReady;
    renderer.onContextReady = [&] {
      if (build) build();
      ready = true;
    };
    renderer.show();
    while (!ready) loop.runTurn(*window, *this, false);
    renderer.onContextReady = build;
  }
  void frame(SceneRenderer& renderer) {
    window->beginFrame();
    renderer.onEnterFrame();
    window->swap();
  }

  SdlLoop loop;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlesGpuSurface> surface;
};

Stage& stage() {
  static Stage s;
  return s;
}

// The heaviest board: the lesson backdrop and 150 blocks of size 0.7 over the
// board's drag area, textured from 46 distinct pictures as copies share them.
void buildHeavyBoard(SceneRenderer& renderer, int textureSize) {
  GpuContext& gpu = *renderer.context3D();
  const Picture bg = backdropPicture(512);
  auto backdrop = std::make_shared<Plane>(gpu, &bg, 0, 16.8, -30, 1.7, 1, 1, 6.1);
  backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, glm::radians(25.0), glm::dvec3(1, 0, 0));
  backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, std::numbers::pi, glm::dvec3(0, 1, 0));
  renderer.objects = {backdrop};
  std::vector<GpuHandle> textures;
  for (int i = 0; i < HeavyBlocks; ++i) {
    const int column = i % 15, row = i / 15;
    const double x = 5.7 - column * (12.9 / 14), y = 17.5 - row * (8.98 / 9);
    std::shared_ptr<ChamferBox> block;
    if (i < SwitchBlocks) {
      const Picture picture = letterPicture(textureSize, i, false);
      block = std::make_shared<ChamferBox>(gpu, &picture, x, y, -22, 1, 1, 1, 0.7);
      textures.push_back(block->texture);
    } else {
      block = std::make_shared<ChamferBox>(gpu, nullptr, x, y, -22, 1, 1, 1, 0.7);
      block->texture = textures[std::size_t(i % SwitchBlocks)];
    }
    block->modelToWorld = glm::rotate(block->modelToWorld, std::numbers::pi, glm::dvec3(1, 0, 0));
    block->EmbientColor = Object3D::getColorVector(66050);
    block->SelectionColor = Object3D::getColorVector(16740721);
    block->DiffuseColor = Object3D::getColorVector(6875858);
    block->UnSelectObject();
    if (i == 20) block->SelectObject();
    renderer.objects.push_back(block);
  }
}

void runFrames(benchmark::State& state, SceneRenderer& renderer) {
  Stage& s = stage();
  for (int i = 0; i < 10; ++i) s.frame(renderer);  // warm up
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) s.frame(renderer);
  const double cpu = processCpuSeconds() - cpu0;
  state.counters["process_cpu_ms"] =
      benchmark::Counter(cpu * 1000 / double(state.iterations()), benchmark::Counter::kDefaults);
}

void BM_ClearAndPresentFrame(benchmark::State& state) {
  if (!stage().window) return state.SkipWithError("no window");
  SceneRenderer renderer(*stage().surface, *stage().window, SceneRenderer::Content::ClearOnly);
  stage().start(renderer);
  runFrames(state, renderer);
  renderer.clearListeners();
}

void BM_HeavyBoardFrame(benchmark::State& state) {
  if (!stage().window) return state.SkipWithError("no window");
  SceneRenderer renderer(*stage().surface, *stage().window);
  renderer.onContextReady = [&] { buildHeavyBoard(renderer, 256); };
  stage().start(renderer);
  runFrames(state, renderer);
  renderer.clearListeners();
}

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
    for (int i = 0; i < 5; ++i) stage().frame(renderer);
  for (auto _ : state) {
    for (int i = 0; i < SwitchBlocks; ++i) renderer.objects[std::size_t(i + 1)]->replaceTexture(*renderer.context3D(), script[std::size_t(i)]);
    if (after == AfterSwitch::Draw) stage().frame(renderer);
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
  void dispose() override {}
  bool isDisposed() const override { return false; }
  int liveResourceCount() const override { return int(handles_); }

 private:
  GpuHandle handles_ = 0;
};

class NullGpuSurface : public GpuSurface {
 public:
  void setPosition(double, double) override {}
  double x() const override { return 0; }
  double y() const override { return 0; }
  void requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                      std::function<void(const GpuError&)>) override {
    auto context = std::make_shared<NullGpuContext>();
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
  std::vector<std::weak_ptr<NullGpuContext>> made_;
};

void BM_HeavyBoardFrameRendererOnly(benchmark::State& state) {
  if (!stage().window) return state.SkipWithError("no window");
  NullGpuSurface surface;
  SceneRenderer renderer(surface, *stage().window);
  renderer.onContextReady = [&] { buildHeavyBoard(renderer, 8); };
  renderer.show();
  for (auto _ : state) renderer.onEnterFrame();
  renderer.clearListeners();
}

BENCHMARK(BM_HeavyBoardFrameRendererOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearAndPresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeavyBoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetextureBlocks)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetextureBlocksAndDraw)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

// A few large blocks near the camera, to look at their rounding and light:
// plain, selected, pressed (90 %), and one turned a little to show its rim.
void buildCloseUp(SceneRenderer& renderer) {
  GpuContext& gpu = *renderer.context3D();
  const Picture bg = backdropPicture(512);
  auto backdrop = std::make_shared<Plane>(gpu, &bg, 0, 16.8, -30, 1.7, 1, 1, 6.1);
  backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, glm::radians(25.0), glm::dvec3(1, 0, 0));
  backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, std::numbers::pi, glm::dvec3(0, 1, 0));
  renderer.objects = {backdrop};
  for (int i = 0; i < 4; ++i) {
    const Picture picture = letterPicture(256, i * 5, i == 3);
    auto block = std::make_shared<ChamferBox>(gpu, &picture, -3.3 + i * 2.2, 6.5, -10);
    block->modelToWorld = glm::rotate(block->modelToWorld, std::numbers::pi, glm::dvec3(1, 0, 0));
    block->EmbientColor = Object3D::getColorVector(66050);
    block->SelectionColor = Object3D::getColorVector(16740721);
    block->DiffuseColor = Object3D::getColorVector(6875858);
    block->UnSelectObject();
    if (i == 1) block->SelectObject();
    if (i == 2) {
      for (int k = 0; k < 3; ++k) block->modelToWorld[k][k] = 0.9;
      block->modelToWorld = glm::rotate(block->modelToWorld, std::numbers::pi, glm::dvec3(1, 0, 0));
    }
    if (i == 3) block->modelToWorld = glm::rotate(block->modelToWorld, glm::radians(30.0), glm::dvec3(1, 1, 0));
    renderer.objects.push_back(block);
  }
}

// Draws one frame of a scene and writes the window as a binary PPM.
int writeScreenshot(const char* path, bool closeUp) {
  Stage& s = stage();
  if (!s.window) return 1;
  SceneRenderer renderer(*s.surface, *s.window);
  renderer.onContextReady = [&] {
    if (closeUp)
      buildCloseUp(renderer);
    else
      buildHeavyBoard(renderer, 256);
  };
  s.start(renderer);
  s.window->beginFrame();
  renderer.onEnterFrame();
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
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) return writeScreenshot(argv[i] + 13, false);
    else if (std::strncmp(argv[i], "--closeup=", 10) == 0) return writeScreenshot(argv[i] + 10, true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
