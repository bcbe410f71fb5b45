// Files that cannot be had: one log line per path, and one per missing folder
// in place of a line for every file in it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MissingFileLog.h"

using lumeno::platform::MissingFileLog;

namespace {

// Collects the log lines in memory. The sink captures this fixture, so TearDown() must remove it
// before the fixture is gone, or a later log line would write into a dead object.
class MissingFileLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumeno::platform::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { lumeno::platform::setLogSink({}); }
  std::vector<std::string> lines;
  MissingFileLog log{"recording", "it is passed over in silence"};
};

// Path and reason together decide whether a line is new. The third report repeats the first and is
// dropped, while b.mp3 is logged twice because its second reason differs.
TEST_F(MissingFileLogTest, EachPathOnceForEachReason) {
  log.report("sounds/a.mp3", "no such file", "");
  log.report("sounds/b.mp3", "not an MP3", "");
  log.report("sounds/a.mp3", "no such file", "");
  log.report("sounds/b.mp3", "no such file", "");
  EXPECT_EQ(lines, (std::vector<std::string>{"recording sounds/a.mp3: no such file; it is passed over in silence",
                                             "recording sounds/b.mp3: not an MP3; it is passed over in silence",
                                             "recording sounds/b.mp3: no such file; it is passed over in silence"}));
}

TEST_F(MissingFileLogTest, AMissingFolderOnceForAllItsFiles) {
  // The last argument names the missing folder, here also for a file deeper inside it. Three
  // reports under sounds/ give one line, and maps/ gets its own.
  for (const char* path : {"sounds/a.mp3", "sounds/ABSounds2/S/b.mp3", "sounds/a.mp3"}) log.report(path, "gone", "sounds/");
  log.report("maps/x.png", "gone", "maps/");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "the folder sounds/ is missing from the install folder: no recording in it can be loaded, and it is "
            "passed over in silence");
  EXPECT_NE(lines[1].find("the folder maps/ is missing"), std::string::npos);
}

TEST_F(MissingFileLogTest, TheLineOfAMissingFolderNamesTheInstallFolder) {
  // The optional third argument adds the install folder's path to the line.
  MissingFileLog named{"word picture", "it shows blank", "/usr/share/lumeno/"};
  named.report("maps/x.png", "gone", "maps/");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "the folder maps/ is missing from the install folder /usr/share/lumeno/: no word picture in it can be "
            "loaded, and it shows blank");
}

TEST(MissingFolderOf, TheOutermostFolderThatIsNotThere) {
  const std::set<std::string> there = {"sounds/", "sounds/ABSounds2/", "maps/"};
  // Stands in for the disk. Folders are asked for with their closing slash, as in the set above.
  const auto exists = [&](const std::string& folder) { return there.count(folder) > 0; };
  const struct {
    const char* path;
    const char* missing;
  } cases[] = {
      {"sounds/a.mp3", ""},
      {"sounds/ABSounds2/A/a_bet.mp3", "sounds/ABSounds2/A/"},
      {"sounds/ABSounds2/S/x/y.mp3", "sounds/ABSounds2/S/"},
      {"music/a.mp3", "music/"},
      {"a.mp3", ""},  // the install folder itself is there
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingFileLog::missingFolderOf(c.path, exists), c.missing) << c.path;
}

}  // namespace
