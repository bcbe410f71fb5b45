#pragma once
// Standard output that remembers its first failure (a full disk, a closed
// pipe), so that the reader can say why it stopped instead of ending as if
// all were written. Buffered: a large output is written in big blocks.

#include <cstdio>
#include <string>
#include <string_view>

namespace lumeno::tools {

class CheckedOutput {
 public:
  explicit CheckedOutput(std::FILE* to);

  // Writes `text`; after a failure, nothing more.
  void write(std::string_view text);
  void put(char c) { write(std::string_view(&c, 1)); }

  // Flushes and closes the stream; false when anything written was lost.
  bool finish();

  bool failed() const { return !error_.empty(); }
  // Why the output failed ("No space left on device"); empty while it did not.
  const std::string& error() const { return error_; }

 private:
  std::FILE* to_;
  std::string error_;
};

}  // namespace lumeno::tools
