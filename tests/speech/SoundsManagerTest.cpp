// The sequencer against the test sound system: one recording at a time, in
// order, with the guard, appends, empty entries, failed loads, the highlight
// hook, and a clean restart when a new queue replaces one that is sounding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "speech/CodePoints.h"
#include "speech/SoundsManager.h"

using lumeno::HavaraTokens;
using lumeno::SoundsManager;
using lumeno::platform::Sound;
using lumeno::platform::testing::TestPlatform;
using lumeno::testing::utf8;

namespace {

using Paths = std::vector<std::string>;

class SequencerTest : public ::testing::Test {
 protected:
  SequencerTest() {
    platform.sound.manualLoads = true;  // the test delivers every load result
    speech.onHighlightWord = [this] { highlights.push_back(platform.sound.loads.size()); };
  }

  // Completes the pending load, then ends the recording it started, until
  // the queue has run out. Returns the paths that were played.
  Paths playToTheEnd() {
    for (int guard = 0; guard < 1000 && speech.is_Playing; ++guard) {
      auto& sound = *platform.sound.loads.back();
      if (sound.state() == Sound::State::Loading)
        sound.completeLoad();
      else
        platform.sound.channels.back()->finish();
    }
    return platform.sound.playedPaths();
  }

  std::string loadingPath() const { return platform.sound.loads.back()->path; }

