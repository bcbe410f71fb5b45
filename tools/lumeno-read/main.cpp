// lumeno-read: how will the app read this? Prints the tokens of a pointed
// Hebrew text and the recordings that the app would queue for them, using the
// speech engine's own code.
//
//   lumeno-read [--dialect S|A|C] [--json] TEXT
//   lumeno-read [--dialect S|A|C] --tokens [--json] TOKEN...
//
// Options come first; "--" ends them, so a token may begin with "-". Bad input
// gets one line on standard error and exit status 2.

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"
#include "speech/HavaraWriter.h"
#include "platform/Utf8.h"

namespace {

using lumeno::HavaraTokens;
using Json = nlohmann::ordered_json;

constexpr const char* Usage =
    "usage: lumeno-read [--dialect S|A|C] [--json] TEXT\n"
    "       lumeno-read [--dialect S|A|C] --tokens [--json] TOKEN...\n";

struct Options {
  std::string dialect = "S";
  bool json = false;
  bool tokens = false;
  bool help = false;
  std::vector<std::string> arguments;
};

int fail(const std::string& problem) {
  std::cerr << "lumeno-read: " << problem << " (see lumeno-read --help)\n";
  return 2;
}

// Parses argv into `options`; returns an error text, or "" when all is well.
std::string parse(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--tokens") {
      options.tokens = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--dialect") {
      if (i + 1 >= argc) return "--dialect needs a value: S, A or C";
      const std::string_view value = argv[++i];
      if (value != "S" && value != "A" && value != "C")
        return "unknown dialect '" + std::string(value) + "': use S, A or C";
      options.dialect = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + std::string(arg) + "' (put -- before an argument that begins with '-')";
    } else {
      break;  // the first argument ends the options
    }
  }
  for (; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  for (std::size_t k = 0; k < options.arguments.size(); ++k)
    if (!lumeno::isValidUtf8(options.arguments[k]))
      return "argument " + std::to_string(k + 1) + " is not valid UTF-8";
  if (options.help) return {};
  if (options.tokens) {
    if (options.arguments.empty()) return "missing TOKEN arguments";
  } else {
    if (options.arguments.empty()) return "missing TEXT argument";
    if (options.arguments.size() > 1)
      return "expected one TEXT argument, got " + std::to_string(options.arguments.size()) +
             " (quote a text of several words)";
  }
  return {};
}

Json queueJson(const lumeno::SoundQueue& queue) {
  Json out = Json::array();
  for (const auto& entry : queue) out.push_back(entry);
  return out;
}

std::string quoted(const std::string& s) {
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void printTokens(const char* label, const HavaraTokens& tokens) {
  std::cout << label << ':';
  for (const auto& t : tokens) std::cout << ' ' << quoted(t);
  std::cout << '\n';
}

void printQueue(const lumeno::SoundQueue& queue) {
  for (std::size_t w = 0; w < queue.size(); ++w) {
    std::cout << "word " << (w + 1) << ':';
    if (queue[w].empty()) std::cout << " (nothing sounded)";
    for (const auto& path : queue[w]) std::cout << ' ' << path;
    std::cout << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string problem = parse(argc, argv, options); !problem.empty()) return fail(problem);
  if (options.help) {
    std::cout << Usage;
    return 0;
  }

  Json out;
  HavaraTokens tokensIn;
  std::string text;
  if (options.tokens) {
    tokensIn = options.arguments;
    text = lumeno::HavaraWriter::Havara2text(tokensIn);
  } else {
    text = options.arguments.front();
  }
  // As the app reads it in that dialect (a tav with dagesh apart in "A").
  const HavaraTokens tokens =
      lumeno::HavaraReader::txt2havara(text, false, lumeno::HavaraSounds::tellsTavByDagesh(options.dialect));
  const lumeno::SoundQueue queue = lumeno::HavaraSounds::buildQueue(tokens, options.dialect);

  if (options.json) {
    if (options.tokens) out["tokens_in"] = tokensIn;
    out["text"] = text;
    out["tokens"] = tokens;
    out["queue"] = queueJson(queue);
    std::cout << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  } else {
    if (options.tokens) printTokens("tokens in", tokensIn);
    std::cout << "text: " << text << '\n';
    printTokens("tokens", tokens);
    printQueue(queue);
  }
  return std::cout.good() ? 0 : 1;
}
