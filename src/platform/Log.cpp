#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace lumeno::platform {
namespace {
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
}  // namespace

void debugLog(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "lumeno: %.*s\n", static_cast<int>(line.size()), line.data());
}

void setLogSink(std::function<void(std::string_view)> s) { sink() = std::move(s); }

}  // namespace lumeno::platform
