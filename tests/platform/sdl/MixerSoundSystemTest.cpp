// Sound on the real mixer: with SDL's dummy audio driver (a device that plays
// in real time to nowhere) and with no device at all (silent playback that
// still lasts as long as the recording). The fixture is a 0.4 s tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/MixerSoundSystem.h"
#include "support/SdlLoopHarness.h"

using lumeno::platform::MixerSoundSystem;
using lumeno::platform::Sound;
using lumeno::platform::SoundChannel;
using lumeno::testing::SdlLoopHarness;
using lumeno::testing::steadySeconds;

namespace {

constexpr double ToneSeconds = 0.4;  // as the build makes it
const std::string Fixtures = LUMENO_TEST_FIXTURES;

enum class Output { DummyDevice, NoDevice };

class MixerPlayback : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ok()) << h.error();
    MixerSoundSystem::Options options;
    options.installFolder = Fixtures;
    options.openDevice = GetParam() == Output::DummyDevice;
    sound = std::make_unique<MixerSoundSystem>(h.loop, options);
    ASSERT_EQ(sound->hasDevice(), GetParam() == Output::DummyDevice);
  }

  // Loads `path` and runs the loop until it has loaded (or failed).
  std::shared_ptr<Sound> loadNow(const std::string& path) {
    auto s = sound->load(path);
    bool done = false;
    s->onLoaded = [&] { done = true; };
    s->onLoadError = [&](const std::string&) { done = true; };
    EXPECT_TRUE(h.runUntil([&] { return done; }, 3.0));
    s->onLoaded = nullptr;
    s->onLoadError = nullptr;
    return s;
  }

  SdlLoopHarness h;
  std::unique_ptr<MixerSoundSystem> sound;
};

TEST_P(MixerPlayback, LoadCompletesOnALaterTurnWithTheRecordingsLength) {
  auto s = sound->load("tone.mp3");
  int loaded = 0;
  s->onLoaded = [&] { ++loaded; };
  s->onLoadError = [&](const std::string& e) { ADD_FAILURE() << e; };
  EXPECT_EQ(s->state(), Sound::State::Loading);
  EXPECT_EQ(s->lengthSeconds(), 0);
  EXPECT_EQ(s->play(), nullptr) << "a sound that is still loading cannot play";
  ASSERT_TRUE(h.runUntil([&] { return loaded > 0; }, 3.0));
  h.runFor(0.05);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(s->state(), Sound::State::Ready);
  EXPECT_NEAR(s->lengthSeconds(), ToneSeconds, 0.03);
}

// Several channels sound at once, each ending after its own (length - start)
// times loops; every loop starts again from the start position.
TEST_P(MixerPlayback, ConcurrentChannelsEachEndAfterTheirOwnPlayingTime) {
  auto s = loadNow("tone.mp3");
  ASSERT_EQ(s->state(), Sound::State::Ready);
  struct Case {
    double start;
    int loops;
    double expectedSeconds;
  };
  const std::vector<Case> cases = {
      {0.0, 1, 0.4},  // once
      {0.0, 2, 0.8},  // loop count 2 plays it twice
      {0.0, 0, 0.4},  // below 1 counts as 1
      {0.2, 1, 0.2},  // from the middle
      {0.3, 2, 0.2},  // twice from 0.3 s: 0.1 s each
      {1.0, 3, 0.0},  // past the end: nothing to play
  };
  std::vector<std::shared_ptr<SoundChannel>> channels;
  std::vector<std::optional<double>> endedAfter(cases.size());
  std::vector<int> ends(cases.size(), 0);
  const double start = steadySeconds();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto c = s->play(cases[i].start, cases[i].loops);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isPlaying());
    c->onEnded = [&, i] {
      ++ends[i];
      endedAfter[i] = steadySeconds() - start;
    };
    channels.push_back(c);
  }
  for (auto& e : endedAfter) EXPECT_FALSE(e) << "no channel ends inside play()";
  ASSERT_TRUE(h.runUntil([&] { return std::all_of(endedAfter.begin(), endedAfter.end(), [](auto& e) { return e.has_value(); }); }, 4.0));
  h.runFor(0.1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("start " + std::to_string(cases[i].start) + ", loops " + std::to_string(cases[i].loops));
    EXPECT_EQ(ends[i], 1);
    EXPECT_FALSE(channels[i]->isPlaying());
    EXPECT_GE(*endedAfter[i], cases[i].expectedSeconds - 0.05);
    EXPECT_LE(*endedAfter[i], cases[i].expectedSeconds + 0.3);
  }
  // Twice the loops take about twice as long.
  const double ratio = *endedAfter[1] / *endedAfter[0];
  EXPECT_GT(ratio, 1.6);
  EXPECT_LT(ratio, 2.4);
}