  TestPlatform platform;
  std::string dialect = "S";
  SoundsManager speech{platform.sound, dialect};
  // For each HighlightWord call, how many loads had been started before it.
  std::vector<std::size_t> highlights;
};

const std::string S = "sounds/ABSounds2/S/";

TEST_F(SequencerTest, PlaysTheWorkedExampleWordByWordWithHighlights) {
  const std::string text = utf8("05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA 0020 05D1 05BC 05B8 05E8 05B8 05D0");
  speech.PlayHavara(speech.txt2havara(text), true);
  EXPECT_TRUE(speech.is_Playing);
  EXPECT_EQ(playToTheEnd(), (Paths{S + "02-bet-eh.mp3", S + "21-reish-eh.mp3", S + "22-shin-ih.mp3",
                                   S + "09-tav-tet.mp3", S + "silence.mp3", S + "02-bet-ah.mp3",
                                   S + "21-reish-ah.mp3"}));
  // Before the first word, and before the second word's first load.
  EXPECT_EQ(highlights, (std::vector<std::size_t>{0, 4}));
  for (const auto& channel : platform.sound.channels) {
    EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
    EXPECT_DOUBLE_EQ(channel->startSeconds, 0.0);
    EXPECT_EQ(channel->loops, 1);
  }
  EXPECT_FALSE(speech.is_Playing);
}

TEST_F(SequencerTest, OneRecordingAtATimeEachLoadedWhenItComesUp) {
  speech.PlaySoundList({"sounds/a.mp3", "sounds/b.mp3"});
  EXPECT_EQ(platform.sound.loadedPaths(), (Paths{"sounds/a.mp3"}));
  platform.sound.loads.back()->completeLoad();
  EXPECT_EQ(platform.sound.loadedPaths(), (Paths{"sounds/a.mp3"}));  // b waits for a's end
  platform.sound.channels.back()->finish();
  EXPECT_EQ(platform.sound.loadedPaths(), (Paths{"sounds/a.mp3", "sounds/b.mp3"}));
}

TEST_F(SequencerTest, WithoutHighlightTheHookRunsOnlyBeforeLaterWords) {
  speech.PlayHavara({"Bet-Kamaz", " ", "", "Bet-Kamaz"}, false);
  playToTheEnd();
  EXPECT_EQ(highlights, (std::vector<std::size_t>{1}));
}

TEST_F(SequencerTest, AFailedLoadAdvancesAtOnce) {
  speech.PlaySoundList({"sounds/missing.mp3", "sounds/b.mp3"});
  platform.sound.loads.back()->failLoad();
  EXPECT_EQ(loadingPath(), "sounds/b.mp3");
  EXPECT_TRUE(platform.sound.channels.empty());
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/b.mp3"}));
}

TEST_F(SequencerTest, MissingFilesArePassedOverByTheLoopToo) {
  platform.sound.manualLoads = false;  // loads finish on the scheduler's turns
  platform.sound.files["sounds/b.mp3"] = 1.0;
  speech.PlaySoundList({"sounds/missing.mp3", "sounds/b.mp3", "sounds/gone.mp3"});
  platform.scheduler.runUntilIdle();
  EXPECT_EQ(platform.sound.playedPaths(), (Paths{"sounds/b.mp3"}));
  platform.sound.channels.back()->finish();
  platform.scheduler.runUntilIdle();
  EXPECT_FALSE(speech.is_Playing);
}

TEST_F(SequencerTest, TheGuardHoldsBackNewQueuesButNotAppends) {
  speech.PlaySoundList({"sounds/drums.mp3", "sounds/question.mp3"}, true);
  EXPECT_TRUE(speech.Dont_Interrupt);
  speech.PlayHavara({"Bet-Kamaz"}, true);
  speech.PlaySoundList({"sounds/other.mp3"});
  EXPECT_EQ(speech.SoundsBuffer, (lumeno::SoundQueue{{"sounds/drums.mp3", "sounds/question.mp3"}}));
  EXPECT_TRUE(highlights.empty());
  speech.AppendToSoundList({"sounds/please.mp3"}, true);
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/drums.mp3", "sounds/question.mp3", "sounds/please.mp3"}));
  // The queue ran out: the guard is gone and a new list plays.
  EXPECT_FALSE(speech.Dont_Interrupt);
  speech.PlaySoundList({"sounds/next.mp3"});
  EXPECT_EQ(loadingPath(), "sounds/next.mp3");
}

TEST_F(SequencerTest, AppendingWithTheGuardClearReleasesIt) {
  speech.PlaySoundList({"sounds/a.mp3"}, true);
  speech.AppendToSoundList({"sounds/b.mp3"}, false);
  EXPECT_FALSE(speech.Dont_Interrupt);
  speech.PlaySoundList({"sounds/c.mp3"});
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/c.mp3"}));
}

TEST_F(SequencerTest, AppendingWhilePlayingNeverInterrupts) {
  speech.PlaySoundList({"sounds/a.mp3", "sounds/b.mp3"});
  platform.sound.loads.back()->completeLoad();
  auto first = platform.sound.channels.back();
  speech.AppendToSoundList({"sounds/c.mp3"});
  EXPECT_TRUE(first->isPlaying());
  EXPECT_EQ(platform.sound.loads.size(), 1u);
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/a.mp3", "sounds/b.mp3", "sounds/c.mp3"}));
  EXPECT_EQ(highlights, (std::vector<std::size_t>{2}));  // before c, after a and b
}

TEST_F(SequencerTest, AppendingWhenIdleStartsAtOnce) {
  speech.AppendToSoundList({"sounds/a.mp3"});
  EXPECT_TRUE(speech.is_Playing);
  EXPECT_EQ(loadingPath(), "sounds/a.mp3");
}

TEST_F(SequencerTest, EmptyEntriesArePassedOver) {
  speech.PlaySoundList({"sounds/a.mp3"});
  speech.AppendToSoundList({});
  speech.AppendToSoundList({"sounds/c.mp3"});
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/a.mp3", "sounds/c.mp3"}));
}

TEST_F(SequencerTest, ASilentFirstWordStartsWithTheSecondWordsSilence) {
  speech.PlayHavara({"Alef", " ", "", "Bet-Kamaz"}, true);
  EXPECT_EQ(loadingPath(), S + "silence.mp3");
  EXPECT_EQ(highlights, (std::vector<std::size_t>{0, 0}));
}

TEST_F(SequencerTest, NothingToPlayLeavesTheSequencerIdle) {
  speech.PlayHavara({}, true);
  EXPECT_FALSE(speech.is_Playing);
  speech.PlayHavara({"Alef"}, false);
  EXPECT_FALSE(speech.is_Playing);
  speech.PlaySoundList({}, true);
  EXPECT_FALSE(speech.is_Playing);
  EXPECT_FALSE(speech.Dont_Interrupt);  // a queue without paths runs out at once
  EXPECT_TRUE(platform.sound.loads.empty());
}

TEST_F(SequencerTest, TheDialectIsReadEachTimeATokenListIsPlayed) {
  dialect = "A";
  speech.PlayHavara({"Bet-Kamaz"}, false);
  EXPECT_EQ(loadingPath(), "sounds/ABSounds2/A/a_bet-kamaz.mp3");
  dialect = "C";
  speech.PlayHavara({"Bet-Kamaz"}, false);
  EXPECT_EQ(loadingPath(), "sounds/ABSounds2/C/c_bet-kamaz.mp3");
}

// Dialect "A" reads a tav with a dagesh as t and one without as s, so its
// reading keeps them apart ("Taf", "Saf"); "S" and "C" read both as t, under
// the one token "Saf". The text is Shabbat, then Torah (tav with dagesh).
TEST_F(SequencerTest, OnlyDialectAReadsATavWithDageshApart) {
  const std::string text = utf8("05E9 05C1 05B7 05D1 05BC 05B8 05EA 0020 05EA 05BC 05D5 05B9 05E8 05B8 05D4");
  struct Case {
    const char* dialect;
    const char* taf;  // the token of the tav with dagesh
    Paths files;
  };
  const Case cases[] = {
      {"S", "Saf-Cholam_Male",
       {S + "22-shin-ah.mp3", S + "02-bet-ah.mp3", S + "09-tav-tet.mp3", S + "silence.mp3", S + "09-tav-tet-oh.mp3",
        S + "21-reish-ah.mp3"}},
      {"A", "Taf-Cholam_Male",
       {"a_shin-patach.mp3", "a_bet-kamaz.mp3", "a_saf.mp3", "a_silence.mp3", "a_taf-cholam.mp3",
        "a_reish-kamaz.mp3"}},
      {"C", "Saf-Cholam_Male",
       {"c_shin-patach.mp3", "c_bet-kamaz.mp3", "c_saf.mp3", "c_silence.mp3", "c_saf-cholam.mp3",
        "c_reish-kamaz.mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialect);
    dialect = c.dialect;
    const HavaraTokens tokens = speech.txt2havara(text);
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[2], "Saf");
    EXPECT_EQ(tokens[5], c.taf);
    // The flags given outright are the flags used, whatever the dialect.
    EXPECT_EQ(speech.txt2havara(text, false, false)[5], "Saf-Cholam_Male");
    const std::size_t before = platform.sound.playedPaths().size();
    speech.PlayHavara(tokens, false);
    Paths played = playToTheEnd();
    played.erase(played.begin(), played.begin() + static_cast<long>(before));
    Paths expected = c.files;
    if (std::string(c.dialect) != "S")
      for (auto& f : expected) f = "sounds/ABSounds2/" + std::string(c.dialect) + "/" + f;
    EXPECT_EQ(played, expected);
  }
}

// A new queue replaces one whose recording is sounding: that recording stops,
// and an end it might still report does not advance the new queue.
TEST_F(SequencerTest, ANewQueueStopsTheSoundingRecordingAndIgnoresItsEnd) {
  speech.PlaySoundList({"sounds/a1.mp3", "sounds/a2.mp3"});
  platform.sound.loads.back()->completeLoad();
  auto old = platform.sound.channels.back();
  speech.PlaySoundList({"sounds/b1.mp3", "sounds/b2.mp3"});
  EXPECT_TRUE(old->stopped);
  EXPECT_EQ(loadingPath(), "sounds/b1.mp3");
  if (old->onEnded) old->onEnded();  // as a backend that reports the end anyway would
  EXPECT_EQ(loadingPath(), "sounds/b1.mp3");
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/a1.mp3", "sounds/b1.mp3", "sounds/b2.mp3"}));
  EXPECT_EQ(platform.sound.loadedPaths(), (Paths{"sounds/a1.mp3", "sounds/b1.mp3", "sounds/b2.mp3"}));
}

// A load of the old queue that completes after the new queue started plays
// nothing and advances nothing.
TEST_F(SequencerTest, ANewQueueIgnoresAPendingLoadOfTheOldOne) {
  speech.PlaySoundList({"sounds/a1.mp3", "sounds/a2.mp3"});
  auto oldLoad = platform.sound.loads.back();
  speech.PlayHavara({"Bet-Kamaz", "Lamed"}, false);
  auto newLoad = platform.sound.loads.back();
  oldLoad->completeLoad();
  EXPECT_TRUE(platform.sound.channels.empty());
  EXPECT_EQ(platform.sound.loads.size(), 2u);
  newLoad->completeLoad();
  EXPECT_EQ(playToTheEnd(), (Paths{S + "02-bet-ah.mp3", S + "12-lamed.mp3"}));
}

TEST_F(SequencerTest, AFailedOldLoadDoesNotAdvanceTheNewQueue) {
  speech.PlaySoundList({"sounds/a1.mp3", "sounds/a2.mp3"});
  auto oldLoad = platform.sound.loads.back();
  speech.PlaySoundList({"sounds/b1.mp3", "sounds/b2.mp3"});
  oldLoad->failLoad();
  EXPECT_EQ(loadingPath(), "sounds/b1.mp3");
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/b1.mp3", "sounds/b2.mp3"}));
}

// A scene may answer the word-highlight hook by starting a queue of its own:
// the new queue replaces the one being walked, plays from its first path, and
// the old walk stops there (run under AddressSanitizer, reading on in the old
// queue is a read of freed memory).
TEST_F(SequencerTest, AQueueStartedFromTheHighlightHookReplacesTheOneBeingWalked) {
  int calls = 0;
  speech.onHighlightWord = [&] {
    if (++calls == 2) speech.PlaySoundList({"sounds/new.mp3"});
  };
  speech.PlayHavara({"Bet-Kamaz", " ", "", "Lamed-Kamaz", " ", "", "Mem-Kamaz", " ", "", "Nun-Kamaz"}, true);
  EXPECT_EQ(playToTheEnd(), (Paths{S + "02-bet-ah.mp3", "sounds/new.mp3"}));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(speech.is_Playing);
}

TEST_F(SequencerTest, AQueueStartedFromTheFirstHighlightIsTheOneThatPlays) {
  speech.onHighlightWord = [&] { speech.PlaySoundList({"sounds/new1.mp3", "sounds/new2.mp3"}); };
  speech.PlayHavara({"Bet-Kamaz", "Lamed"}, true);
  EXPECT_EQ(platform.sound.loadedPaths(), (Paths{"sounds/new1.mp3"})) << "loaded once, not restarted";
  speech.onHighlightWord = nullptr;
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/new1.mp3", "sounds/new2.mp3"}));
}

// Stopping silences the sounding recording, forgets the queue and the guard
// and ignores what the old recording or its load reports afterwards.
TEST_F(SequencerTest, StopSilencesTheQueueAndClearsTheGuard) {
  speech.PlaySoundList({"sounds/a1.mp3", "sounds/a2.mp3"}, true);
  platform.sound.loads.back()->completeLoad();
  auto sounding = platform.sound.channels.back();
  speech.AppendToSoundList({"sounds/b.mp3"}, true);
  speech.stop();
  EXPECT_TRUE(sounding->stopped);
  EXPECT_FALSE(speech.is_Playing);
  EXPECT_FALSE(speech.Dont_Interrupt);
  EXPECT_TRUE(speech.SoundsBuffer.empty());
  if (sounding->onEnded) sounding->onEnded();
  EXPECT_EQ(platform.sound.loads.size(), 1u) << "the old queue does not go on";
  // Stopped while a load was pending: the load plays nothing.
  speech.PlaySoundList({"sounds/c.mp3"}, true);
  auto pending = platform.sound.loads.back();
  speech.stop();
  pending->completeLoad();
  EXPECT_EQ(platform.sound.channels.size(), 1u);
  // A guarded list plays again at once.
  speech.PlaySoundList({"sounds/d.mp3"}, true);
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/a1.mp3", "sounds/d.mp3"}));
}

// The end of a queue is told once, when it runs out by itself: not when a
// new queue replaces it or it is stopped, and a new queue started from the
// listener plays.
TEST_F(SequencerTest, TheEndOfAQueueIsToldOnlyWhenItRunsOut) {
  int ended = 0;
  speech.onQueueEnded = [&] { ++ended; };
  speech.PlaySoundList({"sounds/a.mp3"});
  speech.PlaySoundList({"sounds/b.mp3", "sounds/c.mp3"});  // replaces a
  platform.sound.loads.back()->completeLoad();
  EXPECT_EQ(ended, 0);
  speech.stop();
  EXPECT_EQ(ended, 0);
  speech.PlaySoundList({"sounds/d.mp3", "sounds/missing.mp3"});
  platform.sound.loads.back()->completeLoad();
  platform.sound.channels.back()->finish();
  EXPECT_EQ(ended, 0) << "the last recording has yet to load";
  platform.sound.loads.back()->failLoad("no such file");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(speech.is_Playing);
  speech.onQueueEnded = [&] {
    if (++ended == 2) speech.PlaySoundList({"sounds/e.mp3"});
  };
  speech.AppendToSoundList({"sounds/f.mp3"});
  EXPECT_EQ(playToTheEnd().back(), "sounds/e.mp3");
  EXPECT_EQ(ended, 3);
}

TEST_F(SequencerTest, DroppingPendingEntriesKeepsTheCurrentOneWhole) {
  speech.PlaySoundList({"sounds/a1.mp3", "sounds/a2.mp3"});
  speech.AppendToSoundList({"sounds/b.mp3"});
  speech.AppendToSoundList({"sounds/c.mp3"});
  platform.sound.loads.back()->completeLoad();
  EXPECT_EQ(speech.dropPending(), 2u);
  EXPECT_EQ(speech.dropPending(), 0u);
  speech.AppendToSoundList({"sounds/d.mp3"});
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/a1.mp3", "sounds/a2.mp3", "sounds/d.mp3"}));
  // Idle: nothing is pending, and nothing of the finished queue comes back.
  EXPECT_EQ(speech.dropPending(), 0u);
  speech.AppendToSoundList({"sounds/e.mp3"});
  EXPECT_EQ(speech.SoundsBuffer, (lumeno::SoundQueue{{"sounds/e.mp3"}}));
}

// On the second entry, the entries after it go and the first stays played.
TEST_F(SequencerTest, DroppingPendingEntriesCountsFromTheEntryThatPlays) {
  speech.PlaySoundList({"sounds/a.mp3"});
  speech.AppendToSoundList({"sounds/b.mp3"});
  speech.AppendToSoundList({"sounds/c.mp3"});
  platform.sound.loads.back()->completeLoad();
  platform.sound.channels.back()->finish();
  ASSERT_EQ(loadingPath(), "sounds/b.mp3");
  EXPECT_EQ(speech.dropPending(), 1u);
  EXPECT_EQ(playToTheEnd(), (Paths{"sounds/a.mp3", "sounds/b.mp3"}));
}

TEST(SoundsManager, EventsAfterDestructionReachNothing) {
  TestPlatform platform;
  platform.sound.manualLoads = true;
  std::string dialect = "S";
  auto speech = std::make_unique<SoundsManager>(platform.sound, dialect);
  speech->PlaySoundList({"sounds/a.mp3", "sounds/b.mp3"});
  platform.sound.loads.back()->completeLoad();
  auto channel = platform.sound.channels.back();
  speech->AppendToSoundList({"sounds/c.mp3"});
  speech.reset();
  channel->finish();
  EXPECT_EQ(platform.sound.loads.size(), 1u);
}

// The board reading's path through the engine: blocks to text, text to
// tokens, tokens to recordings.
TEST_F(SequencerTest, ReadsABoardRowThroughText) {
  const HavaraTokens row = {"Bet-Chirik_Chaser", "Tet"};
  speech.PlayHavara(speech.txt2havara(speech.Havara2text(row)), true);
  EXPECT_EQ(playToTheEnd(), (Paths{S + "02-bet-ih.mp3", S + "09-tav-tet.mp3"}));
}

TEST(SoundsManager, TextOperationsWorkOnUtf8) {
  TestPlatform platform;
  std::string dialect = "S";
  SoundsManager speech{platform.sound, dialect};
  EXPECT_EQ(speech.searchAndReplace(utf8("05E9 05D1 05E9"), utf8("05E9"), "x"), "x" + utf8("05D1") + "x");
  EXPECT_EQ(speech.correctExceptions(utf8("05D0 05B6 05D9 05DA")), utf8("05D0 05B6 05DA"));
  EXPECT_TRUE(speech.isHebrew(0x05D0));
  EXPECT_FALSE(speech.isNikud(0x05BC));
  EXPECT_EQ(speech.get_num("Bet-Kamaz"), 7);
  EXPECT_EQ(speech.get_vowelSound("Shvana"), 2);
  EXPECT_EQ(speech.TurnUpperCase("chaf_sofit-kamaz"), "Chaf_Sofit-Kamaz");
  EXPECT_EQ(speech.HighlightWord(), 0);
}

}  // namespace
