#pragma once
// The app's private storage folder, for the small text files that last
// between runs (the usage counter, the reading choice). This class holds the
// rules every such file follows, whatever keeps the bytes:
//   - reads are bounded: a file larger than MaxFileBytes (or the larger
//     bound its reader gives) is not read;
//   - a file that exists but cannot be read, or that its reader finds
//     damaged, is "held": said once in the log, kept exactly as it is, and
//     never written over by an automatic save; when the learner changes that
//     setting, the held file is first set aside under a fresh name beside it,
//     so that nothing the learner had is lost;
//   - a save replaces the whole file atomically, and a failed save is said
//     once in the log for each file and reason; a full or read-only folder
//     once for all its files.
// A backend (the real folder, the test memory) provides the five file
// operations at the bottom. Used on the loop's thread only.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace lumeno::platform {

class Storage {
 public:
  // The app's settings are a few bytes: a larger file is not read, unless
  // its reader gives a bound of its own.
  static constexpr std::size_t MaxFileBytes = 16 * 1024;

  virtual ~Storage() = default;

  // The text of the file `name` (a plain file name, no folders). nullopt
  // when there is no such file, and when the file is held: one that exists
  // but cannot be read (no permission, a folder in its place, larger than
  // `limit` bytes) becomes held here, with one log line.
  std::optional<std::string> read(const std::string& name, std::size_t limit = MaxFileBytes);

  // For a reader that finds the text of `name` unusable: holds the file as
  // it is, and says once in the log that it is `damaged` (what is wrong:
  // "it holds no number"). From then on read() gives nullopt for it.
  void hold(const std::string& name, const std::string& damaged);
  bool isHeld(const std::string& name) const;

  // For a reader that starts afresh at once: sets the file `name` aside now,
  // under a fresh name beside it, and returns that name; `damaged` says what
  // is wrong with it ("it is cut short"), empty for a file that is held
  // already. One log line says what happened. When it cannot be set aside
  // the file is held (nullopt), and a later save with IfHeld::SetAside tries
  // again before it writes.
  std::optional<std::string> setAside(const std::string& name, const std::string& damaged);

  // What a save does to a held file.
  enum class IfHeld {
    Keep,      // it stays as it is and nothing is written (a save the app makes on its own)
    SetAside,  // it is renamed to a fresh name beside it, then the new text is written
               // (the learner changed the setting)
  };

  // Replaces the file `name` with `text` atomically: a crash leaves either
  // the old or the new text, never half of one. Returns false when nothing
  // was written (the old file then stays): the file is held and `ifHeld` is
  // Keep, it could not be set aside, or the write failed. The log says why,
  // once for each file and reason; a caller need not.
  bool save(const std::string& name, const std::string& text, IfHeld ifHeld);

  // Removes the file `name` (one whose work is done: a sign-up the server
  // took). A held file is never removed (false). A file that is not there
  // counts as removed. A failure is said once for each file and reason.
  bool remove(const std::string& name);

 protected:
  struct FileText {
    enum class Outcome { Missing, Read, Failed } outcome = Outcome::Missing;
    std::string text;   // Read: the whole text
    std::string error;  // Failed: why, as the system says it ("Permission denied")
  };

  // Reads the file, which may hold at most `limit` bytes (a larger one
  // fails, saying so).
  virtual FileText readFile(const std::string& name, std::size_t limit) = 0;
  // Replaces the file atomically. On failure returns false with `error` set
  // to the reason, or left empty when the reason was already said (a folder
  // that could never be written, told at start).
  virtual bool writeFile(const std::string& name, const std::string& text, std::string& error) = 0;
  // Renames the file to a name beside it that no file has and returns that
  // name; nullopt, with `error`, when it cannot.
  virtual std::optional<std::string> setAsideFile(const std::string& name, std::string& error) = 0;
  // Removes the file; true also when there was none. On failure returns
  // false with `error` set to the reason.
  virtual bool removeFile(const std::string& name, std::string& error) = 0;
  // Where the files are, for the log: "the private storage folder /home/a/.../".
  virtual std::string place() const = 0;

 private:
  void logOnce(const std::string& name, const std::string& key, const std::string& line);
  // A reason that stops every file of the folder alike (full, over its
  // quota, read-only), as the backends give it (the system's words).
  static bool stopsEveryFile(const std::string& reason);

  std::map<std::string, std::string> held_;  // name -> why it is held
  std::set<std::string> said_;               // name and reason of every line written
};

}  // namespace lumeno::platform
