// The event loop on the real SDL stack: tasks posted from other threads, timers,
// the fixed frame rate, turn hooks, and a window that cannot be drawn.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/SdlLoopHarness.h"

using lumeno::testing::SdlLoopHarness;

#define REQUIRE_WINDOW(h) ASSERT_TRUE((h).ok()) << (h).error()

TEST(SdlLoop, TasksPostedFromAnotherThreadRunOnTheLoopInOrder) {
  SdlLoopHarness h;
  REQUIRE_WINDOW(h);
  constexpr int Count = 200;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::thread poster([&] {
    for (int i = 0; i < Count; ++i)
      h.loop.post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  ASSERT_TRUE(h.runUntil([&] { return order.size() == Count; }, 3.0));
  poster.join();
  for (int i = 0; i < Count; ++i) ASSERT_EQ(order[i], i);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SdlLoop, APostedTaskRunsOnALaterTurnNeverInsidePost) {
  SdlLoopHarness h;
  REQUIRE_WINDOW(h);
  bool ran = false;
  h.loop.post([&] { ran = true; });
  EXPECT_FALSE(ran);
  h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_TRUE(ran);
}

// The tests of time run the loop on a clock of their own, turn by turn
// without waiting, so that what is due at each moment is known exactly and a
// busy machine changes nothing.
TEST(SdlLoop, TimersFireOnTheFirstTurnAfterTheirDelayAndCancelledOnesNever) {
  double now = 0;
  SdlLoopHarness h([&] { return now; });
  REQUIRE_WINDOW(h);
  double firedAt = -1;
  bool cancelledFired = false;
  h.loop.startTimer(0.25, [&] { firedAt = now; });
  auto cancelled = h.loop.startTimer(0.1, [&] { cancelledFired = true; });
  h.loop.cancelTimer(cancelled);
  for (now = 0; now < 0.2495; now += 0.001) h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_EQ(firedAt, -1) << "fired before its delay";
  now = 0.25;
  h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_EQ(firedAt, 0.25);
  for (; now < 1.0; now += 0.01) h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_EQ(firedAt, 0.25) << "fired twice";
  EXPECT_FALSE(cancelledFired);
}

// Frames come at 60 a second of the clock however often the loop turns, one
// a turn at most; a loop that stalled resumes at that pace rather than
// drawing the frames it missed.
TEST(SdlLoop, FramesTickSixtyTimesASecondHoweverOftenTheLoopTurns) {
  for (double step : {0.0001, 0.001, 0.007, 0.016}) {
    double now = 0;
    SdlLoopHarness h([&] { return now; });
    REQUIRE_WINDOW(h);
    long turnsWithAFrame = 0;
    for (int i = 0; i * step < 1.0 - 1e-9; ++i) {
      now = i * step;
      if (h.loop.runTurn(*h.window, h.listener, false)) ++turnsWithAFrame;
    }
    // Frames are due at 0, 1/60, ... 59/60 within the first second.
    EXPECT_EQ(h.listener.frames, 60) << "turns every " << step << " s";
    EXPECT_EQ(turnsWithAFrame, h.listener.frames);

    // Two seconds with no turn at all, then half a second of turns.
    const long before = h.listener.frames;
    const double resumed = 3.0;
    for (int i = 0; i * step < 0.5 - 1e-9; ++i) {
      now = resumed + i * step;
      h.loop.runTurn(*h.window, h.listener, false);
    }
    EXPECT_EQ(h.listener.frames - before, 30) << "turns every " << step << " s, after a stall";
  }
}

// A waiting turn sleeps until the next frame, or less when a turn hook or a
// timer wants to run sooner; a removed hook no longer runs or shortens it.
TEST(SdlLoop, TurnHooksAndTimersShortenTheWaitButDrawNoMoreFrames) {
  double now = 0;
  SdlLoopHarness h([&] { return now; });
  REQUIRE_WINDOW(h);
  const double frame = 1.0 / lumeno::platform::SdlLoop::FramesPerSecond;
  h.loop.runTurn(*h.window, h.listener, false);  // the first frame, at 0
  ASSERT_EQ(h.listener.frames, 1);
  EXPECT_NEAR(h.loop.secondsToWait(), frame, 1e-9);

  int hookRuns = 0;
  auto hook = h.loop.addTurnHook([&] {
    ++hookRuns;
    return 0.002;
  });
  now = 0.004;
  h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_EQ(hookRuns, 1);
  EXPECT_NEAR(h.loop.secondsToWait(), 0.002, 1e-9);
  int turns = 1;
  for (now = 0.006; now < 1.0; now += 0.002, ++turns) h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_EQ(hookRuns, turns) << "the hook runs once in every turn";
  EXPECT_EQ(h.listener.frames, 60) << "a hook that turns the loop often draws no more frames";

  now = 1.001;
  h.loop.runTurn(*h.window, h.listener, false);  // the frame due at 1.0; the hook wants 1.003
  auto timer = h.loop.startTimer(0.001, [] {});
  EXPECT_NEAR(h.loop.secondsToWait(), 0.001, 1e-9) << "a timer due sooner than the hook shortens the wait";
  h.loop.cancelTimer(timer);

  h.loop.removeTurnHook(hook);
  const int runsAtRemoval = hookRuns;
  h.loop.runTurn(*h.window, h.listener, false);
  EXPECT_EQ(hookRuns, runsAtRemoval);
  EXPECT_GT(h.loop.secondsToWait(), 0.002) << "the removed hook still shortens the wait";
  EXPECT_LE(h.loop.secondsToWait(), frame + 1e-9);
}

namespace {

void pushWindowEvent(const lumeno::platform::SdlWindow& window, SDL_WindowEventID id, int w = 0, int h = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window.id();
  event.window.event = static_cast<Uint8>(id);
  event.window.data1 = w;
  event.window.data2 = h;
  SDL_PushEvent(&event);
}

// The red byte of the window's bottom-left pixel in the buffer being drawn.
int redAtOrigin() {
  GLubyte pixel[4] = {};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return pixel[0];
}

}  // namespace

// A window sized 0 by 0, or minimised, is not drawn: the frame tick goes on
// but the loop neither clears nor draws nor swaps, and no GL error comes of it.
class UndrawableWindow : public ::testing::TestWithParam<SDL_WindowEventID> {};

TEST_P(UndrawableWindow, DrawsNothingAndRaisesNoGlError) {
  SdlLoopHarness h;
  REQUIRE_WINDOW(h);
  std::vector<int> redSeenInDraws;
  h.listener.drawHook = [&] { redSeenInDraws.push_back(redAtOrigin()); };
  h.runFor(0.1);
  ASSERT_FALSE(redSeenInDraws.empty());
  EXPECT_EQ(redSeenInDraws.back(), 0) << "a drawn frame starts cleared to black";

  if (GetParam() == SDL_WINDOWEVENT_SIZE_CHANGED)
    pushWindowEvent(*h.window, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);
  else
    pushWindowEvent(*h.window, SDL_WINDOWEVENT_MINIMIZED);
  h.loop.runTurn(*h.window, h.listener, false);
  ASSERT_FALSE(h.window->isDrawable());

  // Paint the back buffer red; an undrawable turn must leave it alone.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  redSeenInDraws.clear();
  const long framesBefore = h.listener.frames;
  h.runFor(0.2);
  EXPECT_GE(h.listener.frames - framesBefore, 6) << "frames tick on while nothing is drawn";
  EXPECT_TRUE(redSeenInDraws.empty()) << "the loop drew an undrawable window";
  EXPECT_EQ(redAtOrigin(), 255) << "the loop cleared an undrawable window";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  if (GetParam() == SDL_WINDOWEVENT_SIZE_CHANGED)
    pushWindowEvent(*h.window, SDL_WINDOWEVENT_SIZE_CHANGED, 320, 200);
  else
    pushWindowEvent(*h.window, SDL_WINDOWEVENT_RESTORED);
  h.runFor(0.1);
  ASSERT_TRUE(h.window->isDrawable());
  ASSERT_FALSE(redSeenInDraws.empty());
  EXPECT_EQ(redSeenInDraws.back(), 0) << "drawing resumes, cleared to black";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame that changes nothing costs the window nothing: it is neither
// cleared, nor drawn, nor swapped. After a window event that may have lost
// the picture the loop owes the window a few frames drawn whole, changed or
// not, and then none again.
TEST(SdlLoop, OnlyFramesThatChangeOrAreOwedToAWindowEventAreDrawn) {
  SdlLoopHarness h;
  REQUIRE_WINDOW(h);
  h.runFor(0.1);  // the window's own first events
  h.listener.changed = false;
  std::vector<int> redSeenInDraws;
  h.listener.drawHook = [&] { redSeenInDraws.push_back(redAtOrigin()); };
  const long drawsBefore = h.listener.draws;
  h.runFor(0.1);
  EXPECT_EQ(h.listener.draws, drawsBefore) << "frames that changed nothing were drawn";
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  h.runFor(0.1);
  EXPECT_EQ(redAtOrigin(), 255) << "the loop cleared a frame that changed nothing";

  for (SDL_WindowEventID event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
    SCOPED_TRACE(int(event));
    redSeenInDraws.clear();
    const int lostBefore = h.listener.picturesLost;
    pushWindowEvent(*h.window, event, h.window->width(), h.window->height());
    h.runFor(0.2);
    ASSERT_EQ(redSeenInDraws.size(), std::size_t(lumeno::platform::SdlWindow::FramesAfterWindowEvent));
    for (int red : redSeenInDraws) EXPECT_EQ(red, 0) << "an owed frame starts cleared to black";
    EXPECT_EQ(h.listener.picturesLost - lostBefore, lumeno::platform::SdlWindow::FramesAfterWindowEvent);
  }
  h.listener.changed = true;
  const long draws = h.listener.draws;
  h.runFor(0.1);
  EXPECT_GT(h.listener.draws, draws + 3) << "frames that change are drawn";
}

// A minimised window comes back drawable whichever event tells of it: some
// systems say only that it is shown again, or uncovered.
TEST(SdlLoop, AMinimisedWindowIsDrawnAgainWhenRestoredShownOrUncovered) {
  SdlLoopHarness h;
  REQUIRE_WINDOW(h);
  h.runFor(0.1);  // the window's own first events
  for (SDL_WindowEventID back : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_SHOWN,
                                 SDL_WINDOWEVENT_EXPOSED}) {
    SCOPED_TRACE(int(back));
    pushWindowEvent(*h.window, SDL_WINDOWEVENT_MINIMIZED);
    h.loop.runTurn(*h.window, h.listener, false);
    ASSERT_FALSE(h.window->isDrawable());
    pushWindowEvent(*h.window, back);
    h.loop.runTurn(*h.window, h.listener, false);
    EXPECT_TRUE(h.window->isDrawable());
  }
}

INSTANTIATE_TEST_SUITE_P(SizedToNothingOrMinimised, UndrawableWindow,
                         ::testing::Values(SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MINIMIZED),
                         [](const auto& info) {
                           return info.param == SDL_WINDOWEVENT_SIZE_CHANGED ? std::string("SizedZero")
                                                                              : std::string("Minimised");
                         });
