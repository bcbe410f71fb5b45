#pragma once
// ProgressSink: what the lessons (and the reading room) tell the learner's
// progress record. A lesson says what happened, when it happens; the record
// stamps it with the time, works out the figures and keeps them. Lessons
// never read a clock: how long something took is the record's business.
//
// Every operation does nothing by default, so a scene made without a record
// (ProgressSink::none(), tests) keeps nothing. Lessons are numbered 1 to 9;
// a number outside that, or a call that fits no open run, is passed over.

#include <string>
#include <vector>

namespace lumeno {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;

  // A sink that keeps nothing.
  static ProgressSink& none();

  // ---- Every lesson ----
  // The lesson was opened (one more visit, and when).
  virtual void lessonOpened(int /*lesson*/) {}
  // Its goal was reached: the free building lesson's first row read aloud,
  // the last word of lessons 6 to 8, both psalms of lesson 9. The quiz and
  // table lessons reach theirs through quizFinished and tableFinished.
  virtual void goalReached(int /*lesson*/) {}

  // ---- The find quiz of lessons 1, 3 and 4 ----
  // A new quiz starts; a run left unfinished before it is dropped.
  virtual void quizStarted(int /*lesson*/) {}
  // The question asked now has been spoken to its end: its answer time runs
  // from here. Said again for the same question (after a wrong answer) it
  // changes nothing.
  virtual void questionSpoken(int /*lesson*/) {}
  // A block was pressed as the answer to the question asked.
  virtual void quizAnswered(int /*lesson*/, bool /*right*/) {}
  // The last question was answered right: the run is kept and the lesson
  // counts as finished.
  virtual void quizFinished(int /*lesson*/) {}

  // ---- The alphabet table of lesson 2 ----
  // A new table was laid out; its last letter was placed (kept, finished).
  virtual void tableStarted() {}
  virtual void tableFinished() {}

  // ---- The words of lessons 6 to 8 ----
  // A built row was checked against the word asked (its gloss): a wrong
  // row is one more try, the right one keeps the word with its tries.
  virtual void wordTried(int /*lesson*/, const std::string& /*word*/, bool /*right*/) {}

  // ---- The psalms of lesson 9 (126 and 23) ----
  // The word of cell `slot` was found; it stays found between visits.
  virtual void psalmWordFound(int /*psalm*/, int /*slot*/) {}
  // The cells found so far, ascending.
  virtual std::vector<int> psalmWordsFound(int /*psalm*/) const { return {}; }
  // "Start again": no word of either psalm is found any more.
  virtual void psalmsRestarted() {}

  // ---- The reading room ----
  // A timed reading of the text `textId` (the library's id of the text, or
  // "own") at `wordsPerMinute` (above 0; anything else is refused).
  virtual void recordTimedReading(const std::string& /*textId*/, double /*wordsPerMinute*/) {}
};

}  // namespace lumeno