TEST_P(MixerPlayback, StopEndsPlaybackWithoutReportingAnEnd) {
  auto s = loadNow("tone.mp3");
  ASSERT_EQ(s->state(), Sound::State::Ready);
  auto stopped = s->play();
  ASSERT_NE(stopped, nullptr);
  bool stoppedEnded = false;
  stopped->onEnded = [&] { stoppedEnded = true; };
  h.runFor(0.1);
  stopped->stop();
  EXPECT_FALSE(stopped->isPlaying());

  // The next playback may take the mixer channel the stopped one had; the
  // report of that halt must not end it early.
  const double start = steadySeconds();
  auto next = s->play();
  double nextEndedAfter = -1;
  next->onEnded = [&] { nextEndedAfter = steadySeconds() - start; };
  ASSERT_TRUE(h.runUntil([&] { return nextEndedAfter >= 0; }, 3.0));
  EXPECT_GE(nextEndedAfter, ToneSeconds - 0.05);
  h.runFor(0.05);  // by now the stopped channel is past its natural end too
  EXPECT_FALSE(stoppedEnded);
  stopped->stop();  // a second stop changes nothing
  EXPECT_FALSE(stoppedEnded);
}

// Far more playbacks at once than the mixer has channels at first: each gets
// a channel of its own and each ends exactly once.
TEST_P(MixerPlayback, ManyChannelsSoundAtOnce) {
  auto s = loadNow("tone.mp3");
  ASSERT_EQ(s->state(), Sound::State::Ready);
  constexpr int Count = 40;
  std::vector<int> ends(Count, 0);
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < Count; ++i) {
    auto c = s->play(0.3);  // 0.1 s each
    ASSERT_NE(c, nullptr);
    c->onEnded = [&, i] { ++ends[i]; };
    channels.push_back(c);
  }
  for (auto& c : channels) EXPECT_TRUE(c->isPlaying());
  ASSERT_TRUE(h.runUntil([&] { return std::count(ends.begin(), ends.end(), 1) == Count; }, 3.0));
  h.runFor(0.05);
  EXPECT_EQ(ends, std::vector<int>(Count, 1));
}

// "The backend keeps a playing channel alive": dropping every reference does
// not cut it short, and its end is still reported.
TEST_P(MixerPlayback, ADroppedChannelPlaysToItsEnd) {
  auto s = loadNow("tone.mp3");
  ASSERT_EQ(s->state(), Sound::State::Ready);
  bool ended = false;
  {
    auto c = s->play();
    ASSERT_NE(c, nullptr);
    c->onEnded = [&] { ended = true; };
  }
  s.reset();
  EXPECT_TRUE(h.runUntil([&] { return ended; }, 2.0));
}

TEST_P(MixerPlayback, VolumeIsClampedToZeroToOne) {
  auto s = loadNow("tone.mp3");
  ASSERT_EQ(s->state(), Sound::State::Ready);
  auto c = s->play();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->volume(), 1.0);
  const std::vector<std::pair<double, double>> cases = {{0.25, 0.25}, {1.5, 1.0}, {-0.5, 0.0}, {0.0, 0.0}};
  for (auto [given, kept] : cases) {
    c->setVolume(given);
    EXPECT_EQ(c->volume(), kept) << "given " << given;
  }
  c->stop();
}

