#pragma once
// The app's private storage folder, for small text files (the usage counter).

#include <optional>
#include <string>

namespace lumeno::platform {

class Storage {
 public:
  virtual ~Storage() = default;

  // The text of the file `name` (a plain file name, no folders); nullopt when
  // it does not exist or cannot be read.
  virtual std::optional<std::string> readText(const std::string& name) = 0;

  // Replaces the file atomically: the text goes to a new file that is then
  // renamed over the old one, so a crash never leaves half a file. Returns
  // false when the file could not be written (the old file then stays). The
  // storage, which knows why, says so in the log, once for each reason; a
  // caller need not.
  virtual bool writeText(const std::string& name, const std::string& text) = 0;
};

}  // namespace lumeno::platform
