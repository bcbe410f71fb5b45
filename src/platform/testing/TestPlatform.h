/*
 * Builds the fakes and bundles them into one Services value for code under test. Members are
 * constructed in declaration order, so the scheduler must stay above the fakes that take it, and
 * services must stay last.
 */
#pragma once
// Every test backend in one object, wired to one FakeScheduler.

#include "platform/Services.h"
#include "platform/testing/FakeGpu.h"
#include "platform/testing/FakeRenderer2D.h"
#include "platform/testing/FakeScheduler.h"
#include "platform/testing/FakeServices.h"
#include "platform/testing/FakeSoundSystem.h"

namespace lumeno::platform::testing {

class TestPlatform {
 public:
  TestPlatform() = default;
  // A copied sound system would still refer to the scheduler of the original.
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  FakeScheduler scheduler;
  FakeWindow window;
  FakeGpuSurface gpu{scheduler};
  FakeSoundSystem sound{scheduler};
  FakeFiles files;
  FakeImageDecoder images{scheduler};
  MemoryStorage storage;
  FakeHttpClient http;
  FakeSystemServices system;
  FakeRenderer2D renderer2D;
  FakeTextRasterizer text;

  Services services{scheduler, window, gpu, sound, files, images, storage, http, system, renderer2D, text};
};

}  // namespace lumeno::platform::testing
