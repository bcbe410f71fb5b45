#pragma once
// A learner's progress record on a fixture's test storage and clock, made the
// record the fixture's lessons report to (Globals::progress()) for as long
// as it lives. The test moves the clock itself (p.system.steadyNow).

#include "content/Globals.h"
#include "content/Learners.h"
#include "platform/testing/TestPlatform.h"

namespace lumeno::testing {

class RecordingLearner {
 public:
  RecordingLearner(Globals& globals, platform::testing::TestPlatform& p)
      : globals_(globals), learners_(p.storage, p.system) {
    learners_.load();
    globals_.learners = &learners_;
  }
  ~RecordingLearner() { globals_.learners = nullptr; }
  RecordingLearner(const RecordingLearner&) = delete;
  RecordingLearner& operator=(const RecordingLearner&) = delete;

  const ProgressRecord& record() const { return learners_.record(); }
  const ProgressRecord::Lesson& lesson(int n) const { return *record().lesson(n); }
  Learners& learners() { return learners_; }

 private:
  Globals& globals_;
  Learners learners_;
};

}  // namespace lumeno::testing
