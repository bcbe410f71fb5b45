#pragma once
// The reading a learner or parent chooses in the main menu: Sephardi ("S") or
// Ashkenazi ("A"). The choice lasts between runs in the file "dialect.ini" in
// the app's private storage folder, beside the usage counter: its whole
// content is the dialect's letter, written whole and replaced atomically. A
// missing file leaves the build's dialect; so does an unreadable one, or one
// that holds anything else, which the storage then holds as it is (logged
// once) until the learner switches the reading. A build for dialect "C"
// offers no choice and ignores the file.

#include <string>
#include <string_view>
#include <utility>

#include "platform/Storage.h"

namespace lumeno {

class ReadingChoice {
 public:
  static constexpr const char* FileName = "dialect.ini";

  // `storage` must outlive this object. `file`: the learner's reading
  // choice (Learners::readingFile); FileName is learner 1's.
  explicit ReadingChoice(platform::Storage& storage, std::string file = FileName)
      : storage_(storage), file_(std::move(file)) {}

  // Whether the learner may choose `dialect`, and may choose while it is the
  // dialect in use: "S" and "A".
  static bool offers(std::string_view dialect);
  // The choice the menu's switch makes from `dialect`: "A" from "S", "S" from
  // anything else.
  static std::string other(std::string_view dialect);

  // The dialect a run starts with: the kept choice when the build's dialect
  // is one the learner may choose and the file holds "S" or "A" (spaces and
  // line ends around it aside); otherwise `buildDialect`. A file that holds
  // anything else is held by the storage (kept, not written over).
  std::string startDialect(std::string_view buildDialect) const;

  // Keeps `dialect` for the next runs: the learner's own change, so a held
  // file is set aside first. Returns false, and writes nothing, for a
  // dialect the learner may not choose; false also when the file could not
  // be written (the file then holds the earlier choice, or none).
  bool keep(std::string_view dialect);

 private:
  platform::Storage& storage_;
  std::string file_;
};

}  // namespace lumeno
