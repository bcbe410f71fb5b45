// Operating-system facts and requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlSystemServices.h"

using lumeno::platform::SdlLoop;
using lumeno::platform::SdlSystemServices;
namespace fs = std::filesystem;

namespace {

// Checks the SDL-backed system services against independent sources: a kernel file, the C clock, a
// statistical count and a script standing in for the browser. Each test makes its own loop and
// hands it to the service, so a quit request in one does not reach another. TZ and PATH belong to
// the whole process, so the tests that change them put them back before they end. The helper
// yields an empty string when the file cannot be opened, which makes the comparison using it fail
// rather than crash.
std::string firstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(SdlSystemServices, NamesTheSystemItsReleaseAndTheAppVersion) {
  SdlLoop loop;
  SdlSystemServices system(loop);
#ifdef __linux__
  EXPECT_EQ(system.osName(), "Linux");
  EXPECT_EQ(system.osVersion(), firstLine("/proc/sys/kernel/osrelease"));
#endif
  EXPECT_EQ(system.appVersion(), LUMENO_TEST_PROJECT_VERSION);
}

TEST(SdlSystemServices, QuitAppAsksTheLoopToStop) {
  SdlLoop loop;
  SdlSystemServices system(loop);
  EXPECT_FALSE(loop.quitRequested());
  system.quitApp();
  EXPECT_TRUE(loop.quitRequested());
}

TEST(SdlSystemServices, RandomNumbersAreUniformInZeroToOneAndSeededPerRun) {
  SdlLoop loop;
  SdlSystemServices first(loop);
  SdlSystemServices second(loop);
  constexpr int Count = 20000;
  int buckets[10] = {};
  double sum = 0;
  for (int i = 0; i < Count; ++i) {
    const double r = first.random();
    // These bounds must be fatal: r picks the bucket below, so a value of 1.0 would index
    // buckets[10], past the end.
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
    ++buckets[static_cast<int>(r * 10)];
  }
  EXPECT_NEAR(sum / Count, 0.5, 0.02);
  // Each bucket expects 2000 hits and may be off by 300, so 1700 to 2300 passes.
  for (int b : buckets) EXPECT_NEAR(b, Count / 10, Count / 10 * 0.15);
  // Two generators seeded from the system give different sequences.
  EXPECT_NE(first.random(), second.random());
}

TEST(SdlSystemServices, LocalClockSecondsAreTheCurrentSecondOfTheMinute) {
  SdlLoop loop;
  SdlSystemServices system(loop);
  // Time zones differ from UTC by whole minutes, so the seconds agree.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const int seconds = system.localClockSeconds();
    // Equal readings on both sides mean the call fell within that one second.
    if (std::time(nullptr) != before) continue;  // the second turned over
    EXPECT_EQ(seconds, static_cast<int>(before % 60));
    return;
  }
  FAIL() << "the clock kept turning over";
}

TEST(SdlSystemServices, SteadySecondsCountFromTheStartAndNeverGoBack) {
  SdlLoop loop;
  SdlSystemServices system(loop);
  const double first = system.steadySeconds();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);  // counted from the object's making, not from some epoch
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double second = system.steadySeconds();
  // The sleep lasts at least 30 ms; the upper bound leaves room for a busy machine.
  EXPECT_GE(second - first, 0.025);
  EXPECT_LT(second - first, 5.0);
}

TEST(SdlSystemServices, LocalDateTimeIsTheLocalClockToTheMinute) {
  SdlLoop loop;
  SdlSystemServices system(loop);
  // TZ for this process only: the date follows the local zone, not UTC.
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "UTC-3", 1);  // three hours east of UTC
  ::tzset();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const std::string shown = system.localDateTime();
    if (std::time(nullptr) / 60 != before / 60) continue;  // the minute turned over
    // Shifting by 10800 seconds and formatting as UTC gives the local time without using the zone
    // under test: 22:30 UTC becomes 01:30 the next day.
    const std::time_t east = before + 3 * 3600;
    std::tm utc{};
    ::gmtime_r(&east, &utc);
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M", &utc);
    EXPECT_EQ(shown, expected);
    // Leaves only the loop, since TZ still has to be restored below.
    break;
  }
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

// SDL opens web pages with xdg-open on Linux; a stand-in on PATH records the
// address it was given.
TEST(SdlSystemServices, OpenUrlHandsTheAddressToTheSystemBrowser) {
#ifdef __linux__
  SdlLoop loop;
  SdlSystemServices system(loop);
  // The process id keeps simultaneous runs out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("lumeno_open_url_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path record = dir / "opened.txt";
  {
    std::ofstream script(dir / "xdg-open");
    // The address goes to a .part file that is then renamed, so the record never exists half
    // written.
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << record.string() << ".part'\nmv '" << record.string()
           << ".part' '" << record.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* before = std::getenv("PATH");
  const std::string saved = before ? before : "";
  // The directory goes first to win the lookup; the rest stays so the script can find mv.
  setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
  const bool opened = system.openUrl("https://example.com/a?b=c&d=e");
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(opened);
  // The script may still be running when openUrl returns, so wait up to 200 × 10 ms, or two
  // seconds.
  for (int i = 0; i < 200 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(firstLine(record), "https://example.com/a?b=c&d=e");
  fs::remove_all(dir);
#else
  GTEST_SKIP() << "the stand-in browser is a Linux shell script";
#endif
}

}  // namespace
