#pragma once
// Runs a built program as its users would, from a shell: arguments passed as
// they are, text on its standard input, and what it wrote and its exit status
// brought back. For the tests of the command-line tools.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumeno::testing {

struct ToolRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

inline std::string shellQuoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs `program` with `args` (each one argument, bytes as they are) and
// `input` on its standard input. `timeoutSeconds` > 0 ends a run that takes
// longer (its status is then 124). With `outputTo` (a path such as
// "/dev/full") standard output goes there instead, and `out` stays empty.
inline ToolRun runTool(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input = "", int timeoutSeconds = 0, const std::string& outputTo = "") {
  const std::string tag = std::to_string(getpid());
  const std::string errFile = "tool-stderr-" + tag + ".txt";
  const std::string inFile = "tool-stdin-" + tag + ".txt";
  std::ofstream(inFile, std::ios::binary) << input;
  std::string command = timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : "";
  command += shellQuoted(program);
  for (const auto& a : args) command += " " + shellQuoted(a);
  command += " <" + shellQuoted(inFile) + " 2>" + shellQuoted(errFile);
  if (!outputTo.empty()) command += " >" + shellQuoted(outputTo);
  ToolRun r;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  r.err = text.str();
  std::remove(errFile.c_str());
  std::remove(inFile.c_str());
  return r;
}

}  // namespace lumeno::testing
