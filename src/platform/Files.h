#pragma once
// Read-only access to the files installed with the app ("sounds/", "maps/"),
// in its install folder: beside the executable where it was built, its data
// folder (share/lumeno/) where it was installed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

class Files {
 public:
  virtual ~Files() = default;

  // The whole file at `path`, relative to the install folder. nullopt when it
  // is missing or cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> readInstallFile(const std::string& path) = 0;

  // True when `folder` (relative to the install folder, ending in "/") is a
  // folder there.
  virtual bool folderExists(const std::string& folder) const = 0;

  // The install folder, ending in "/".
  virtual std::string installFolder() const = 0;
};

}  // namespace lumeno::platform
