#pragma once
// The app's private storage folder (SDL_GetPrefPath), for small text files.

#include <set>
#include <string>

#include "platform/Storage.h"

namespace lumeno::platform {

class PrefStorage : public Storage {
 public:
  static constexpr const char* Organisation = "Lumeno";
  static constexpr const char* AppName = "Lumeno";

  // The system's private folder for this app; SDL creates it when missing.
  // A folder that cannot be made or written is said once in the log, here:
  // the run goes on and keeps nothing.
  PrefStorage();
  // Files in `folder` instead (tests); the folder is not created.
  explicit PrefStorage(std::string folder);

  // `name` must be a plain file name: no folders, not "." or "..", not empty.
  // Any other name reads as missing and is never written.
  std::optional<std::string> readText(const std::string& name) override;
  // Writes "<name>.new" beside the file, flushes it to the disk, then renames
  // it over the old file, so the file is always either the old or the new text.
  // A failure is logged once for each file and reason, and a full or
  // read-only folder once for all files; in a folder that could not be
  // written from the start, nothing more is said.
  bool writeText(const std::string& name, const std::string& text) override;

  // The folder, ending in "/"; empty when there is none.
  const std::string& folder() const { return folder_; }

  static bool isPlainName(const std::string& name);

 private:
  void checkFolder();
  void failed(const std::string& name, int error);

  std::string folder_;
  bool writable_ = false;
  std::set<std::string> failures_;  // file and reason, each logged once
};

}  // namespace lumeno::platform
