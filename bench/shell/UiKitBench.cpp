// The cost of the UI kit: building a kit (its pictures are decoded when first
// drawn), decoding every one of its pictures with SDL_image while no other
// kit holds them, and the decoded size of all its pictures.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/sdl/SdlImageDecoder.h"
#include "platform/testing/TestPlatform.h"
#include "ui/LazyImage.h"
#include "ui/UserInterface.h"

namespace {

using lumeno::UserInterface;
using lumeno::platform::testing::TestPlatform;

struct RealDecoding {
  TestPlatform p;
  lumeno::platform::SdlImageDecoder decoder{p.scheduler};
  lumeno::platform::Services services{p.scheduler, p.window,  p.gpu,    p.sound,      p.files, decoder,
                                      p.storage,   p.http,    p.system, p.renderer2D, p.text};
};

void BM_UserInterfaceFirstKit(benchmark::State& state) {
  RealDecoding real;
  for (auto _ : state) {
    auto kit = std::make_unique<UserInterface>(real.services);
    benchmark::DoNotOptimize(kit.get());
  }
}
BENCHMARK(BM_UserInterfaceFirstKit)->Unit(benchmark::kMicrosecond);

void decodeAll(UserInterface& kit) {
  for (const auto& info : UserInterface::controlTable()) {
    auto control = std::dynamic_pointer_cast<lumeno::Container>(kit.getControl(info.name));
    std::dynamic_pointer_cast<lumeno::LazyImage>(control->childAt(0))->decodeNow();
  }
}

void BM_UserInterfaceDecodeEveryPicture(benchmark::State& state) {
  RealDecoding real;
  for (auto _ : state) {
    auto kit = std::make_unique<UserInterface>(real.services);
    decodeAll(*kit);
    benchmark::DoNotOptimize(kit.get());
  }
}
BENCHMARK(BM_UserInterfaceDecodeEveryPicture)->Unit(benchmark::kMillisecond);

// The decoded size of the kit's pictures, reported as a counter.
void BM_UserInterfacePictureBytes(benchmark::State& state) {
  RealDecoding real;
  UserInterface kit(real.services);
  decodeAll(kit);
  double bytes = 0;
  for (const auto& info : UserInterface::controlTable()) {
    auto control = std::dynamic_pointer_cast<lumeno::Container>(kit.getControl(info.name));
    auto image = std::dynamic_pointer_cast<lumeno::Image>(control->childAt(0));
    if (image->picture()) bytes += double(image->picture()->rgba().size());
  }
  for (auto _ : state) benchmark::DoNotOptimize(bytes);
  state.counters["decodedMB"] = bytes / 1e6;
}
BENCHMARK(BM_UserInterfacePictureBytes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
