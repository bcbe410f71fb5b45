/*
 * Keeps the log short when files fail to load, by remembering in two sets what was already
 * written. The overload taking Files first looks for a missing folder, then passes it on; a
 * missing folder takes precedence over the file's own reason.
 */
#include "platform/MissingFileLog.h"

#include <utility>

#include "platform/Files.h"
#include "platform/Log.h"

namespace lumeno::platform {

MissingFileLog::MissingFileLog(std::string kind, std::string instead, std::string installFolder)
    : kind_(std::move(kind)), instead_(std::move(instead)), installFolder_(std::move(installFolder)) {}

void MissingFileLog::report(const std::string& path, const std::string& why, const std::string& missingFolder) {
  if (!missingFolder.empty()) {
    if (folders_.insert(missingFolder).second)
      debugLog("the folder " + missingFolder + " is missing from the install folder" +
               (installFolder_.empty() ? "" : " " + installFolder_) + ": no " + kind_ +
               " in it can be loaded, and " + instead_);
    return;
  }
  // A path that fails for a second, different reason is logged again, since the key joins both.
  if (reported_.insert(path + '\n' + why).second) debugLog(kind_ + " " + path + ": " + why + "; " + instead_);
}

void MissingFileLog::report(const std::string& path, const std::string& why, const Files& files) {
  report(path, why, missingFolderOf(path, [&files](const std::string& folder) { return files.folderExists(folder); }));
}

std::string MissingFileLog::missingFolderOf(const std::string& path,
                                            const std::function<bool(const std::string& folder)>& folderExists) {
  // Works from the outside in: for "sounds/A/x.mp3" it asks about "sounds/", then "sounds/A/".
  // Searching from index 1 passes over a leading slash.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash + 1);
    if (!folderExists(folder)) return folder;
  }
  return {};
}

}  // namespace lumeno::platform
