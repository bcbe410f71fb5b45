/*
 * Buffers text up to a megabyte, so a failed write may surface only later, at the latest in
 * finish().
 */
#include "CheckedOutput.h"

#include <cerrno>
#include <cstring>

namespace lumeno::tools {

CheckedOutput::CheckedOutput(std::FILE* to) : to_(to) {
  // One large buffer: a big output goes out in few writes.
  std::setvbuf(to_, nullptr, _IOFBF, 1 << 20);
}

void CheckedOutput::write(std::string_view text) {
  if (failed() || text.empty()) return;
  // Cleared so that a stale value is not reported as the cause.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), to_) != text.size())
    error_ = errno ? std::strerror(errno) : "the output ended early";
}

bool CheckedOutput::finish() {
  // A repeated call returns the first call's result.
  if (!to_) return !failed();
  errno = 0;
  const bool flushed = std::fflush(to_) == 0;
  if (!flushed && !failed()) error_ = errno ? std::strerror(errno) : "the output ended early";
  errno = 0;
  // Closes even after a failed flush; the earlier error stays.
  const bool closed = std::fclose(to_) == 0;
  if (!closed && !failed()) error_ = errno ? std::strerror(errno) : "the output could not be closed";
  to_ = nullptr;
  return !failed();
}

}  // namespace lumeno::tools
