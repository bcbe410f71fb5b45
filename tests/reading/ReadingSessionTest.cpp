// Reading a page aloud: the syllables play in order, each lit while its
// recording sounds; play, pause, a pressed word, the word before and after,
// the slower pace; and timed reading's words a minute and slow words.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "reading/PageText.h"
#include "reading/ReadingSession.h"
#include "reading/TimedReading.h"
#include "speech/CodePoints.h"
#include "speech/SoundsManager.h"

using lumeno::PageText;
using lumeno::ReadingSession;
using lumeno::SoundsManager;
using lumeno::TimedReading;
using lumeno::platform::Sound;
using lumeno::platform::testing::TestPlatform;
using lumeno::testing::utf8;

namespace {

using Lit = ReadingSession::Lit;
const std::string S = "sounds/ABSounds2/S/";

// ba-ra (two syllables), "hello" (not read), shalom (three), kol (two).
const std::string Text = utf8("05D1 05BC 05B8 05E8 05B8 05D0") + " hello " +
                         utf8("05E9 05C1 05B8 05DC 05D5 05B9 05DD 000A 05DB 05BC 05B8 05DC");

class ReadingSessionTest : public ::testing::Test {
 protected:
  ReadingSessionTest() {
    platform.sound.manualLoads = true;
    session.setText(&page);
    session.onChange = [this] { ++changes; };
  }

  // Plays the pending recording to its end: what was lit while it sounded.
  struct Heard {
    std::string path;
    std::optional<Lit> lit;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> playToTheEnd() {
    std::vector<Heard> heard;
    for (int guard = 0; guard < 1000 && speech.is_Playing; ++guard) {
      auto& sound = *platform.sound.loads.back();
      if (sound.state() == Sound::State::Loading) {
        sound.completeLoad();
        heard.push_back({sound.path, session.lit()});
      } else {
        platform.sound.channels.back()->finish();
      }
    }
    session.tick();
    return heard;
  }

  TestPlatform platform;
  std::string dialect = "S";
  SoundsManager speech{platform.sound, dialect};
  PageText page{Text, "S"};
  ReadingSession session{speech, dialect};
  int changes = 0;
};

TEST_F(ReadingSessionTest, PlayLightsEachSyllableWhileItsRecordingSounds) {
  session.play(0);
  const std::vector<Heard> expected = {
      {S + "02-bet-ah.mp3", Lit{0, 0}},    {S + "21-reish-ah.mp3", Lit{0, 1}},
      // "hello" is passed over; the gap before shalom is its separator's.
      {S + "silence.mp3", std::nullopt},   {S + "22-shin-ah.mp3", Lit{2, 0}},
      {S + "12-lamed-oh.mp3", Lit{2, 1}},  {S + "13-mem.mp3", Lit{2, 2}},
      // After a line feed, the dialect's own pause.
      {S + "silence.mp3", std::nullopt},   {S + "20-kuf-kaf-oh.mp3", Lit{3, 0}},
      {S + "12-lamed.mp3", Lit{3, 1}},
  };
  EXPECT_EQ(playToTheEnd(), expected);
  EXPECT_FALSE(session.playing());
  EXPECT_EQ(session.lit(), std::nullopt);
  EXPECT_EQ(session.currentWord(), 3u);
  EXPECT_GT(changes, 0);
}

TEST_F(ReadingSessionTest, APressedWordReadsAloneAndUnreadableWordsDoNothing) {
  session.playWord(2);
  const auto heard = playToTheEnd();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard.front(), (Heard{S + "22-shin-ah.mp3", Lit{2, 0}}));
  EXPECT_EQ(session.currentWord(), 2u);
  const std::size_t loads = platform.sound.loads.size();
  session.playWord(1);  // "hello"
  EXPECT_EQ(platform.sound.loads.size(), loads);
  EXPECT_FALSE(session.playing());
}

TEST_F(ReadingSessionTest, PauseStopsWhereItIsAndPlayGoesOnFromThatWord) {
  session.play(0);
  platform.sound.loads.back()->completeLoad();
  platform.sound.channels.back()->finish();       // ba
  platform.sound.loads.back()->completeLoad();     // ra sounds
  session.pause();
  EXPECT_FALSE(session.playing());
  EXPECT_FALSE(speech.is_Playing);
  EXPECT_TRUE(platform.sound.channels.back()->stopped);
  EXPECT_EQ(session.lit(), std::nullopt);
  EXPECT_EQ(session.currentWord(), 0u);
  session.play();
  EXPECT_EQ(platform.sound.loads.back()->path, S + "02-bet-ah.mp3");
}

TEST_F(ReadingSessionTest, TheWordBeforeAndAfterSkipWhatCannotBeRead) {
  // At first, the word after is the first word itself.
  session.nextWord();
  EXPECT_EQ(session.currentWord(), 0u);
  playToTheEnd();
  session.nextWord();  // over "hello"
  EXPECT_EQ(session.currentWord(), 2u);
  EXPECT_EQ(platform.sound.loads.back()->path, S + "22-shin-ah.mp3");
  playToTheEnd();
  session.previousWord();
  EXPECT_EQ(session.currentWord(), 0u);
  playToTheEnd();
  session.previousWord();  // nothing before the first
  EXPECT_EQ(session.currentWord(), 0u);
  // While playing, the word after reads on from there.
  session.play(0);
  session.nextWord();
  EXPECT_TRUE(session.playing());
  EXPECT_EQ(session.currentWord(), 2u);
  EXPECT_EQ(playToTheEnd().back().path, S + "12-lamed.mp3");
}

TEST_F(ReadingSessionTest, TheSlowerPacePausesBetweenSyllablesWithTheSyllableStillLit) {
  session.setPace(ReadingSession::Pace::Slow);
  session.playWord(0);
  const std::vector<Heard> expected = {{S + "02-bet-ah.mp3", Lit{0, 0}},
                                       {S + "silence.mp3", Lit{0, 0}},
                                       {S + "silence.mp3", Lit{0, 0}},
                                       {S + "21-reish-ah.mp3", Lit{0, 1}}};
  EXPECT_EQ(playToTheEnd(), expected);
}

TEST_F(ReadingSessionTest, TheDialectNamesTheRecordings) {
  dialect = "A";
  const PageText ashkenazi(Text, dialect);
  session.setText(&ashkenazi);
  session.play(0);
  const auto heard = playToTheEnd();
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0].path, "sounds/ABSounds2/A/a_bet-kamaz.mp3");
  EXPECT_EQ(heard[2].path, "sounds/ABSounds2/A/a_silence.mp3");
}