// Bad files fail on a later turn, never at once, and never as a crash.
TEST_P(MixerPlayback, AMissingOrUndecodableFileReportsAnErrorOnALaterTurn) {
  for (const std::string path : {"missing.mp3", "rgba.png", "sounds/none/at/all.mp3"}) {
    SCOPED_TRACE(path);
    auto s = sound->load(path);
    std::string error;
    bool loaded = false;
    s->onLoaded = [&] { loaded = true; };
    s->onLoadError = [&](const std::string& e) { error = e.empty() ? "(empty)" : e; };
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(h.runUntil([&] { return !error.empty(); }, 3.0));
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(path), std::string::npos) << "the error names the file: " << error;
    EXPECT_EQ(s->state(), Sound::State::Failed);
    EXPECT_EQ(s->play(), nullptr);
  }
}

// The log names a recording that cannot be loaded once, however often it is
// asked for, and a folder that is missing altogether once for all its files.
TEST_P(MixerPlayback, FailedLoadsAreLoggedOncePerPathAndOncePerMissingFolder) {
  std::vector<std::string> log;
  lumeno::platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  for (const std::string path : {"missing.mp3", "rgba.png", "missing.mp3", "rgba.png", "sounds/a.mp3",
                                 "sounds/ABSounds2/S/b.mp3", "sounds/c.mp3"})
    loadNow(path);
  lumeno::platform::setLogSink({});
  ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
  EXPECT_NE(log[0].find("recording missing.mp3"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("recording rgba.png"), std::string::npos) << log[1];
  EXPECT_NE(log[2].find("the folder sounds/ is missing"), std::string::npos) << log[2];
}

TEST_P(MixerPlayback, ASoundDroppedWhileLoadingReportsNothing) {
  bool reported = false;
  {
    auto s = sound->load("tone.mp3");
    s->onLoaded = [&] { reported = true; };
    s->onLoadError = [&](const std::string&) { reported = true; };
  }
  h.runFor(0.2);
  EXPECT_FALSE(reported);
}

TEST_P(MixerPlayback, AnAbsolutePathIsTakenAsItIs) {
  auto s = loadNow(Fixtures + "tone.mp3");
  EXPECT_EQ(s->state(), Sound::State::Ready);
}

INSTANTIATE_TEST_SUITE_P(Outputs, MixerPlayback, ::testing::Values(Output::DummyDevice, Output::NoDevice),
                         [](const auto& info) {
                           return info.param == Output::DummyDevice ? std::string("DummyDevice")
                                                                    : std::string("NoDevice");
                         });

// When the audio driver cannot start at all, the system falls back to silent
// playback by itself.
TEST(MixerSoundFallback, AnAudioDriverThatCannotStartGivesSilentPlaybackOfTheRightLength) {
  SdlLoopHarness h;
  ASSERT_TRUE(h.ok()) << h.error();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MixerSoundSystem::Options options;
  options.installFolder = Fixtures;
  MixerSoundSystem sound(h.loop, options);
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(sound.hasDevice());

  auto s = sound.load("tone.mp3");
  bool loaded = false;
  s->onLoaded = [&] { loaded = true; };
  ASSERT_TRUE(h.runUntil([&] { return loaded; }, 3.0));
  const double start = steadySeconds();
  double endedAfter = -1;
  auto c = s->play(0, 2);
  ASSERT_NE(c, nullptr);
  c->onEnded = [&] { endedAfter = steadySeconds() - start; };
  ASSERT_TRUE(h.runUntil([&] { return endedAfter >= 0; }, 3.0));
  EXPECT_GE(endedAfter, 2 * ToneSeconds - 0.05);
  EXPECT_LE(endedAfter, 2 * ToneSeconds + 0.3);
}

}  // namespace
