#pragma once
// The files installed beside the executable ("sounds/", "maps/"), read whole.

#include "platform/Files.h"

namespace lumeno::platform {

class InstallFiles : public Files {
 public:
  // The install folder is the executable's folder (SDL_GetBasePath).
  InstallFiles();

  // The whole file at `path`, relative to the install folder. nullopt when it
  // is missing, is not a regular file or cannot be read, and also when the
  // path would leave the install folder (absolute, or with a ".." part): the
  // app's own tables never name such paths. Safe from any thread.
  std::optional<std::vector<std::uint8_t>> readInstallFile(const std::string& path) override;

  // False, like readInstallFile, for a path that would leave the install folder.
  bool folderExists(const std::string& folder) const override;

  std::string installFolder() const override { return folder_; }

  // True when `path` names something inside the install folder: not empty, not
  // absolute, no ".." part, no backslash or NUL.
  static bool isInstallPath(const std::string& path);

 private:
  std::string folder_;
};

}  // namespace lumeno::platform
