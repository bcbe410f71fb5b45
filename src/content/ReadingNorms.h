#pragma once
// ReadingNorms: the published fluency norms for beginning readers of pointed
// Hebrew that the progress page sets the learner's figures beside (Kriah
// fluency standards, training.kriah.org, 2016), and the arithmetic that
// compares a figure with them.
//
// They are a guide for a parent or teacher, not a test. The app cannot hear
// the learner read, so what it measures is not what the norms measure: in
// the letter and vowel-mark quizzes, the time from the end of each spoken
// question to the right click; in the reading room's timed reading, words a
// minute as the learner marks them off. The page says so beside each figure.

#include <optional>
#include <string>
#include <vector>

namespace lumeno {

class ReadingNorms {
 public:
  // All the letters named within 50 seconds: 1.6 seconds a letter.
  static constexpr double AllLettersSeconds = 50;
  static constexpr double LetterSeconds = 1.6;
  // A syllable read within 0.8 seconds (nothing in the app measures it).
  static constexpr double SyllableSeconds = 0.8;

  // Words a minute at the end of a year of school.
  struct Pace {
    double wordsPerMinute;
    const char* endOf;  // "pre-1A", "grade 1", "grade 2"
  };
  static const std::vector<Pace>& paces();

  // The letter guide for a quiz of `items` questions: 1.6 s each.
  static double quizGuideSeconds(int items) { return items * LetterSeconds; }
  // Whether an answer time is within the letter guide (1.6 s or less).
  static bool withinLetterGuide(double seconds) { return seconds <= LetterSeconds + 1e-9; }
  // How many of these answer times are within the letter guide.
  static int answersWithinLetterGuide(const std::vector<double>& seconds);
  // The seconds a word takes at a pace.
  static double secondsPerWord(double wordsPerMinute) { return 60 / wordsPerMinute; }
  // The highest pace reached (its "end of"), or nullopt below the first.
  static std::optional<Pace> paceReached(double wordsPerMinute);
  // In plain words, for the page: "at the guide for the end of grade 1 (45 a
  // minute)", "below the guide for the end of pre-1A (25 a minute)".
  static std::string paceInWords(double wordsPerMinute);

  // The middle of a list of times (the mean of the two middle ones for an
  // even count): half the answers were faster. nullopt for none.
  static std::optional<double> typical(std::vector<double> seconds);
};

}  // namespace lumeno
