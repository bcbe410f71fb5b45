/*
 * Settles on the folder that holds the app's data and reads whole files out of it by relative
 * path. The folder is fixed at construction and ends in "/", so the readers join it to a path by
 * plain concatenation. Both pass the path through isInstallPath before they touch the disk, and a
 * failed disk query comes back as false or nullopt.
 */
#include "platform/sdl/InstallFiles.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "BuildSettings.h"
#include "platform/Log.h"

namespace lumeno::platform {

namespace {

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool isFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

InstallFiles::InstallFiles() : folder_(dataFolder()) {}

InstallFiles::InstallFiles(std::string folder) : folder_(withSlash(std::move(folder))) {}

std::string InstallFiles::dataFolderFor(const std::string& executableFolder, const std::string& fromExecutable) {
  const std::filesystem::path beside = withSlash(executableFolder);
  if (isFolder(beside / "sounds") || isFolder(beside / "maps")) return beside.string();
  // "/opt/bin/" with "../share/lumeno/" becomes "/opt/share/lumeno/". This works on the text
  // alone, so symbolic links are not resolved.
  const std::filesystem::path installed = (beside / fromExecutable).lexically_normal();
  if (!fromExecutable.empty() && isFolder(installed)) return withSlash(installed.string());
  return beside.string();
}

std::string InstallFiles::dataFolder() {
  std::string base;
  if (char* path = SDL_GetBasePath()) {
    // SDL hands over the string, so it is copied before it is freed.
    base = path;
    SDL_free(path);
  } else {
    debugLog(std::string("the app's folder is unknown (") + SDL_GetError() +
             "); its data is read from the working folder");
    base = "./";
  }
  return dataFolderFor(base, build::DataFolderFromExecutable);
}

bool InstallFiles::isInstallPath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  // Backslashes and drive letters would be separators or roots elsewhere.
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
  // passes as a single name.
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> InstallFiles::readInstallFile(const std::string& path) {
  if (!isInstallPath(path)) return std::nullopt;
  const std::filesystem::path full = folder_ + path;
  std::error_code error;
  if (!std::filesystem::is_regular_file(full, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(full, error);
  if (error) return std::nullopt;

  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives a short count and is refused, not returned
  // half read. An empty file passes (0 == 0) as an empty vector.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  return bytes;
}

bool InstallFiles::folderExists(const std::string& folder) const {
  if (!isInstallPath(folder)) return false;
  std::error_code error;
  return std::filesystem::is_directory(folder_ + folder, error);
}

}  // namespace lumeno::platform