TEST(TimedReading, WordsAMinuteAndTheWordsThatTookMuchLonger) {
  TimedReading timed;
  timed.start({0, 2, 3, 5, 6}, 100);
  EXPECT_TRUE(timed.running());
  EXPECT_EQ(timed.currentWord(), 0u);
  // A second a word, except the word at 3: four seconds.
  for (const long frame : {160L, 220L, 460L, 520L}) timed.tap(frame);
  EXPECT_EQ(timed.currentWord(), 6u);
  timed.tap(580);
  EXPECT_FALSE(timed.running());
  ASSERT_TRUE(timed.result());
  EXPECT_EQ(timed.result()->words, 5u);
  EXPECT_DOUBLE_EQ(timed.result()->seconds, 8);
  EXPECT_DOUBLE_EQ(timed.result()->wordsPerMinute, 37.5);
  EXPECT_EQ(timed.result()->slowWords, std::vector<std::size_t>{3});
}

TEST(TimedReading, StoppedEarlyOrEvenlyPaced) {
  const struct {
    const char* name;
    std::vector<long> taps;
    bool stop;
    std::size_t words;
    double perMinute;
    std::size_t slow;
  } cases[] = {
      {"stopped after two words", {30, 60}, true, 2, 120, 0},
      {"even pace: nothing is slow", {60, 120, 180, 240}, false, 4, 60, 0},
      // Twice the middle time, but less than a second more: not slow.
      {"fast readers' pauses are not slow", {15, 30, 65, 80}, false, 4, 180, 0},
      {"taps in one frame: no figure", {0, 0}, true, 2, 0, 0},
  };
  for (const auto& c : cases) {
    TimedReading timed;
    timed.start({0, 1, 2, 3}, 0);
    for (const long t : c.taps) timed.tap(t);
    if (c.stop) timed.stop();
    ASSERT_TRUE(timed.result()) << c.name;
    EXPECT_EQ(timed.result()->words, c.words) << c.name;
    EXPECT_DOUBLE_EQ(timed.result()->wordsPerMinute, c.perMinute) << c.name;
    EXPECT_EQ(timed.result()->slowWords.size(), c.slow) << c.name;
  }
  // Stopped before any word: no result.
  TimedReading none;
  none.start({0}, 0);
  none.stop();
  EXPECT_FALSE(none.result());
  EXPECT_FALSE(none.running());
}

}  // namespace
