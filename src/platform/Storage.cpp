/*
 * Puts the rules for held files on top of the backend's file operations. Two members carry them:
 * held_ decides which names may be read, written or removed, and said_ which log lines have
 * already been written. Both live only in memory, so a new run finds an unusable file afresh. A
 * reader calls read, then hold or setAside if the text is no use; a held name is released only
 * once its file has been renamed.
 */
#include "platform/Storage.h"

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

namespace lumeno::platform {

namespace {

constexpr const char* KeptAsItIs =
    "; it is kept as it is (set aside under another name if the learner changes that setting), and this run goes "
    "on without it";

}  // namespace

std::optional<std::string> Storage::read(const std::string& name, std::size_t limit) {
  if (isHeld(name)) return std::nullopt;
  FileText file = readFile(name, limit);
  switch (file.outcome) {
    case FileText::Outcome::Missing: return std::nullopt;
    case FileText::Outcome::Read: return std::move(file.text);
    case FileText::Outcome::Failed: break;
  }
  // Only Failed gets here. A missing file is not held, so a later save may create it.
  held_[name] = file.error;
  logOnce(name, "read\n" + file.error, "cannot read " + name + " in " + place() + " (" + file.error + ")" + KeptAsItIs);
  return std::nullopt;
}

void Storage::hold(const std::string& name, const std::string& damaged) {
  if (isHeld(name)) return;
  held_[name] = damaged;
  logOnce(name, "damaged\n" + damaged, name + " in " + place() + " is damaged (" + damaged + ")" + KeptAsItIs);
}

bool Storage::isHeld(const std::string& name) const { return held_.count(name) != 0; }

std::optional<std::string> Storage::setAside(const std::string& name, const std::string& damaged) {
  const std::string what = damaged.empty() ? name + " in " + place() + ", which could not be used,"
                                           : name + " in " + place() + " is damaged (" + damaged + ");";
  std::string error;
  const std::optional<std::string> aside = setAsideFile(name, error);
  if (!aside) {
    // The entry's presence is what holds the file, so an empty `damaged` holds it too.
    held_[name] = damaged;
    logOnce(name, "aside\n" + error,
            what + " it cannot be set aside (" + error + "), so it is kept as it is and not written over");
    return std::nullopt;
  }
  held_.erase(name);
  debugLog(what + " it is kept as " + *aside + ", and this run starts without it");
  return aside;
}

bool Storage::save(const std::string& name, const std::string& text, IfHeld ifHeld) {
  std::string error;
  if (isHeld(name)) {
    // Said when it was held; an automatic save says nothing more.
    if (ifHeld == IfHeld::Keep) return false;
    const std::optional<std::string> aside = setAsideFile(name, error);
    if (!aside) {
      logOnce(name, "aside\n" + error,
              "cannot set " + name + " aside in " + place() + " (" + error +
                  "); it is kept as it is and the new setting is not saved");
      return false;
    }
    debugLog(name + " in " + place() + ", which could not be used, is kept as " + *aside + "; a new " + name +
             " is written");
    // Released before the write because the old file already has its new name: if the write fails,
    // even a later Keep save may try again.
    held_.erase(name);
  }
  if (writeFile(name, text, error)) return true;
  if (error.empty()) return false;
  // A full or read-only folder fails every file alike: it is said once, for
  // the first file it stops. Anything else is said once for each file.
  if (stopsEveryFile(error)) {
    // The key leaves out the file name, so a second file stopped by the same reason adds no line,
    // while a different reason still does.
    if (said_.insert("\nfolder\n" + error).second)
      debugLog("cannot save " + name + " in " + place() + " (" + error +
               "); it and every file saved after it keep what they held before");
    return false;
  }
  logOnce(name, "write\n" + error,
          "cannot save " + name + " in " + place() + " (" + error + "); it keeps what it held before");
  return false;
}

bool Storage::remove(const std::string& name) {
  if (isHeld(name)) return false;
  std::string error;
  if (removeFile(name, error)) return true;
  logOnce(name, "remove\n" + error, "cannot remove " + name + " from " + place() + " (" + error + ")");
  return false;
}

// Compares whole texts, so a backend that adds words to the system's message gets one line per
// file instead.
bool Storage::stopsEveryFile(const std::string& reason) {
  return reason == std::strerror(ENOSPC) || reason == std::strerror(EDQUOT) || reason == std::strerror(EROFS);
}

void Storage::logOnce(const std::string& name, const std::string& key, const std::string& line) {
  // The operation is part of the key: one reason met in both a write and a remove is logged twice.
  if (said_.insert(name + '\n' + key).second) debugLog(line);
}

}  // namespace lumeno::platform
