// The reading choice kept in "dialect.ini": what a run starts with for each
// file content and build dialect, and what keeping a choice writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/ReadingChoice.h"
#include "platform/Log.h"
#include "platform/testing/FakeServices.h"

namespace lumeno {
namespace {

using platform::testing::MemoryStorage;

TEST(ReadingChoice, ARunStartsWithTheKeptChoiceOrTheBuildsDialect) {
  struct Case {
    std::optional<std::string> file;  // nullopt: no file
    const char* build;
    const char* start;
    bool damaged = false;  // kept as it is, held, said once in the log
  };
  const Case cases[] = {
      {std::nullopt, "S", "S"},  // first run
      {std::nullopt, "A", "A"},  // the build gives the first-run default
      {"", "S", "S", true},
      {"", "A", "A", true},
      {"A", "S", "A"},
      {"S", "A", "S"},
      {"S", "S", "S"},
      {"A\n", "S", "A"},   // a line end, as an editor leaves it
      {" S ", "A", "S"},
      {"C", "S", "S", true},     // C is a build setting, never a choice
      {"a", "S", "S", true},
      {"AS", "S", "S", true},
      {"Ashkenazi", "A", "A", true},
      {std::string("A\0", 2), "S", "S", true},
      {"\xD7\x90", "S", "S", true},
      {"A", "C", "C"},     // a C build ignores the file
      {"S", "C", "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.file ? "file \"" + *c.file + "\"" : std::string("no file")) + ", build " + c.build);
    std::vector<std::string> log;
    platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
    MemoryStorage storage;
    if (c.file) storage.files[ReadingChoice::FileName] = *c.file;
    EXPECT_EQ(ReadingChoice(storage).startDialect(c.build), c.start);
    platform::setLogSink({});
    EXPECT_EQ(storage.writes, 0) << "starting writes nothing";
    EXPECT_EQ(storage.isHeld(ReadingChoice::FileName), c.damaged);
    EXPECT_EQ(log.size(), c.damaged ? 1u : 0u);
  }
}

TEST(ReadingChoice, KeepingAChoiceRewritesTheWholeFile) {
  MemoryStorage storage;
  storage.files[ReadingChoice::FileName] = "garbage that was there";
  ReadingChoice choice(storage);
  EXPECT_TRUE(choice.keep("A"));
  EXPECT_EQ(storage.files.at(ReadingChoice::FileName), "A");
  EXPECT_EQ(choice.startDialect("S"), "A");
  EXPECT_TRUE(choice.keep("S"));
  EXPECT_EQ(storage.files.at(ReadingChoice::FileName), "S");
  EXPECT_EQ(choice.startDialect("A"), "S");
  EXPECT_EQ(storage.writes, 2);
}

TEST(ReadingChoice, OnlySephardiAndAshkenaziAreKept) {
  MemoryStorage storage;
  ReadingChoice choice(storage);
  for (const char* refused : {"C", "", "X", "a"}) EXPECT_FALSE(choice.keep(refused)) << refused;
  EXPECT_EQ(storage.writes, 0);
  EXPECT_TRUE(storage.files.empty());
}

TEST(ReadingChoice, AFailedWriteIsReportedAndLeavesTheOldChoice) {
  MemoryStorage storage;
  storage.files[ReadingChoice::FileName] = "S";
  storage.failWrites = true;
  ReadingChoice choice(storage);
  EXPECT_FALSE(choice.keep("A"));
  EXPECT_EQ(choice.startDialect("S"), "S");
}

// A kept choice that cannot be used (damaged, or unreadable) stays as it is
// when the run starts; the learner's own switch sets it aside, whole, and
// keeps the new choice.
TEST(ReadingChoice, TheLearnersSwitchSetsAnUnusableFileAside) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "damaged");
    platform::setLogSink([](std::string_view) {});
    MemoryStorage storage;
    storage.files[ReadingChoice::FileName] = "Ashkenazi, please";
    if (unreadable) storage.unreadable.insert(ReadingChoice::FileName);
    ReadingChoice choice(storage);
    EXPECT_EQ(choice.startDialect("S"), "S");
    EXPECT_EQ(storage.files.at(ReadingChoice::FileName), "Ashkenazi, please");
    EXPECT_TRUE(choice.keep("A"));
    platform::setLogSink({});
    EXPECT_EQ(storage.files.at(ReadingChoice::FileName), "A");
    EXPECT_EQ(storage.files.at(std::string(ReadingChoice::FileName) + ".damaged"), "Ashkenazi, please");
    EXPECT_EQ(choice.startDialect("S"), "A");
  }
}

TEST(ReadingChoice, TheSwitchGoesBetweenSephardiAndAshkenazi) {
  EXPECT_EQ(ReadingChoice::other("S"), "A");
  EXPECT_EQ(ReadingChoice::other("A"), "S");
  EXPECT_TRUE(ReadingChoice::offers("S"));
  EXPECT_TRUE(ReadingChoice::offers("A"));
  EXPECT_FALSE(ReadingChoice::offers("C"));
  EXPECT_FALSE(ReadingChoice::offers(""));
}

}  // namespace
}  // namespace lumeno
