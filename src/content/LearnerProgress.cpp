/*
 * Turns the lessons' reports into entries of the record in memory and writes the whole record out
 * after a change. A quiz, a table or a word still being worked on lives outside the record, in
 * quizzes_, tableStarted_ and words_, and moves into it only when it is complete, so a save in
 * between writes nothing half done. The quiz calls follow an order: quizStarted opens the run,
 * questionSpoken and quizAnswered fill it, and quizFinished closes it. Reports that come without
 * their start are ignored.
 */
#include "content/LearnerProgress.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"

namespace lumeno {

std::string LearnerProgress::stamp() const {
  // A clock that gives no proper time (it never should) must not make the
  // record's file unreadable.
  const std::string time = clock_.localDateTime();
  return ProgressRecord::isTime(time) ? time : "1970-01-01T00:00";
}

LearnerProgress::LearnerProgress(platform::Storage& storage, platform::SystemServices& clock, std::string fileName)
    : storage_(storage), clock_(clock), fileName_(std::move(fileName)) {}

// Rounds by way of whole hundredths: 3.14159 becomes 314.159, then 314, then 3.14. Negative and
// non-finite times count as 0, and long ones stop at MaxSeconds.
double LearnerProgress::rounded(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return 0;
  return std::min(std::round(seconds * 100) / 100, ProgressRecord::MaxSeconds);
}

// ---- The file ----

LearnerProgress::Loaded LearnerProgress::load() {
  // The unfinished quizzes, words and table are cleared along with the record, since they belong
  // to the state before the load. The returns below that read nothing therefore leave a fresh
  // record behind.
  record_ = ProgressRecord{};
  quizzes_.clear();
  words_.clear();
  tableStarted_.reset();
  const auto text = storage_.read(fileName_, MaxFileBytes);
  if (!text) {
    if (!storage_.isHeld(fileName_)) return Loaded::Fresh;
    // There, but it cannot be read (the storage has said why): aside with it.
    return storage_.setAside(fileName_, {}) ? Loaded::SetAside : Loaded::Kept;
  }
  ProgressParse parsed = ProgressRecord::parse(*text);
  if (parsed.outcome == ProgressParse::Outcome::Read) {
    record_ = std::move(*parsed.record);
    return Loaded::Read;
  }
  // The storage sets it aside and says so; when it cannot, it holds the file,
  // and every save tries again before it writes.
  return storage_.setAside(fileName_, "it is no progress record this app reads: " + parsed.why) ? Loaded::SetAside
                                                                                                : Loaded::Kept;
}

bool LearnerProgress::save() {
  // The learner's own progress: a damaged file still in its place goes aside
  // before anything is written over it.
  record_.trim();
  saved_ = storage_.save(fileName_, record_.format(), platform::Storage::IfHeld::SetAside);
  return saved_;
}

bool LearnerProgress::reset() {
  // The name is copied first because the next assignment wipes the whole record, name included.
  const std::string name = record_.learner;
  record_ = ProgressRecord{};
  record_.learner = name;
  quizzes_.clear();
  words_.clear();
  tableStarted_.reset();
  return save();
}

bool LearnerProgress::setLearnerName(const std::string& name) {
  record_.learner = name;
  return save();
}

// ---- Every lesson ----

void LearnerProgress::lessonOpened(int lesson) {
  ProgressRecord::Lesson* l = record_.lesson(lesson);
  if (!l) return;
  ++l->opened;
  l->lastOpened = stamp();
  save();
}

// Does not save: the callers do that once, after the run and the counts are both in the record, so
// one write holds them together.
void LearnerProgress::finish(ProgressRecord::Lesson& lesson) {
  lesson.finished = true;
  ++lesson.finishes;
}

void LearnerProgress::goalReached(int lesson) {
  ProgressRecord::Lesson* l = record_.lesson(lesson);
  if (!l) return;
  finish(*l);
  save();
}

// ---- The find quiz ----

void LearnerProgress::quizStarted(int lesson) {
  if (!ProgressRecord::hasQuiz(lesson)) return;
  // Replaces a quiz of this lesson that was left unfinished; its answers and wrong count are
  // dropped.
  quizzes_[lesson] = OpenQuiz{now(), std::nullopt, {}, 0};
}

void LearnerProgress::questionSpoken(int lesson) {
  const auto open = quizzes_.find(lesson);
  // Only the first report for a question starts its clock. Hearing the question again does not
  // shorten the time, until a right answer clears askedAt for the next one.
  if (open == quizzes_.end() || open->second.askedAt) return;
  open->second.askedAt = now();
}

void LearnerProgress::quizAnswered(int lesson, bool right) {
  const auto open = quizzes_.find(lesson);
  if (open == quizzes_.end()) return;
  OpenQuiz& q = open->second;
  // Once the run holds MaxAnswers right answers, later answers are dropped, wrong ones too.
  if (q.answers.size() >= ProgressRecord::MaxAnswers) return;
  if (!right) {
    // askedAt stays set, so the time runs on through wrong tries. A question asked at 10.0,
    // answered wrongly at 12.0 and rightly at 15.5 gives one wrong answer and one time of 5.5
    // seconds.
    ++q.wrong;
    return;
  }
  // A right answer while the question was still being spoken took no time
  // of the learner's own.
  q.answers.push_back(q.askedAt ? rounded(now() - *q.askedAt) : 0);
  q.askedAt.reset();
}

void LearnerProgress::quizFinished(int lesson) {
  const auto open = quizzes_.find(lesson);
  if (open == quizzes_.end()) return;
  ProgressRecord::QuizRun run;
  run.when = stamp();
  run.seconds = rounded(now() - open->second.started);
  run.wrongAnswers = open->second.wrong;
  run.answerSeconds = std::move(open->second.answers);
  // Everything needed has been taken out by now: erasing makes `open` invalid.
  quizzes_.erase(open);
  // The pointer is used unchecked because quizStarted opens runs only for lessons that hasQuiz
  // accepts.
  ProgressRecord::Lesson& l = *record_.lesson(lesson);
  l.quizzes.push_back(std::move(run));
  finish(l);
  save();
}

// ---- The alphabet table ----

void LearnerProgress::tableStarted() { tableStarted_ = now(); }

void LearnerProgress::tableFinished() {
  if (!tableStarted_) return;
  ProgressRecord::Lesson& l = *record_.lesson(2);
  l.tables.push_back(ProgressRecord::TableRun{stamp(), rounded(now() - *tableStarted_)});
  tableStarted_.reset();
  finish(l);
  save();
}

// ---- Words ----

void LearnerProgress::wordTried(int lesson, const std::string& word, bool right) {
  if (!ProgressRecord::hasWords(lesson) || word.empty()) return;
  // A lesson seen for the first time gets an entry with an empty word. That differs from the word
  // tried, which cannot be empty here, so the count starts at 0. Trying another word also starts
  // again: two misses on one word do not count toward the next.
  OpenWord& w = words_[lesson];
  if (w.word != word) w = OpenWord{word, 0};
  ++w.tries;
  if (!right) return;
  record_.lesson(lesson)->words.push_back(ProgressRecord::BuiltWord{stamp(), w.tries, word});
  // Without this, building the same word again would go on from the old count instead of starting
  // at one try.
  words_.erase(lesson);
  save();
}

// ---- Psalms ----

void LearnerProgress::psalmWordFound(int psalm, int slot) {
  if (!ProgressRecord::isPsalm(psalm) || slot < 0 || slot > ProgressRecord::MaxSlot) return;
  std::vector<int>& slots = record_.found[psalm];
  // The slots are kept ascending and without duplicates, which the binary search relies on. With
  // 2, 5, 9 found, slot 7 goes in before 9, while slot 5 is there already and causes no save.
  const auto at = std::lower_bound(slots.begin(), slots.end(), slot);
  if (at != slots.end() && *at == slot) return;
  slots.insert(at, slot);
  save();
}

std::vector<int> LearnerProgress::psalmWordsFound(int psalm) const {
  const auto it = record_.found.find(psalm);
  return it == record_.found.end() ? std::vector<int>{} : it->second;
}

void LearnerProgress::psalmsRestarted() {
  if (record_.found.empty()) return;
  record_.found.clear();
  save();
}

// ---- Reading ----

void LearnerProgress::recordTimedReading(const std::string& textId, double wordsPerMinute) {
  // Kept to one decimal: 87.46 becomes 87.5. The limits are tested on the rounded figure, so 0.04,
  // which rounds to 0, is refused rather than stored as 0.
  const double kept = std::round(wordsPerMinute * 10) / 10;
  if (textId.empty() || !std::isfinite(wordsPerMinute) || kept <= 0 || kept > ProgressRecord::MaxWordsPerMinute) {
    platform::debugLog("progress: a timed reading of \"" + textId + "\" at " + std::to_string(wordsPerMinute) +
                       " words a minute is not kept");
    return;
  }
  record_.readings.push_back(
      ProgressRecord::TimedReading{stamp(), kept, textId});
  save();
}

}  // namespace lumeno
