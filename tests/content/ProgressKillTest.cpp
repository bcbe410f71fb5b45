// A learner's record written through the real private storage by another
// process that is killed (SIGKILL) at a random moment, again and again: the
// file is always one whole record, and no finished quiz that a save had
// reached is ever lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "content/LearnerProgress.h"
#include "platform/sdl/PrefStorage.h"
#include "platform/testing/FakeServices.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;
constexpr const char* File = "progress.txt";
constexpr int Answers = 31;

// The child: loads the record and adds one quiz of 31 answers after another,
// each saved at once, until it is killed. Each run's time is one more than
// the run before it, so the record's runs must always read n, n + 1, ...
[[noreturn]] void writeForever(const std::string& folder) {
  platform::PrefStorage storage(folder);
  platform::testing::FakeSystemServices clock;
  LearnerProgress progress(storage, clock, File);
  progress.load();
  while (true) {
    const auto& kept = progress.record().lesson(1)->quizzes;
    const double runs = kept.empty() ? 0 : kept.back().seconds + 1;
    const double start = runs * 1000;
    clock.steadyNow = start;
    progress.quizStarted(1);
    for (int a = 0; a < Answers; ++a) {
      progress.questionSpoken(1);
      clock.steadyNow += 0.01 * (a + 1);
      progress.quizAnswered(1, true);
    }
    clock.steadyNow = start + runs;
    progress.quizFinished(1);
  }
}

TEST(ProgressKill, AKilledWriterNeverLeavesADamagedOrShorterRecord) {
  const fs::path folder = fs::temp_directory_path() / ("lumeno_progress_kill_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::mt19937 random(20270105u);
  std::uniform_int_distribution<int> delayMicros(200, 40'000);
  platform::PrefStorage reader(folder.string());
  double newest = -1;  // the newest run's time seen so far
  int roundsThatWrote = 0;
  constexpr int Rounds = 40;
  for (int round = 0; round < Rounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) writeForever(folder.string());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

    const auto text = reader.read(File, lumeno::LearnerProgress::MaxFileBytes);
    if (!text) {
      ASSERT_LT(newest, 0) << "round " << round << ": the record went missing";
      continue;
    }
    const ProgressParse parsed = ProgressRecord::parse(*text);
    ASSERT_EQ(parsed.outcome, ProgressParse::Outcome::Read) << "round " << round << ": " << parsed.why;
    const auto& runs = parsed.record->lesson(1)->quizzes;
    ASSERT_FALSE(runs.empty());
    // Every run since the first kept (the oldest go beyond 1,000), in order.
    const double first = runs.front().seconds;
    EXPECT_TRUE(first == 0 || runs.size() == ProgressRecord::MaxEntries) << "round " << round;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      ASSERT_DOUBLE_EQ(runs[i].seconds, first + static_cast<double>(i)) << "run " << i;
      ASSERT_EQ(runs[i].answerSeconds.size(), static_cast<std::size_t>(Answers));
    }
    ASSERT_GE(runs.back().seconds, newest) << "round " << round << ": finished quizzes were lost";
    if (runs.back().seconds > newest) ++roundsThatWrote;
    newest = runs.back().seconds;
    // Nothing was set aside: the file was never found damaged.
    ASSERT_FALSE(fs::exists(folder / "progress.txt.damaged"));
  }
  // The kills came at all moments, so most rounds got some saves done.
  EXPECT_GT(roundsThatWrote, Rounds / 2);
  EXPECT_GT(newest, 0);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace lumeno
