#pragma once
// The debug log: diagnostic lines on standard error. Never shown to the learner.

#include <functional>
#include <string_view>

namespace lumeno::platform {

// Writes one line to the log (a newline is added).
void debugLog(std::string_view line);

// Sends log lines to `sink` instead of standard error (tests capture them);
// an empty function restores standard error.
void setLogSink(std::function<void(std::string_view)> sink);

}  // namespace lumeno::platform
