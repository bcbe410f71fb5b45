// The reading norms' arithmetic, as a table written from the published
// figures (Kriah fluency standards, 2016): 50 s for all the letters, 1.6 s a
// letter, 0.8 s a syllable, 25, 45 and 60 words a minute at the end of
// pre-1A, grade 1 and grade 2.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/ReadingNorms.h"

namespace lumeno {
namespace {

TEST(ReadingNorms, TheLetterGuideIsFiftySecondsForTheAlphabet) {
  // 50 s over the 31 letters and final forms is 1.6 s a letter, to a tenth.
  EXPECT_DOUBLE_EQ(std::round(ReadingNorms::AllLettersSeconds / 31 * 10) / 10, ReadingNorms::LetterSeconds);
  struct Case {
    int items;
    double guide;
  };
  for (const Case& c : {Case{31, 49.6}, Case{14, 22.4}, Case{1, 1.6}, Case{0, 0}})
    EXPECT_NEAR(ReadingNorms::quizGuideSeconds(c.items), c.guide, 1e-9) << c.items;
  EXPECT_DOUBLE_EQ(ReadingNorms::SyllableSeconds, 0.8);
}

TEST(ReadingNorms, AnAnswerIsWithinTheLetterGuideAtOnePointSixSecondsOrLess) {
  struct Case {
    double seconds;
    bool within;
  };
  for (const Case& c : {Case{0, true}, Case{1.2, true}, Case{1.6, true}, Case{1.61, false}, Case{12, false}})
    EXPECT_EQ(ReadingNorms::withinLetterGuide(c.seconds), c.within) << c.seconds;
  EXPECT_EQ(ReadingNorms::answersWithinLetterGuide({0.4, 1.6, 1.7, 3, 1.59}), 3);
  EXPECT_EQ(ReadingNorms::answersWithinLetterGuide({}), 0);
}

TEST(ReadingNorms, WordsAMinuteAreSetBesideTheThreePaces) {
  struct Case {
    double wordsPerMinute;
    std::optional<double> reached;
    std::string words;
    double secondsPerWord;
  };
  const std::vector<Case> cases = {
      {10, std::nullopt, "below the guide for the end of pre-1A (25 a minute)", 6},
      {24.9, std::nullopt, "below the guide for the end of pre-1A (25 a minute)", 60 / 24.9},
      {25, 25, "at the guide for the end of pre-1A (25 a minute)", 2.4},
      {44.9, 25, "at the guide for the end of pre-1A (25 a minute)", 60 / 44.9},
      {45, 45, "at the guide for the end of grade 1 (45 a minute)", 60.0 / 45},
      {59.99, 45, "at the guide for the end of grade 1 (45 a minute)", 60 / 59.99},
      {60, 60, "at the guide for the end of grade 2 (60 a minute)", 1},
      {150, 60, "at the guide for the end of grade 2 (60 a minute)", 0.4},
  };
  for (const Case& c : cases) {
    const auto reached = ReadingNorms::paceReached(c.wordsPerMinute);
    ASSERT_EQ(reached.has_value(), c.reached.has_value()) << c.wordsPerMinute;
    if (reached) {
      EXPECT_EQ(reached->wordsPerMinute, *c.reached) << c.wordsPerMinute;
    }
    EXPECT_EQ(ReadingNorms::paceInWords(c.wordsPerMinute), c.words);
    EXPECT_NEAR(ReadingNorms::secondsPerWord(c.wordsPerMinute), c.secondsPerWord, 1e-9);
  }
}

TEST(ReadingNorms, TheTypicalTimeIsTheMiddleOne) {
  struct Case {
    std::vector<double> seconds;
    std::optional<double> typical;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{2}, 2},
      {{3, 1, 2}, 2},
      {{30, 1, 2}, 2},  // one slow answer does not move it
      {{4, 1, 2, 3}, 2.5},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingNorms::typical(c.seconds), c.typical);
}

}  // namespace
}  // namespace lumeno
