// One learner's progress record in its file: what each kind of file gives at
// load, that nothing is written over a file that was not understood, that a
// failed save loses nothing, and the figures the record works out from what
// the lessons report (times from the test clock).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/LearnerProgress.h"
#include "platform/Log.h"
#include "platform/testing/FakeServices.h"

namespace lumeno {
namespace {

using platform::testing::FakeSystemServices;
using platform::testing::MemoryStorage;
// The name under which the tests put text into the storage and look for it afterwards; a file set
// aside gets this name with .damaged added.
constexpr const char* File = "progress.txt";

// Googletest builds a new fixture for each test, so storage, clock and log start out fresh. Tests
// that loop over several cases share one fixture and clear what they need themselves.
class LearnerProgressTest : public ::testing::Test {
 protected:
  // The sink holds a pointer to this fixture, so TearDown has to take it away again; a line logged
  // later would otherwise be added to a vector that is gone.
  void SetUp() override {
    platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override { platform::setLogSink({}); }

  // The record as the file holds it now.
  ProgressRecord onFile() {
    // at() throws when there is no such file, so calling onFile() also checks that something was
    // written. If the text cannot be parsed, the expectation fails and an empty record is
    // returned, which keeps the callers from reading an empty optional.
    const auto parsed = ProgressRecord::parse(storage.files.at(File));
    EXPECT_EQ(parsed.outcome, ProgressParse::Outcome::Read) << parsed.why;
    return parsed.record.value_or(ProgressRecord{});
  }
  // The clock moves on by `seconds`.
  void wait(double seconds) { clock.steadyNow += seconds; }

  // Stands in for the disk: the tests set and read files directly, watch writes to see whether a
  // save took place, and set failWrites with failReason to make saving fail.
  MemoryStorage storage;
  // Two separate clocks: steadyNow is for measuring how long something took, dateTimeNow is the
  // text kept as the time of a visit or a run.
  FakeSystemServices clock;
  std::vector<std::string> log;
};

TEST_F(LearnerProgressTest, AMissingFileStartsAFreshRecordAndWritesNothing) {
  LearnerProgress p(storage, clock, File);
  EXPECT_EQ(p.load(), LearnerProgress::Loaded::Fresh);
  EXPECT_TRUE(p.record().empty());
  EXPECT_EQ(storage.writes, 0);
  EXPECT_TRUE(log.empty());
}

// The text comes from format(), so this holds only while format() and the loading agree on every
// figure set here. Reading alone must not write the file back.
TEST_F(LearnerProgressTest, AFileIsReadWhole) {
  ProgressRecord kept;
  kept.lesson(3)->opened = 4;
  kept.found[126] = {1, 2};
  storage.files[File] = kept.format();
  LearnerProgress p(storage, clock, File);
  EXPECT_EQ(p.load(), LearnerProgress::Loaded::Read);
  EXPECT_TRUE(p.record() == kept);
  EXPECT_EQ(p.psalmWordsFound(126), (std::vector<int>{1, 2}));
  EXPECT_EQ(storage.writes, 0);
}

TEST_F(LearnerProgressTest, AnUnusableFileIsKeptAsideOnceLoggedAndTheLearnerStartsAfresh) {
  struct Case {
    std::string text, inLog;
  };
  // The second text has a good first line and a lesson but no closing end line, which is how a
  // file cut off halfway is told from a whole one. The last one does have its end line and is
  // refused for the 9 in its first line.
  const std::vector<Case> cases = {
      {"", "empty"},
      {"lumeno-progress 1\nlesson 1 1 5 2 -\n", "cut short"},
      {"\x89PNG\r\n\x1a\n", "no progress record"},
      {"lumeno-progress 9\nsomething new\nend\n", "later version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The file set aside in the row before must go too, or this row's text would be put under a
    // numbered name and the lookup below would find the old text.
    storage.files.clear();
    log.clear();
    storage.files[File] = c.text;
    LearnerProgress p(storage, clock, File);
    EXPECT_EQ(p.load(), LearnerProgress::Loaded::SetAside);
    EXPECT_TRUE(p.record().empty());
    EXPECT_EQ(storage.files.at("progress.txt.damaged"), c.text);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.inLog), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("progress.txt.damaged"), std::string::npos) << log[0];
    // The file itself went aside whole; the record is written at the first change.
    EXPECT_EQ(storage.files.count(File), 0u);
    // The first change after setting aside writes a new file under the usual name. It must neither
    // move anything aside again nor log a second line.
    p.lessonOpened(1);
    EXPECT_EQ(onFile().lesson(1)->opened, 1);
    EXPECT_EQ(storage.files.at("progress.txt.damaged"), c.text);
    EXPECT_EQ(log.size(), 1u);
  }
}

// The first free name is taken: .damaged and .damaged-2 are there already, so the new text goes to
// .damaged-3.
TEST_F(LearnerProgressTest, AnEarlierDamagedFileKeptAsideIsNotWrittenOver) {
  storage.files["progress.txt.damaged"] = "the first one";
  storage.files["progress.txt.damaged-2"] = "the second one";
  storage.files[File] = "garbage";
  LearnerProgress p(storage, clock, File);
  EXPECT_EQ(p.load(), LearnerProgress::Loaded::SetAside);
  EXPECT_EQ(storage.files.at("progress.txt.damaged"), "the first one");
  EXPECT_EQ(storage.files.at("progress.txt.damaged-2"), "the second one");
  EXPECT_EQ(storage.files.at("progress.txt.damaged-3"), "garbage");
}

// Kept is the outcome when the text could be neither understood nor moved. The record then lives
// in memory alone, and each later change has to try the setting aside again before it may write.
TEST_F(LearnerProgressTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  storage.files[File] = "garbage";
  storage.failWrites = true;
  storage.failReason = "Read-only file system";
  LearnerProgress p(storage, clock, File);
  EXPECT_EQ(p.load(), LearnerProgress::Loaded::Kept);
  p.lessonOpened(2);
  EXPECT_EQ(storage.files.at(File), "garbage");
  // Once the folder can be written again, the text goes aside first.
  storage.failWrites = false;
  p.lessonOpened(2);
  EXPECT_EQ(storage.files.at("progress.txt.damaged"), "garbage");
  // The count is 2 because the opening made while writing failed was held in memory and went out
  // with the second one.
  EXPECT_EQ(onFile().lesson(2)->opened, 2);
  EXPECT_EQ(p.record().lesson(2)->opened, 2);
}

// Lesson 5 is opened before the storage fails, lesson 6 is opened and finished during the failure,
// and lesson 7 is opened after it. The last save must therefore carry all three, as it writes the
// whole record and not just the latest change.
TEST_F(LearnerProgressTest, AFailedSaveLosesNothingAndTheNextChangeSavesItAll) {
  for (const char* reason : {"No space left on device", "Read-only file system"}) {
    SCOPED_TRACE(reason);
    storage.files.clear();
    log.clear();
    LearnerProgress p(storage, clock, File);
    p.load();
    p.lessonOpened(5);
    storage.failWrites = true;
    storage.failReason = reason;
    p.lessonOpened(6);
    p.goalReached(6);
    EXPECT_FALSE(p.saved());
    EXPECT_EQ(onFile().lesson(6)->opened, 0);  // the file keeps what it had
    EXPECT_EQ(p.record().lesson(6)->finishes, 1);
    // The storage says so once, whatever the number of saves.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find(reason), std::string::npos);
    storage.failWrites = false;
    p.lessonOpened(7);
    EXPECT_TRUE(p.saved());
    const ProgressRecord now = onFile();
    EXPECT_EQ(now.lesson(5)->opened, 1);
    EXPECT_EQ(now.lesson(6)->opened, 1);
    EXPECT_TRUE(now.lesson(6)->finished);
    EXPECT_EQ(now.lesson(7)->opened, 1);
  }
}

TEST_F(LearnerProgressTest, EveryVisitIsCountedWithItsTimeAndSavedAtOnce) {
  LearnerProgress p(storage, clock, File);
  p.load();
  clock.dateTimeNow = "2027-02-01T10:00";
  p.lessonOpened(4);
  clock.dateTimeNow = "2027-02-03T18:45";
  p.lessonOpened(4);
  const ProgressRecord r = onFile();
  EXPECT_EQ(r.lesson(4)->opened, 2);
  EXPECT_EQ(r.lesson(4)->lastOpened, "2027-02-03T18:45");
  EXPECT_FALSE(r.lesson(4)->finished);
  // Numbers just outside the lessons are ignored, and the file read afterwards must equal the
  // record from before.
  for (const int bad : {0, 10, -1}) p.lessonOpened(bad);
  EXPECT_TRUE(onFile() == r);
}

TEST_F(LearnerProgressTest, AQuizKeepsItsWholeTimeAndEachAnswersTimeFromTheEndOfItsQuestion) {
  LearnerProgress p(storage, clock, File);
  p.load();
  clock.dateTimeNow = "2027-02-01T10:00";
  p.quizStarted(1);
  wait(2.5);                // the first question is spoken
  p.questionSpoken(1);
  wait(1.25);
  p.quizAnswered(1, true);  // 1.25 s
  wait(3);                  // praise and the next question
  p.questionSpoken(1);
  wait(0.5);
  p.quizAnswered(1, false);
  wait(2);                  // asked again: the time runs on from the first asking
  p.questionSpoken(1);
  wait(1);
  p.quizAnswered(1, true);  // 3.5 s
  wait(0.2);
  p.quizAnswered(1, true);  // before the third question was spoken: no time of the learner's
  EXPECT_EQ(storage.writes, 0) << "a quiz under way is not kept";
  p.quizFinished(1);
  const ProgressRecord r = onFile();
  ASSERT_EQ(r.lesson(1)->quizzes.size(), 1u);
  const auto& run = r.lesson(1)->quizzes[0];
  EXPECT_EQ(run.when, "2027-02-01T10:00");
  // The sum of all the waits: 2.5 + 1.25 + 3 + 0.5 + 2 + 1 + 0.2 = 10.45.
  EXPECT_DOUBLE_EQ(run.seconds, 10.45);
  EXPECT_EQ(run.wrongAnswers, 1);
  // One entry for each right answer. The third is 0 and not left out, so the list still matches
  // the questions answered.
  EXPECT_EQ(run.answerSeconds, (std::vector<double>{1.25, 3.5, 0}));
  EXPECT_TRUE(r.lesson(1)->finished);
  EXPECT_EQ(r.lesson(1)->finishes, 1);
  // Presses after the end (the quiz stays on) keep nothing more.
  p.quizAnswered(1, true);
  p.quizFinished(1);
  EXPECT_TRUE(onFile() == r);
}

// The 9 s answer belongs to the run that was dropped. The new run of lesson 3 has 1 s before the
// question and 2 s after it, so 3 s in all and one answer of 2 s. Starting lesson 4 in between
// must not disturb that, and lesson 4 itself keeps nothing as it was not finished.
TEST_F(LearnerProgressTest, ARestartedQuizDropsTheRunUnderWayAndLessonsKeepTheirOwn) {
  LearnerProgress p(storage, clock, File);
  p.load();
  p.quizStarted(3);
  p.questionSpoken(3);
  wait(9);
  p.quizAnswered(3, true);
  p.quizStarted(3);  // the quiz button again
  p.quizStarted(4);
  wait(1);
  p.questionSpoken(3);
  wait(2);
  p.quizAnswered(3, true);
  p.quizFinished(3);
  const ProgressRecord r = onFile();
  ASSERT_EQ(r.lesson(3)->quizzes.size(), 1u);
  EXPECT_EQ(r.lesson(3)->quizzes[0].answerSeconds, (std::vector<double>{2}));
  EXPECT_DOUBLE_EQ(r.lesson(3)->quizzes[0].seconds, 3);
  EXPECT_TRUE(r.lesson(4)->quizzes.empty());
  // Lessons without a quiz keep none.
  p.quizStarted(2);
  p.quizFinished(2);
  EXPECT_TRUE(onFile().lesson(2)->quizzes.empty());
}

// The second tableStarted starts the time again, so the first 30 s do not count, and 64.333 is
// kept to two decimals as 64.33. The table goes into the record of lesson 2 although the calls
// name no lesson.
TEST_F(LearnerProgressTest, ATableKeepsTheTimeFromItsLayingOutToItsLastLetter) {
  LearnerProgress p(storage, clock, File);
  p.load();
  p.tableFinished();  // no table laid out: nothing
  p.tableStarted();
  wait(30);
  p.tableStarted();  // a new board
  wait(64.333);
  p.tableFinished();
  const ProgressRecord r = onFile();
  ASSERT_EQ(r.lesson(2)->tables.size(), 1u);
  EXPECT_DOUBLE_EQ(r.lesson(2)->tables[0].seconds, 64.33);
  EXPECT_TRUE(r.lesson(2)->finished);
}

// The tries include the right one: two wrong rows and a right one make 3 for Dad. The wrong row
// for I_fear must not carry over, or sea would be kept with 2 tries instead of 1.
TEST_F(LearnerProgressTest, AWordIsKeptWithTheTriesItTook) {
  LearnerProgress p(storage, clock, File);
  p.load();
  p.wordTried(6, "Dad", false);
  p.wordTried(6, "Dad", false);
  EXPECT_EQ(storage.writes, 0) << "a wrong row is no change that needs saving";
  p.wordTried(6, "Dad", true);
  p.wordTried(6, "for", true);
  p.wordTried(7, "I_fear", false);
  p.wordTried(7, "sea", true);  // a new word: the tries start again
  p.wordTried(5, "sea", true);  // lesson 5 builds no words
  const ProgressRecord r = onFile();
  ASSERT_EQ(r.lesson(6)->words.size(), 2u);
  EXPECT_EQ(r.lesson(6)->words[0].word, "Dad");
  EXPECT_EQ(r.lesson(6)->words[0].tries, 3);
  EXPECT_EQ(r.lesson(6)->words[1].tries, 1);
  ASSERT_EQ(r.lesson(7)->words.size(), 1u);
  EXPECT_EQ(r.lesson(7)->words[0].word, "sea");
  EXPECT_EQ(r.lesson(7)->words[0].tries, 1);
  EXPECT_TRUE(r.lesson(5)->words.empty());
}

TEST_F(LearnerProgressTest, PsalmWordsStayFoundUntilStartedAgain) {
  LearnerProgress p(storage, clock, File);
  p.load();
  // Slot 7 is found twice and out of order; the list comes back sorted with each slot once, as 2,
  // 7, 40.
  for (const int slot : {7, 2, 7, 40}) p.psalmWordFound(126, slot);
  p.psalmWordFound(23, 0);
  p.psalmWordFound(24, 1);   // no such psalm
  p.psalmWordFound(126, -1);
  EXPECT_EQ(p.psalmWordsFound(126), (std::vector<int>{2, 7, 40}));
  // A second object over the same storage plays the part of the next run of the program, so what
  // it finds has come from the file.
  LearnerProgress again(storage, clock, File);
  again.load();
  EXPECT_EQ(again.psalmWordsFound(126), (std::vector<int>{2, 7, 40}));
  EXPECT_EQ(again.psalmWordsFound(23), (std::vector<int>{0}));
  again.psalmsRestarted();
  EXPECT_TRUE(onFile().found.empty());
}

// Speeds are kept to one decimal, so 31.25 becomes 31.3. The five log lines are the four bad
// speeds and the empty text id. NaN has a case of its own because every ordered comparison with it
// is false, so a plain test for zero or less would let it through.
TEST_F(LearnerProgressTest, ATimedReadingIsKeptWhenItIsAReadingAtAll) {
  LearnerProgress p(storage, clock, File);
  p.load();
  clock.dateTimeNow = "2027-03-01T12:00";
  p.recordTimedReading("psalm121", 31.25);
  for (const double bad : {0.0, -3.0, 1e9, std::nan("")}) p.recordTimedReading("own", bad);
  p.recordTimedReading("", 20);
  const ProgressRecord r = onFile();
  ASSERT_EQ(r.readings.size(), 1u);
  EXPECT_EQ(r.readings[0].textId, "psalm121");
  EXPECT_DOUBLE_EQ(r.readings[0].wordsPerMinute, 31.3);
  EXPECT_EQ(r.readings[0].when, "2027-03-01T12:00");
  EXPECT_EQ(log.size(), 5u);  // each refusal is said
}

TEST_F(LearnerProgressTest, ResetForgetsEverythingAndSavesTheEmptyRecord) {
  LearnerProgress p(storage, clock, File);
  p.load();
  p.lessonOpened(1);
  p.quizStarted(1);
  p.psalmWordFound(23, 3);
  EXPECT_TRUE(p.reset());
  EXPECT_TRUE(p.record().empty());
  EXPECT_TRUE(onFile().empty());
  // A quiz under way is not part of the record, so reset() has to drop it as well; otherwise
  // finishing it here would put a run into the record just emptied.
  p.quizFinished(1);  // the quiz under way went too
  EXPECT_TRUE(onFile().empty());
}

// A value that is taken but cannot be parsed again would make the whole file unusable at the next
// load. So onFile() is the main check here, covering even the slot at MaxSlot that no line below
// looks at.
TEST_F(LearnerProgressTest, WhatTheRecordAcceptsItCanAlwaysReadBack) {
  // Figures at and past the file's bounds are kept within them.
  LearnerProgress p(storage, clock, File);
  p.load();
  clock.dateTimeNow = "not a time";  // a clock gone wrong
  p.quizStarted(4);
  wait(1e12);
  p.questionSpoken(4);
  wait(1e12);
  p.quizAnswered(4, true);
  p.quizFinished(4);
  p.recordTimedReading("two words\n", ProgressRecord::MaxWordsPerMinute);
  p.wordTried(8, "with space", true);
  p.psalmWordFound(23, ProgressRecord::MaxSlot);
  const ProgressRecord r = onFile();
  // The waits add up to 2e12 s, which is cut to the limit instead of the run being refused. In the
  // same way the unreadable clock text gives way to a date that parses.
  EXPECT_EQ(r.lesson(4)->quizzes.at(0).seconds, ProgressRecord::MaxSeconds);
  EXPECT_EQ(r.lesson(4)->quizzes.at(0).when, "1970-01-01T00:00");
  // A space and a line break would split a line of the file if written as they are, yet the id
  // must come back exactly as given.
  EXPECT_EQ(r.readings.at(0).textId, "two words\n");
  EXPECT_EQ(r.lesson(8)->words.at(0).word, "with space");
}

}  // namespace
}  // namespace lumeno
