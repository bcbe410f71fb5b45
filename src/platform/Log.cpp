/*
 * Sends each log line to the installed sink, or to standard error when there is none. The sink and
 * the trace names are function-local statics, built at first use, so logging needs no set-up call.
 */
#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace lumeno::platform {
namespace {
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
std::vector<std::string>& traces() {
  static std::vector<std::string> t;
  return t;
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

void setTraces(std::string_view names) {
  traces().clear();
  std::string name;
  // The added comma closes the last name; "sounds, board" gives two names, as the empty one
  // between comma and space is dropped.
  for (const char c : std::string(names) + ",") {
    if (c == ',' || c == ' ') {
      if (!name.empty()) traces().push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
}

bool traced(std::string_view name) {
  for (const auto& t : traces())
    if (t == name) return true;
  return false;
}

}  // namespace lumeno::platform
