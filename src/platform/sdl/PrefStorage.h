#pragma once
// The app's private storage folder (SDL_GetPrefPath), for small text files.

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

  // The folder, ending in "/"; empty when there is none.
  const std::string& folder() const { return folder_; }

  // Whether `name` is a plain file name: no folders, not "." or "..", not
  // empty. Any other name reads as missing and is never written.
  static bool isPlainName(const std::string& name);

  // The name a save writes first, before it renames it over the file:
  // "<name>.new-" and eight random hexadecimal digits. Such a file left by a
  // run that was killed mid-save is removed at the next start once it is an
  // hour old (a save takes far less, even in another running instance).
  static bool isTemporaryName(const std::string& name);

 protected:
  // Opens without blocking (a pipe in the file's place cannot stall the
  // start) and reads at most `limit` + 1 bytes.
  FileText readFile(const std::string& name, std::size_t limit) override;
  // Writes a fresh temporary name in the same folder, opened exclusively and
  // without following a link (a link planted there, or another running
  // instance saving the same file, cannot be written through), flushes it
  // to the disk, renames it over the file and flushes the folder.
  bool writeFile(const std::string& name, const std::string& text, std::string& error) override;
  // "<name>.damaged", "<name>.damaged-2", ...: the first that does not
  // exist, renamed to without replacing anything.
  std::optional<std::string> setAsideFile(const std::string& name, std::string& error) override;
  // Unlinks the file (a link itself, never what it points to) and flushes
  // the folder.
  bool removeFile(const std::string& name, std::string& error) override;
  std::string place() const override;

 private:
  void checkFolder();
  void removeStaleTemporaries();
  void flushFolder();

  std::string folder_;
  bool writable_ = false;
};

}  // namespace lumeno::platform
