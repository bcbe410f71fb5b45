// The usage counter in "mailAddress.ini" and the five-minute timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "signup/SignupRig.h"

namespace lumeno::testing {
namespace {

struct CounterCase {
  std::optional<std::string> file;      // before the run; nullopt: no file
  bool timerStarted;
  std::optional<std::string> fileAfter;  // after five minutes
  bool shownAfter;
  bool damaged = false;  // the file is kept as it is, and said once in the log
};

TEST(UsageCounter, FiveMinutesIntoARunCountOrShowTheFormByTheCounter) {
  const CounterCase cases[] = {
      {std::nullopt, true, "1", false},  // a missing file counts 0
      {"0", true, "1", false},
      {"abc", true, "abc", false, true},  // no number: counts 0, and the file is kept as it is
      {"", true, "", false, true},
      {"4x", true, "4x", false, true},
      {"2", true, "3", false},
      {"3", true, "4", false},           // the fourth counted run: still no form
      {"4", true, "4", true},            // from the fifth run on: the form
      {"5", false, "5", false},          // submitted once: never again
      {"12", false, "12", false},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.file ? "file \"" + *c.file + "\"" : std::string("no file"));
    SignupRig rig({.counterFile = c.file});
    EXPECT_EQ(rig.platform.scheduler.pendingTimers(), c.timerStarted ? 1 : 0);
    EXPECT_FALSE(rig.form->isShown());
    EXPECT_FALSE(rig.form->visible());

    rig.platform.scheduler.advance(EmailAddressCollector::TimerSeconds - 1);
    EXPECT_EQ(rig.counterFile(), c.file) << "a run shorter than five minutes changes nothing";
    EXPECT_FALSE(rig.form->isShown());

    rig.platform.scheduler.advance(1);
    EXPECT_EQ(rig.counterFile(), c.fileAfter);
    EXPECT_EQ(rig.form->isShown(), c.shownAfter);
    EXPECT_EQ(rig.form->visible(), c.shownAfter);
    EXPECT_EQ(rig.platform.scheduler.pendingTimers(), 0) << "the timer fires once";

    rig.platform.scheduler.advance(3600);
    EXPECT_EQ(rig.counterFile(), c.fileAfter) << "one count per run";
    const auto said = std::count_if(rig.log.begin(), rig.log.end(), [](const std::string& line) {
      return line.find("mailAddress.ini") != std::string::npos && line.find("is damaged") != std::string::npos;
    });
    EXPECT_EQ(said, c.damaged ? 1 : 0);
  }
}

TEST(UsageCounter, AfterTheFourthCountedRunTheNextRunShowsTheForm) {
  lumeno::platform::testing::MemoryStorage carried;
  {
    SignupRig run({.counterFile = "3"});
    run.fiveMinutes();
    EXPECT_FALSE(run.form->isShown());
    // The storage is copied out because the rig ends with this block. The second rig then starts
    // from the "4" this run wrote.
    carried = run.platform.storage;
  }
  SignupRig next({.counterFile = carried.files.at(EmailAddressCollector::CounterFile)});
  next.fiveMinutes();
  EXPECT_TRUE(next.form->isShown());
}

TEST(UsageCounter, ClosingTheFormKeepsTheCounterSoItComesBackNextRun) {
  SignupRig rig({.counterFile = "4"});
  rig.fiveMinutes();
  ASSERT_TRUE(rig.form->isShown());
  rig.click(*rig.parts().circle);
  EXPECT_FALSE(rig.form->isShown());
  EXPECT_FALSE(rig.form->visible());
  EXPECT_EQ(rig.counterFile(), "4");
  // Comparing the text alone would miss a rewrite of the same "4", so the writes are counted too.
  EXPECT_EQ(rig.platform.storage.writes, 0);

  SignupRig next({.counterFile = rig.counterFile()});
  next.fiveMinutes();
  EXPECT_TRUE(next.form->isShown());
}

TEST(UsageCounter, AFailedSaveIsLoggedAndTheRunGoesOn) {
  SignupRig rig({.counterFile = "1"});
  rig.platform.storage.failWrites = true;
  rig.fiveMinutes();
  EXPECT_EQ(rig.counterFile(), "1");
  // This must be an ASSERT, since the next line reads log[0].
  ASSERT_EQ(rig.log.size(), 1u) << "the storage's line, and no second one";
  EXPECT_NE(rig.log[0].find("mailAddress.ini"), std::string::npos);
}

// A counter the app cannot read is the learner's all the same: the run counts
// from 0 without writing over it, and says so once.
TEST(UsageCounter, AnUnreadableCounterIsNeverWrittenOver) {
  SignupRig rig({.counterFile = "3", .counterUnreadable = true});
  rig.fiveMinutes();
  rig.platform.scheduler.advance(3600);
  EXPECT_FALSE(rig.form->isShown());
  EXPECT_EQ(rig.counterFile(), "3");
  EXPECT_EQ(rig.platform.storage.writes, 0);
  ASSERT_EQ(rig.log.size(), 1u);
  EXPECT_NE(rig.log[0].find("cannot read mailAddress.ini"), std::string::npos) << rig.log[0];
  EXPECT_NE(rig.log[0].find("Permission denied"), std::string::npos) << rig.log[0];
}

TEST(UsageCounter, ATimerThatFiresBeforeTheFormIsOnTheDisplayShowsItWhenAdded) {
  SignupRig rig({.counterFile = "4", .addToStage = false});
  // The timer is spent while the form is off the stage, so adding the form is what shows it, with
  // no more time passing.
  rig.fiveMinutes();
  EXPECT_FALSE(rig.form->isShown());
  rig.root->addChild(rig.form);
  EXPECT_TRUE(rig.form->isShown());
  EXPECT_TRUE(rig.form->visible());
}

TEST(UsageCounter, ADestroyedFormLeavesNoTimerBehind) {
  SignupRig rig({.counterFile = "2"});
  // removeChild takes the raw pointer, so it has to run before reset, after which form.get() is
  // null.
  rig.root->removeChild(rig.form.get());
  rig.form.reset();
  EXPECT_EQ(rig.platform.scheduler.pendingTimers(), 0);
  rig.fiveMinutes();
  // A count would have turned "2" into "3".
  EXPECT_EQ(rig.counterFile(), "2");
}

}  // namespace
}  // namespace lumeno::testing
