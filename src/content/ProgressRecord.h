#pragma once
// ProgressRecord: what one learner has done, as it is kept between runs in
// the learner's progress file, and the file's text.
//
// The text is line by line, plain ASCII, one space between fields:
//
//   lumeno-progress 2                         format and version
//   learner Dana                              the learner's name (from format 2 on;
//                                             none: learner 1 before anyone named them)
//   lesson 1 1 5 2 2027-01-05T16:20           lesson, finished (0/1), times opened,
//                                             times finished, last opened ("-": never)
//   quiz 1 2027-01-05T16:20 95.25 3 1.2 0.85  lesson (1, 3, 4), when, seconds from the
//                                             start to the last right answer, wrong
//                                             answers, then each answer's seconds
//   table 2027-01-05T16:30 120.5              lesson 2: when, seconds to the last letter
//   word 6 2027-01-05T16:40 2 I_fear          lesson (6 to 8), when, tries, the word's gloss
//   found 126 0 3 5                           a psalm (126, 23) and its cells found, ascending
//   reading 2027-01-05T17:00 32.5 psalm121    timed reading: when, words a minute, the text
//   end                                       nothing may follow
//
// Format 1 (the first, without the learner's name) is read as well. Times
// ("when") are local, to the minute. Texts at the end of a line (a
// gloss, a text's id) have every byte below "!", "%" and DEL written as %XX.
// Lines of one kind keep their order: the oldest first. A text that breaks
// any of these rules is damaged as a whole (parse says where): a record is
// either read whole or not at all.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

struct ProgressParse;

struct ProgressRecord {
  static constexpr int FormatVersion = 2;
  static constexpr int LessonCount = 9;
  // Runs, words and readings kept of each kind for each lesson: the oldest
  // go first, so that the file stays small (a few hundred kilobytes at most).
  static constexpr std::size_t MaxEntries = 1000;
  // Figures beyond these are damage in a file, and are never recorded.
  static constexpr double MaxSeconds = 1e7;  // about 115 days
  static constexpr double MaxWordsPerMinute = 10'000;
  static constexpr std::size_t MaxAnswers = 1000;
  static constexpr int MaxSlot = 100'000;
  // The two psalms of lesson 9, by number.
  static constexpr int Psalm126 = 126, Psalm23 = 23;

  // One whole find quiz (lessons 1, 3 and 4).
  struct QuizRun {
    std::string when;
    double seconds = 0;                 // from the quiz's start to its last right answer
    int wrongAnswers = 0;
    std::vector<double> answerSeconds;  // per question, from the end of its asking to the right answer
    bool operator==(const QuizRun&) const = default;
  };
  // One finished alphabet table (lesson 2).
  struct TableRun {
    std::string when;
    double seconds = 0;  // from the board's building to its last letter placed
    bool operator==(const TableRun&) const = default;
  };
  // A word built right (lessons 6 to 8).
  struct BuiltWord {
    std::string when;
    int tries = 1;  // rows checked for it, the right one included
    std::string word;
    bool operator==(const BuiltWord&) const = default;
  };
  // A timed reading in the reading room.
  struct TimedReading {
    std::string when;
    double wordsPerMinute = 0;
    std::string textId;
    bool operator==(const TimedReading&) const = default;
  };

  struct Lesson {
    bool finished = false;  // its goal reached at least once
    int opened = 0;
    int finishes = 0;
    std::string lastOpened;  // empty: never
    std::vector<QuizRun> quizzes;
    std::vector<TableRun> tables;
    std::vector<BuiltWord> words;
    bool operator==(const Lesson&) const = default;
    bool untouched() const { return *this == Lesson{}; }
  };

  // Whose record it is, so that the list of learners can be made again from
  // the records if it is lost; empty while the learner has no name.
  std::string learner;
  std::array<Lesson, LessonCount> lessons;
  // Lesson 9: each psalm's cells whose word was found, ascending.
  std::map<int, std::vector<int>> found;
  std::vector<TimedReading> readings;

  bool operator==(const ProgressRecord&) const = default;

  // Lesson n (1 to 9); nullptr for any other number.
  Lesson* lesson(int n);
  const Lesson* lesson(int n) const;
  // Nothing done yet.
  bool empty() const { return *this == ProgressRecord{}; }

  // Whether the record keeps this kind of figure for lesson n.
  static bool hasQuiz(int lesson) { return lesson == 1 || lesson == 3 || lesson == 4; }
  static bool hasWords(int lesson) { return lesson >= 6 && lesson <= 8; }
  static bool isPsalm(int psalm) { return psalm == Psalm126 || psalm == Psalm23; }
  // "2027-01-05T16:20": four digits, "-", two, "-", two, "T", two, ":", two.
  static bool isTime(std::string_view text);
  // Drops the oldest entries beyond MaxEntries.
  void trim();

  // The file's text.
  std::string format() const;

  // Reads a file's text (ProgressParse says what it found).
  static ProgressParse parse(std::string_view text);

  // The lines of a stored text, without their line ends ("\n" or "\r\n");
  // a last line end makes no empty line.
  static std::vector<std::string_view> lines(std::string_view text);

  // %XX for every byte below "!", "%" and DEL; and back (nullopt for a bad
  // escape or an empty text).
  static std::string escape(std::string_view text);
  static std::optional<std::string> unescape(std::string_view text);
};

// What ProgressRecord::parse found in a text. Versions from 1 to
// FormatVersion are read; a higher one is Newer (written by a later version
// of the app); anything else that breaks the format is Damaged.
struct ProgressParse {
  enum class Outcome { Read, Damaged, Newer } outcome = Outcome::Damaged;
  std::optional<ProgressRecord> record;  // Read only
  int version = 0;                       // the version the text says it has (0: none)
  std::string why;                       // Damaged, Newer: what is wrong, for the log
};

}  // namespace lumeno
