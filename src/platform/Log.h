#pragma once
// The debug log: diagnostic lines on standard error. Never shown to the learner.
// Diagnostic traces (LUMENO_TRACE) are named lines on the same log, written
// only when the environment asked for them.

#include <functional>
#include <string_view>

namespace lumeno::platform {

// Writes one line to the log (a newline is added).
void debugLog(std::string_view line);

// Sends log lines to `sink` instead of standard error (tests capture them);
// an empty function restores standard error.
void setLogSink(std::function<void(std::string_view)> sink);

// The traces that are on, from the environment's list: names separated by
// commas or spaces ("sounds", "sounds,board"). Set once at start-up; none
// are on before.
void setTraces(std::string_view names);
// Whether the trace `name` is on.
bool traced(std::string_view name);

}  // namespace lumeno::platform
