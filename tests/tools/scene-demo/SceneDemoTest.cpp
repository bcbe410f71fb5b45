// scene-demo as it is run to look at a scene: its usage, bad arguments, and
// a screenshot that is written before the program ends by itself.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ToolRun.h"

using lumeno::testing::runTool;

namespace {

// Generous: the program itself needs about a second under Xvfb.
constexpr int Timeout = 60;

// The time limit turns a program that hangs into status 124, which fails the status checks instead
// of holding up the test run.
lumeno::testing::ToolRun demo(const std::vector<std::string>& args) {
  return runTool(SCENE_DEMO_PATH, args, "", Timeout);
}

TEST(SceneDemo, HelpPrintsTheUsageAndEnds) {
  for (const char* flag : {"--help", "-h"}) {
    const auto r = demo({flag});
    EXPECT_EQ(r.status, 0) << flag;
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the usage.
    EXPECT_EQ(r.out.rfind("usage: scene-demo", 0), 0u) << r.out;
    for (const char* option : {"--scene", "--shot", "--shot-frame", "--frames", "--hover", "--size"})
      EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST(SceneDemo, BadArgumentsSayWhatIsWrongWithTheUsage) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--bogus", "x"}, "unknown argument --bogus"},
      {{"--scene", "lesson"}, "unknown scene lesson"},
      {{"--size", "big"}, "--size wants WxH"},
      {{"--shot"}, "--shot needs a value"},
  };
  for (const auto& c : cases) {
    const auto r = demo(c.args);
    // Status 2 is for bad arguments; a shot that cannot be written gives 1.
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: scene-demo"), std::string::npos) << r.err;
  }
}

TEST(SceneDemo, AShotIsWrittenAndTheProgramEnds) {
  // The process id keeps test processes running side by side in one folder from sharing a file.
  // The remove that follows makes sure a file left by an earlier run cannot pass for a new shot.
  const std::string file = "scene-demo-shot-" + std::to_string(::getpid()) + ".ppm";
  std::remove(file.c_str());
  const auto r = demo({"--scene", "menu", "--shot", file, "--shot-frame", "5"});
  ASSERT_EQ(r.status, 0) << "124 means it did not end by itself; " << r.err;
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no shot written";
  std::string magic;
  int width = 0, height = 0, max = 0;
  in >> magic >> width >> height >> max;
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(max, 255);
  // Exactly one whitespace byte parts the 255 from the pixels, and >> leaves it unread. Kept, it
  // would make the count 1,152,001 instead of 800 * 480 * 3 = 1,152,000.
  in.get();
  // istreambuf_iterator takes the bytes raw, where istream_iterator would skip those that look
  // like whitespace. The extra parentheses keep the line from being parsed as a function
  // declaration.
  const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pixels.size(), 800u * 480u * 3u);
  std::remove(file.c_str());
}

TEST(SceneDemo, AShotThatCannotBeWrittenEndsWithStatusOne) {
  const auto r = demo({"--shot", "/nonexistent-folder/shot.ppm", "--shot-frame", "3"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write /nonexistent-folder/shot.ppm"), std::string::npos) << r.err;
}

}  // namespace
