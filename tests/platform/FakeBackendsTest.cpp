// The test backends are what every logic test stands on, so their turn and
// timer rules are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"

using namespace lumeno::platform;
using namespace lumeno::platform::testing;

TEST(FakeScheduler, PostedTasksRunOnALaterTurnInOrder) {
  FakeScheduler s;
  std::vector<int> ran;
  s.post([&] {
    // A task posted from inside a running task waits for the next turn. That is why the first turn
    // reports 2 tasks and not 3.
    ran.push_back(1);
    s.post([&] { ran.push_back(3); });
  });
  s.post([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(s.runTurn(), 2);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  s.runTurn();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(FakeScheduler, TimersFireInTimeOrderAndCancelledOnesNever) {
  FakeScheduler s;
  std::vector<std::string> fired;
  s.startTimer(5, [&] { fired.push_back("five"); });
  auto cancelled = s.startTimer(1, [&] { fired.push_back("one"); });
  s.startTimer(2, [&] { fired.push_back("two"); });
  s.cancelTimer(cancelled);
  // At 4.9 only the timer of 2 is due. The further 0.1 brings the time to 5, which shows that a
  // timer fires when its time is just reached.
  s.advance(4.9);
  EXPECT_EQ(fired, (std::vector<std::string>{"two"}));
  s.advance(0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"two", "five"}));
}

TEST(FakeSoundSystem, KnownFilesLoadNextTurnOthersFail) {
  TestPlatform p;
  p.sound.files["sounds/a.mp3"] = 2.0;
  auto good = p.sound.load("sounds/a.mp3");
  auto bad = p.sound.load("sounds/missing.mp3");
  bool loaded = false;
  std::string error;
  // The callbacks can still be set after load() because the outcome is reported on the next turn,
  // never from within the call.
  good->onLoaded = [&] { loaded = true; };
  bad->onLoadError = [&](const std::string& e) { error = e; };
  EXPECT_FALSE(loaded);
  p.scheduler.runTurn();
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(error.empty());
  EXPECT_DOUBLE_EQ(good->lengthSeconds(), 2.0);
}

TEST(FakeSoundSystem, StoppedChannelReportsNoEnd) {
  TestPlatform p;
  p.sound.files["x.mp3"] = 1.0;
  auto sound = p.sound.load("x.mp3");
  p.scheduler.runTurn();
  auto channel = sound->play(0, 2);
  ASSERT_NE(channel, nullptr);
  int ends = 0;
  channel->onEnded = [&] { ++ends; };
  channel->stop();
  // Finishing the channel from the test's side after stop() must not reach onEnded, or stopped
  // sounds would set off what follows a played one.
  p.sound.channels.at(0)->finish();
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(p.sound.channels.at(0)->loops, 2);
}

TEST(FakeGpuSurface, ContextArrivesOnALaterTurnAndDisposeFreesAll) {
  TestPlatform p;
  std::shared_ptr<GpuContext> ctx;
  p.gpu.requestContext([&](std::shared_ptr<GpuContext> c) { ctx = c; }, nullptr);
  EXPECT_EQ(ctx, nullptr);
  p.scheduler.runTurn();
  ASSERT_NE(ctx, nullptr);
  ctx->createTexture(2, 2);
  ctx->createVertexBuffer(4, 3);
  EXPECT_EQ(ctx->liveResourceCount(), 2);
  ctx->dispose();
  EXPECT_EQ(ctx->liveResourceCount(), 0);
  // A disposed context hands out 0 instead of a texture and creates nothing.
  EXPECT_EQ(ctx->createTexture(2, 2), 0u);
}

TEST(FakeGpuSurface, CancelledRequestReportsNothing) {
  TestPlatform p;
  int calls = 0;
  // Success and failure add to the same counter, so 0 proves that neither was called.
  p.gpu.requestContext([&](std::shared_ptr<GpuContext>) { ++calls; }, [&](const GpuError&) { ++calls; });
  p.gpu.cancelRequest();
  p.scheduler.runUntilIdle();
  EXPECT_EQ(calls, 0);
}
