#include "platform/sdl/PrefStorage.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace lumeno::platform {

namespace {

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
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  checkFolder();
}

void PrefStorage::checkFolder() {
  // A read-only folder (a read-only file system, or one the user may not
  // write) is told at start, not first when the counter is saved minutes on.
  if (folder_.empty()) return;
  writable_ = ::access(folder_.c_str(), W_OK | X_OK) == 0;
  if (!writable_) {
    const std::string why = std::strerror(errno);
    debugLog("the private storage folder " + folder_ + " cannot be written (" + why +
             "); nothing is kept between runs");
  }
}

void PrefStorage::failed(const std::string& name, int error) {
  const std::string reason = std::strerror(error);
  // A full or read-only folder fails every file alike: it is said once, for
  // the first file it stops. Anything else is said once for each file.
  const bool wholeFolder = error == ENOSPC || error == EDQUOT || error == EROFS;
  if (failures_.insert((wholeFolder ? std::string() : name) + '\n' + reason).second)
    debugLog("cannot save " + name + " in the private storage folder " + folder_ + " (" + reason +
             (wholeFolder ? "); it and every file saved after it keep what they held before"
                          : "); it keeps what it held before"));
}

bool PrefStorage::isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<std::string> PrefStorage::readText(const std::string& name) {
  if (folder_.empty() || !isPlainName(name)) return std::nullopt;
  const std::filesystem::path path = folder_ + name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool PrefStorage::writeText(const std::string& name, const std::string& text) {
  if (!writable_ || !isPlainName(name)) return false;
  const std::string path = folder_ + name;
  const std::string fresh = path + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    failed(name, errno);
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(fresh.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    failed(name, error);
    ::unlink(fresh.c_str());
    return false;
  }
  // The rename itself reaches the disk when the folder is flushed.
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace lumeno::platform
