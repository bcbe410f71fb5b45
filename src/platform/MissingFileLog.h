#pragma once
// Log lines for files of the install folder that cannot be had: each path is
// reported once for each reason, and when a whole folder is missing (an
// install without its sounds/ or maps/) that folder is reported once in place
// of every file in it. Nothing is shown to the learner; the log is for
// whoever installed the app. Used on the loop's thread only.

#include <functional>
#include <set>
#include <string>

namespace lumeno::platform {

class Files;

class MissingFileLog {
 public:
  // `kind` names the files in the lines ("recording", "word picture");
  // `instead` says what happens in their place ("it is not heard");
  // `installFolder` is where the files were looked for, named in the line of
  // a missing folder (empty: not named).
  MissingFileLog(std::string kind, std::string instead, std::string installFolder = {});

  // A file at `path` (relative to the install folder) could not be loaded,
  // for the reason `why`. `missingFolder` is the outermost folder of the
  // path that does not exist ("sounds/"), or empty when the file's own
  // folder is there.
  void report(const std::string& path, const std::string& why, const std::string& missingFolder);
  // The same, with the missing folder asked of `files`.
  void report(const std::string& path, const std::string& why, const Files& files);

  // The outermost folder of `path` ("sounds/", "sounds/ABSounds2/A/") that
  // `folderExists` denies, or empty when every folder of the path exists.
  // The last part of the path is the file and is not asked about.
  static std::string missingFolderOf(const std::string& path,
                                     const std::function<bool(const std::string& folder)>& folderExists);

 private:
  std::string kind_;
  std::string instead_;
  std::string installFolder_;
  std::set<std::string> reported_;  // path and reason
  std::set<std::string> folders_;
};

}  // namespace lumeno::platform
