/*
 * Reads, saves, sets aside and removes small text files in one folder. The constructors settle
 * folder_ and hand it to checkFolder, which sets writable_ and clears out old temporaries. Saving
 * and setting aside need writable_, while reading and removing need only a folder_ that is not
 * empty. Every name must pass isPlainName before it is joined to folder_, and steps that change a
 * name in the folder end in flushFolder. Failures come back as text made from errno, which is
 * taken before another call can change it.
 */
#include "platform/sdl/PrefStorage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace lumeno::platform {

namespace {

constexpr std::string_view TemporaryMark = ".new-";
// Must be even, as randomDigits makes two digits from each byte, and at most twice
// sizeof(unsigned), as its fallback copies the bytes out of one unsigned. writeFile and
// isTemporaryName both rely on this length.
constexpr int TemporaryDigits = 8;
constexpr int SetAsideTries = 1000;

// Writes all of `text` to `fd`, retrying short writes and interruptions.
bool writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string randomDigits() {
  unsigned char bytes[TemporaryDigits / 2] = {};
  if (::getentropy(bytes, sizeof bytes) != 0) {
    // No entropy source: the process, the clock and a counter still make a
    // name no other instance uses at the same moment.
    static unsigned counter = 0;
    const auto now = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter moves on with each call, so two calls at the same clock reading still differ:
    // multiplying by an odd number keeps distinct counts distinct.
    const unsigned mixed = now ^ (static_cast<unsigned>(::getpid()) << 16) ^ (++counter * 2654435761u);
    std::memcpy(bytes, &mixed, sizeof bytes);
  }
  static constexpr char Hex[] = "0123456789abcdef";
  std::string digits;
  for (unsigned char b : bytes) {
    digits += Hex[b >> 4];
    digits += Hex[b & 15];
  }
  return digits;
}

std::string errorText(int error) {
  if (error == EISDIR) return "a folder is in its place";
  return std::strerror(error);
}

}  // namespace

PrefStorage::PrefStorage() {
  if (char* path = SDL_GetPrefPath(Organisation, AppName)) {
    folder_ = path;
    SDL_free(path);
    checkFolder();
  } else {
    debugLog(std::string("no private storage folder (") + SDL_GetError() + "); nothing is kept between runs");
  }
}

PrefStorage::PrefStorage(std::string folder) : folder_(std::move(folder)) {
  // Paths are made by plain joining, so the slash must be there. An empty folder stays empty,
  // meaning no storage; with a slash added it would become the root folder.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  checkFolder();
}

void PrefStorage::checkFolder() {
  // A read-only folder (a read-only file system, or one the user may not
  // write) is told at start, not first when the counter is saved minutes on.
  if (folder_.empty()) return;
  // Creating and renaming files needs both write and search permission on the folder. A folder
  // that does not exist fails here too.
  writable_ = ::access(folder_.c_str(), W_OK | X_OK) == 0;
  if (!writable_) {
    const std::string why = std::strerror(errno);
    debugLog("the private storage folder " + folder_ + " cannot be written (" + why +
             "); nothing is kept between runs");
    return;
  }
  removeStaleTemporaries();
}

void PrefStorage::removeStaleTemporaries() {
  namespace fs = std::filesystem;
  // An error in the walk itself ends it; errors on a single file go to `ignored`, so a file that
  // vanishes meanwhile does not stop the rest.
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    if (!isTemporaryName(it->path().filename().string())) continue;
    std::error_code ignored;
    // is_regular_file follows links, so a link to a regular file passes it and needs the second
    // test.
    if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
    const auto written = fs::last_write_time(it->path(), ignored);
    if (!ignored && now - written > std::chrono::hours(1)) fs::remove(it->path(), ignored);
  }
}

