// The learners of one computer: one learner asks nobody; each learner added
// has a record and a reading choice of their own; names that cannot be
// taken; and a lost or damaged list found again from the records.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/Learners.h"
#include "content/ReadingChoice.h"
#include "platform/Log.h"
#include "platform/testing/FakeServices.h"

namespace lumeno {
namespace {

using platform::testing::FakeSystemServices;
using platform::testing::MemoryStorage;

// As the sink points at this fixture, it is removed in TearDown before the log is destroyed.
class LearnersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override { platform::setLogSink({}); }

  MemoryStorage storage;
  FakeSystemServices clock;
  std::vector<std::string> log;
};

// Learner 1 uses file names without a number; numbers begin with learner 2. So a computer with one
// learner needs no list file, and adding others later does not move the first one's files.
TEST_F(LearnersTest, OneLearnerAsksNobodyAndKeepsTheFilesOfAComputerWithOne) {
  Learners learners(storage, clock);
  learners.load();
  ASSERT_EQ(learners.all().size(), 1u);
  EXPECT_EQ(learners.current().id, 1);
  EXPECT_EQ(Learners::shownName(learners.current()), "Learner 1");
  EXPECT_FALSE(learners.asksWho());
  EXPECT_EQ(learners.progress().fileName(), "progress.txt");
  EXPECT_EQ(learners.readingFile(), "dialect.ini");
  EXPECT_EQ(storage.writes, 0) << "a first start writes nothing";
  EXPECT_TRUE(log.empty());
}

TEST_F(LearnersTest, EachLearnerHasARecordAndAReadingOfTheirOwn) {
  Learners learners(storage, clock);
  learners.load();
  learners.progress().lessonOpened(3);
  ASSERT_TRUE(learners.rename(1, "Dana"));
  // Blanks around the name are dropped before it is kept, and the result is the new learner's id,
  // by which choose() finds them.
  const auto noam = learners.add("  Noam ");
  ASSERT_EQ(noam, 2);
  EXPECT_TRUE(learners.asksWho());
  EXPECT_EQ(learners.all().back().name, "Noam");
  EXPECT_EQ(learners.current().id, 1) << "adding does not choose";
  ASSERT_TRUE(learners.choose(2));
  EXPECT_EQ(learners.progress().fileName(), "progress-2.txt");
  EXPECT_EQ(learners.readingFile(), "dialect-2.ini");
  EXPECT_EQ(learners.record().learner, "Noam");
  EXPECT_TRUE(learners.record().lesson(3)->untouched()) << "Noam's record is his own";
  learners.progress().lessonOpened(5);
  // Only learner 2's file is written here. startDialect gives back the kept dialect if there is
  // one and otherwise the one passed in, which is why learner 1 gets S further down and learner 2
  // gets A.
  ReadingChoice(storage, learners.readingFile()).keep("A");
  ASSERT_TRUE(learners.choose(1));
  EXPECT_EQ(learners.record().lesson(3)->opened, 1);
  EXPECT_TRUE(learners.record().lesson(5)->untouched());
  EXPECT_EQ(learners.record().learner, "Dana");
  EXPECT_EQ(ReadingChoice(storage, learners.readingFile()).startDialect("S"), "S");
  EXPECT_EQ(ReadingChoice(storage, Learners::readingFile(2)).startDialect("S"), "A");
  // An id nobody has is refused and leaves the current learner as it was.
  EXPECT_FALSE(learners.choose(7));
  EXPECT_EQ(learners.current().id, 1);

  // The next run finds them all, learner 1 learning.
  Learners again(storage, clock);
  again.load();
  ASSERT_EQ(again.all().size(), 2u);
  EXPECT_EQ(again.all()[0], (Learners::Learner{1, "Dana"}));
  EXPECT_EQ(again.all()[1], (Learners::Learner{2, "Noam"}));
  EXPECT_EQ(again.current().id, 1);
  // The list holds ids and names only; nothing in it says who was learning last.
  EXPECT_EQ(storage.files.at("learners.txt"), "lumeno-learners 1\nlearner 1 Dana\nlearner 2 Noam\nend\n");
}

TEST_F(LearnersTest, ANameThatCannotBeTakenIsSaidInPlainWords) {
  Learners learners(storage, clock);
  learners.load();
  ASSERT_TRUE(learners.add("Noam"));
  struct Case {
    std::string name, problem;  // "" : it can be taken
  };
  // Names are compared without regard to case and against the shown names, so even the name
  // Learner 1 is taken while the first learner has none of their own. The rows with 41 and 40
  // letters stand on either side of the limit.
  const std::vector<Case> cases = {
      {"", "Type the learner's name first."},
      {"   ", "Type the learner's name first."},
      {"noam", "There is a learner called Noam already."},
      {"LEARNER 1", "There is a learner called Learner 1 already."},
      {"Two\nlines", "A name is one line of letters."},
      {std::string(41, 'a'), "That name is too long: 40 letters at most."},
      {std::string(40, 'a'), ""},
      {"\xd7\x93\xd7\xa0\xd7\x94", ""},  // a Hebrew name
      {"Dana Cohen", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(learners.problemWith(c.name), c.problem) << c.name;
  // A refused name must leave the files alone, so the count of writes is taken just before the
  // attempt.
  const std::size_t before = storage.writes;
  EXPECT_FALSE(learners.add("noam"));
  EXPECT_EQ(storage.writes, before) << "nothing kept";
  // Two learners are there already, so counting from 3 fills the list exactly to MaxLearners.
  for (int i = 3; i <= Learners::MaxLearners; ++i) ASSERT_TRUE(learners.add("Learner number " + std::to_string(i)));
  EXPECT_EQ(learners.problemWith("One more"), "There are 8 learners already.");
  // Renaming is no new learner, and a learner's own name is no clash.
  EXPECT_TRUE(learners.rename(2, "NOAM"));
  EXPECT_FALSE(learners.rename(2, "Learner number 3"));
}

// Each learner's record file carries their name as well, so the list can be rebuilt from the
// record files, including those of learners who have not opened a lesson yet.
TEST_F(LearnersTest, ALostOrDamagedListIsFoundAgainFromTheRecords) {
  {
    Learners learners(storage, clock);
    learners.load();
    learners.rename(1, "Dana");
    learners.add("Noam");
    learners.add("Tal");
  }
  // An empty list file counts as damaged, not as missing. The third text reads well but has no end
  // line; were it believed, Noam and Tal would be lost.
  for (const char* list : {"", "garbage", "lumeno-learners 1\nlearner 1 Dana\n"}) {
    SCOPED_TRACE(list);
    log.clear();
    // Without this, the text of the next round would find the name taken and could not be looked
    // up under it below.
    storage.files.erase("learners.txt.damaged");
    storage.files["learners.txt"] = list;
    Learners learners(storage, clock);
    learners.load();
    ASSERT_EQ(learners.all().size(), 3u);
    EXPECT_EQ(learners.all()[0].name, "Dana");
    EXPECT_EQ(learners.all()[1].name, "Noam");
    EXPECT_EQ(learners.all()[2].name, "Tal");
    EXPECT_EQ(storage.files.at("learners.txt.damaged"), list);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("found again"), std::string::npos) << log[0];
  }
  // With no list at all, the three records must still be found, and not be taken for a first start
  // with one learner.
  storage.files.erase("learners.txt");  // deleted by hand
  Learners learners(storage, clock);
  learners.load();
  EXPECT_EQ(learners.all().size(), 3u);
  EXPECT_TRUE(learners.asksWho());
}

}  // namespace
}  // namespace lumeno
