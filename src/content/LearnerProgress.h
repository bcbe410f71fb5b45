#pragma once
// LearnerProgress: one learner's progress record, kept in one file of the
// private storage folder (ProgressRecord gives its text). It is the
// ProgressSink the lessons report to while this learner is learning: it
// stamps what they report with the steady clock (how long) and the local
// date and time (when), works out the figures, and saves the whole file
// after every change that matters (a visit, a finished quiz or table, a word
// built, a psalm word found, a reading), so that a crash at any moment loses
// at most a quiz or table still under way. The storage replaces the file
// atomically.
//
// The file at load:
//   - missing: a fresh record;
//   - empty, damaged, written by a later version, or unreadable: a fresh
//     record too, and the storage sets the file aside under a name of its
//     own ("progress.txt.damaged", then "progress.txt.damaged-2" ...); one
//     line in the log says what was wrong and where the file went. While it
//     cannot be set aside, the storage holds it: nothing is saved over it,
//     and each save tries again to set it aside first.
//   - an earlier version of the format: read, and saved in the current one
//     at the next change.
// A save that fails (a full disk, a read-only folder) keeps the record in
// memory for the run; the next change saves everything again. The storage
// logs the failure, once for each reason.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/ProgressRecord.h"
#include "content/ProgressSink.h"
#include "platform/Storage.h"
#include "platform/SystemServices.h"

namespace lumeno {

class LearnerProgress : public ProgressSink {
 public:
  // `storage` and `clock` outlive this object. Nothing is read until load().
  LearnerProgress(platform::Storage& storage, platform::SystemServices& clock, std::string fileName);

  // The largest file read: the record keeps to MaxEntries of each kind, a
  // few hundred kilobytes.
  static constexpr std::size_t MaxFileBytes = 1 << 20;

  // Reads the file (see above). Returns what it found.
  enum class Loaded { Fresh, Read, SetAside, Kept };  // Kept: damaged and not yet set aside
  Loaded load();

  const ProgressRecord& record() const { return record_; }
  const std::string& fileName() const { return fileName_; }

  // Forgets everything this learner did (the page's reset), but not who
  // they are, and saves the empty record at once. Returns false when it
  // could not be saved.
  bool reset();
  // Names the learner in their record, saved at once.
  bool setLearnerName(const std::string& name);

  // Whether the last save reached the file (true before any save).
  bool saved() const { return saved_; }

  // ---- ProgressSink ----
  void lessonOpened(int lesson) override;
  void goalReached(int lesson) override;
  void quizStarted(int lesson) override;
  void questionSpoken(int lesson) override;
  void quizAnswered(int lesson, bool right) override;
  void quizFinished(int lesson) override;
  void tableStarted() override;
  void tableFinished() override;
  void wordTried(int lesson, const std::string& word, bool right) override;
  void psalmWordFound(int psalm, int slot) override;
  std::vector<int> psalmWordsFound(int psalm) const override;
  void psalmsRestarted() override;
  void recordTimedReading(const std::string& textId, double wordsPerMinute) override;

  // Times are kept to the hundredth of a second.
  static double rounded(double seconds);

 private:
  struct OpenQuiz {
    double started = 0;
    std::optional<double> askedAt;  // the question asked now was spoken to its end
    std::vector<double> answers;
    int wrong = 0;
  };
  struct OpenWord {
    std::string word;
    int tries = 0;
  };

  bool save();
  void finish(ProgressRecord::Lesson& lesson);
  double now() const { return clock_.steadySeconds(); }
  // The local date and time, for "when".
  std::string stamp() const;

  platform::Storage& storage_;
  platform::SystemServices& clock_;
  std::string fileName_;
  ProgressRecord record_;
  std::map<int, OpenQuiz> quizzes_;  // by lesson
  std::optional<double> tableStarted_;
  std::map<int, OpenWord> words_;    // by lesson
  bool saved_ = true;
};

}  // namespace lumeno
