#pragma once
// The app's data files ("sounds/", "maps/"), read whole from its data folder.

#include <string>

#include "platform/Files.h"

namespace lumeno::platform {

class InstallFiles : public Files {
 public:
  // The data folder of the running executable (dataFolder()).
  InstallFiles();
  // The files of `folder` instead (tests); "/" is added when missing.
  explicit InstallFiles(std::string folder);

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

  // Where the app's data lies, found from the folder that holds the
  // executable, so that the app runs alike where it was built and where it
  // was installed:
  // - the executable's own folder when it holds sounds/ or maps/ (the build
  //   tree, where the app runs in place);
  // - else `executableFolder` + `fromExecutable` when that is a folder (an
  //   installed tree: bin/lumeno finds ../share/lumeno/);
  // - else the executable's folder, so that what is missing is reported
  //   against the folder the app was started from.
  // `fromExecutable` is relative; the result is made plain (no "..") and
  // ends in "/".
  static std::string dataFolderFor(const std::string& executableFolder, const std::string& fromExecutable);
  // dataFolderFor the running executable (SDL_GetBasePath) and the install
  // layout of this build (../share/lumeno/ unless the build was configured
  // otherwise); the working folder when the executable's folder is unknown.
  static std::string dataFolder();

 private:
  std::string folder_;
};

}  // namespace lumeno::platform
