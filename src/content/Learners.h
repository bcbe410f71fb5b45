#pragma once
// Learners: the learners of this computer and the one learning now. Each
// learner has a progress record of their own (LearnerProgress) and a reading
// choice of their own (ReadingChoice), each in a file of the private storage
// folder named for the learner: learner 1 keeps "progress.txt" and
// "dialect.ini", learner n "progress-n.txt" and "dialect-n.ini".
//
// The root makes one at start-up and hands it to every scene through
// Globals; lessons reach the record only as a ProgressSink
// (Globals::progress()).

#include <string>

#include "content/LearnerProgress.h"
#include "platform/Storage.h"
#include "platform/SystemServices.h"

namespace lumeno {

class Learners {
 public:
  // `storage` and `system` (the clock) outlive this object.
  Learners(platform::Storage& storage, platform::SystemServices& system);

  // Reads the record of the learner learning now.
  void load();

  // The record of the learner learning now.
  LearnerProgress& progress() { return progress_; }
  const ProgressRecord& record() const { return progress_.record(); }

  // The files of learner `id` (1, 2, ...).
  static std::string progressFile(int id);
  static std::string readingFile(int id);

 private:
  platform::Storage& storage_;
  platform::SystemServices& system_;
  LearnerProgress progress_;
};

}  // namespace lumeno
