// The 2D pass of a frame over a tree of 150 pictures and 10 text fields, as a
// busy lesson screen has: through the test renderer (the tree's own cost) and
// through the GL ES renderer in a window (run it under xvfb-run).
//   xvfb-run -a build/bench/display/display_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/Image.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TtfTextRasterizer.h"
#include "platform/testing/FakeRenderer2D.h"
#include "platform/testing/FakeServices.h"

namespace {

using namespace lumeno;

// 150 pictures of 96 x 96 in 10 containers (some scaled, some unsmoothed),
// and 10 wrapped text fields of two or three lines each.
void buildTree(Stage& stage, platform::TextRasterizer& text) {
  auto layer = std::make_shared<Container>();
  for (int g = 0; g < 10; ++g) {
    auto row = std::make_shared<Container>();
    row->setPosition(10, 10 + g * 45);
    row->setScale(g % 2 ? 0.45 : 0.4);
    for (int i = 0; i < 15; ++i) {
      auto picture = std::make_shared<platform::Picture>(96, 96);
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) picture->setPixel32(x, y, 0xFF000000u | std::uint32_t((x * 2) << 16) | std::uint32_t(y * 2) | std::uint32_t(g * 20 << 8));
      auto image = std::make_shared<Image>(picture, i % 5 == 0 ? Smoothing::Pixelated : Smoothing::Smooth);
      image->setPosition(i * 110, 0);
      row->addChild(image);
    }
    layer->addChild(row);
  }
  for (int t = 0; t < 10; ++t) {
    auto field = std::make_shared<TextField>(text);
    TextFormat f;
    f.size = 24;
    f.bold = t % 2 == 0;
    f.leading = 5;
    f.color = 0xA1C8FF;
    field->setFormat(f);
    field->setAutoSize(AutoSize::Left);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setWidth(400);
    field->setText("Find \"Chaf sofit\" among the letter blocks on the board, field " + std::to_string(t));
    field->setPosition(380, 10 + t * 46);
    layer->addChild(field);
  }
  stage.addChild(layer);
  layer->setWidth(980 * 0.997);  // stretched like a scene's layer
  layer->setHeight(600 * 0.97);
}

void BM_DrawTree_TestRenderer(benchmark::State& state) {
  platform::testing::FakeWindow window;
  window.widthValue = 1000;
  window.heightValue = 600;
  platform::testing::FakeRenderer2D renderer;
  platform::testing::FakeTextRasterizer text;
  Stage stage(window, renderer);
  buildTree(stage, text);
  stage.drawFrame();  // the first frame uploads every texture
  const long uploads = renderer.textureUploadCount();
  for (auto _ : state) {
    stage.drawFrame();
    benchmark::DoNotOptimize(renderer.calls.data());
  }
  state.counters["uploads_per_frame"] =
      double(renderer.textureUploadCount() - uploads) / double(state.iterations());
  state.counters["draws_per_frame"] = double(renderer.calls.size());
}
BENCHMARK(BM_DrawTree_TestRenderer)->Unit(benchmark::kMicrosecond);

void BM_DrawTree_GlesRenderer(benchmark::State& state) {
  std::string error;
  auto window = platform::SdlWindow::open({1000, 600, "display bench", false}, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    for (auto _ : state) {
    }
    return;
  }
  platform::GlesRenderer2D renderer;
  platform::TtfTextRasterizer text;
  {
    Stage stage(*window, renderer);
    buildTree(stage, text);
    window->beginFrame();
    stage.drawFrame();
    window->swap();
    const long uploads = renderer.textureUploadCount();
    const long draws = renderer.drawCallCount();
    for (auto _ : state) {
      window->beginFrame();
      stage.drawFrame();
      // Showing the frame is the loop's cost, not the tree's.
      state.PauseTiming();
      window->swap();
      state.ResumeTiming();
    }
    state.counters["uploads_per_frame"] =
        double(renderer.textureUploadCount() - uploads) / double(state.iterations());
    state.counters["gl_draw_calls_per_frame"] =
        double(renderer.drawCallCount() - draws) / double(state.iterations());
  }
}
BENCHMARK(BM_DrawTree_GlesRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