bool PrefStorage::isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 makes the NUL part of the set; without it the string would end before the NUL. A
  // name holding a NUL would be cut short by c_str() and reach a different file.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool PrefStorage::isTemporaryName(const std::string& name) {
  // For "notes.new-0a1b2c3d" the mark is at 5 and the size is 18, so 18 - 5 - 5 leaves the 8
  // digits. A mark at 0 is refused, since no file name stands before it.
  const std::size_t mark = name.rfind(TemporaryMark);
  if (mark == std::string::npos || mark == 0 || name.size() - mark - TemporaryMark.size() != TemporaryDigits)
    return false;
  for (std::size_t i = mark + TemporaryMark.size(); i < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string PrefStorage::place() const { return "the private storage folder " + folder_; }

Storage::FileText PrefStorage::readFile(const std::string& name, std::size_t limit) {
  FileText file;
  if (folder_.empty() || !isPlainName(name)) return file;
  const std::string path = folder_ + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // Callers pass errorText(errno) as the argument, so the reason is fixed before close can change
  // errno.
  const auto failed = [&](std::string why) {
    file.outcome = FileText::Outcome::Failed;
    file.error = std::move(why);
    if (fd >= 0) ::close(fd);
    return file;
  };
  if (fd < 0) {
    if (errno == ENOENT) return file;
    return failed(errorText(errno));
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return failed(errorText(errno));
  if (S_ISDIR(info.st_mode)) return failed("a folder is in its place");
  if (!S_ISREG(info.st_mode)) return failed("it is not a plain file");
  const std::string tooLarge = "it is larger than " + std::to_string(limit / 1024) + " KiB";
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return failed(tooLarge);
  // The file may grow while it is read: one byte more than the limit tells.
  std::string text(limit + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(errorText(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // With a limit of 1024 the buffer holds 1025 bytes: 1024 read is accepted, 1025 means the file
  // grew past the limit.
  if (got > limit) return failed(tooLarge);
  ::close(fd);
  text.resize(got);
  file.outcome = FileText::Outcome::Read;
  file.text = std::move(text);
  return file;
}

bool PrefStorage::writeFile(const std::string& name, const std::string& text, std::string& error) {
  error.clear();
  if (!writable_ || !isPlainName(name)) return false;
  const std::string path = folder_ + name;
  std::string fresh;
  int fd = -1;
  // Only a name already taken is worth another try with new digits; any other error ends the loop
  // with errno still set for the message below.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    fresh = path + std::string(TemporaryMark) + randomDigits();
    fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = errorText(errno);
    return false;
  }
  // The text must be on disk before the rename, or a power loss could leave the new name with
  // incomplete content in place of the old text.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  // The descriptor is closed even after a failed write, but a close error counts only when nothing
  // failed earlier, so the first cause is reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && std::rename(fresh.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    error = errorText(failure);
    ::unlink(fresh.c_str());
    return false;
  }
  // The rename itself reaches the disk when the folder is flushed.
  flushFolder();
  return true;
}

std::optional<std::string> PrefStorage::setAsideFile(const std::string& name, std::string& error) {
  error.clear();
  if (!writable_ || !isPlainName(name)) {
    error = "the folder cannot be written";
    return std::nullopt;
  }
  const std::string path = folder_ + name;
  for (int n = 1; n <= SetAsideTries; ++n) {
    const std::string aside = name + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    const std::string target = folder_ + aside;
    // Never over another file: a file set aside in an earlier run stays.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      flushFolder();
      return aside;
    }
    if (errno == EEXIST) continue;
    // These two mean that the file system or kernel does not support the flag, so the link way
    // below is tried; other errors are final.
    if (errno != EINVAL && errno != ENOSYS) {
      error = errorText(errno);
      return std::nullopt;
    }
    // A file system without the no-replace rename: a second name that must
    // be new, then the old name goes.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      flushFolder();
      return aside;
    }
    // link also refuses an existing target, so a taken name leads to the next number here as well.
    if (errno == EEXIST) continue;
    error = errorText(errno);
    return std::nullopt;
  }
  error = "every name beside it is taken";
  return std::nullopt;
}

bool PrefStorage::removeFile(const std::string& name, std::string& error) {
  error.clear();
  if (folder_.empty() || !isPlainName(name)) return true;  // such a file is never there
  const std::string path = folder_ + name;
  if (::unlink(path.c_str()) != 0) {
    // A file that is already gone counts as removed, and the folder has no change to flush.
    if (errno == ENOENT) return true;
    error = errorText(errno);
    return false;
  }
  flushFolder();
  return true;
}

// Results are ignored: the change in the folder has already been made when this runs, so a failed
// flush does not turn the caller's success into an error.
void PrefStorage::flushFolder() {
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace lumeno::platform
