#pragma once
// Learners: the learners of this computer and the one learning now. Each
// learner has a progress record of their own (LearnerProgress) and a reading
// choice of their own (ReadingChoice), each in a file of the private storage
// folder named for the learner: learner 1 keeps "progress.txt" and
// "dialect.ini" (the names of a computer with one learner), learner n
// "progress-n.txt" and "dialect-n.ini".
//
// The list is the file "learners.txt":
//   lumeno-learners 1      format and version
//   learner 1 Dana         id and name (%XX-escaped as in the record); learner 1
//   learner 2 Noam         may have no name, the others have one
//   end
// A missing list is learner 1 alone, unnamed; a damaged or later one is kept
// beside it as in the record, said once in the log, and the list is made
// again from the records of learners 2 to 8, each of which names its
// learner, so that no learner's record is lost with the list.
//
// The root makes one at start-up and hands it to every scene through
// Globals; lessons reach the record only as a ProgressSink
// (Globals::progress()). Learner 1 is learning until another is chosen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/LearnerProgress.h"
#include "platform/Storage.h"
#include "platform/SystemServices.h"

namespace lumeno {

class Learners {
 public:
  static constexpr const char* FileName = "learners.txt";
  static constexpr int MaxLearners = 8;
  static constexpr std::size_t MaxNameBytes = 40;

  struct Learner {
    int id = 1;
    std::string name;  // empty: learner 1 before anyone named them
    bool operator==(const Learner&) const = default;
  };

  // `storage` and `system` (the clock) outlive this object.
  Learners(platform::Storage& storage, platform::SystemServices& system);

  // Reads the list and the record of learner 1, who is learning now.
  void load();

  const std::vector<Learner>& all() const { return list_; }
  const Learner& current() const { return list_[current_]; }
  // With more than one learner the menu asks who is learning.
  bool asksWho() const { return list_.size() > 1; }
  // The learner's name, or "Learner 1" while learner 1 has none.
  static std::string shownName(const Learner& learner);

  // Why `name` cannot be a new learner's, in plain words; "" when it can.
  // A name is trimmed of spaces; it is refused empty, longer than
  // MaxNameBytes, with a line break or a control character, or when a
  // learner of that name (upper and lower case alike) is there already;
  // and any name when there are MaxLearners.
  // `except`: the learner being renamed (their own name is no clash, and
  // the number of learners does not grow).
  std::string problemWith(const std::string& name, int except = 0) const;
  // Whether two names are one for the list: trimmed, upper and lower case alike.
  static bool sameName(const std::string& a, const std::string& b);
  // Adds a learner: the list and their empty record (which names them) are
  // saved at once. Their id, or nullopt when problemWith finds a problem or
  // the list could not be saved.
  std::optional<int> add(const std::string& name);
  // Gives learner `id` a name (learner 1, who had none); false when the name
  // has a problem or there is no such learner.
  bool rename(int id, const std::string& name);

  // Makes learner `id` the one learning now and reads their record; false
  // (nothing changes) for an id not in the list.
  bool choose(int id);

  // The record of the learner learning now.
  LearnerProgress& progress() { return *progress_; }
  const ProgressRecord& record() const { return progress_->record(); }
  // The reading choice's file of the learner learning now.
  std::string readingFile() const { return readingFile(current().id); }

  // The files of learner `id` (1, 2, ...).
  static std::string progressFile(int id);
  static std::string readingFile(int id);

 private:
  bool save();
  bool readList();
  void rebuildFromRecords();
  static std::string trimmed(const std::string& name);

  platform::Storage& storage_;
  platform::SystemServices& system_;
  std::vector<Learner> list_{Learner{}};
  std::size_t current_ = 0;
  std::unique_ptr<LearnerProgress> progress_;
};

}  // namespace lumeno
