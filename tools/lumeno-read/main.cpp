// lumeno-read: how will the app read this? Prints the tokens of a pointed
// Hebrew text and the recordings that the app would queue for them, using the
// speech engine's own code.
//
//   lumeno-read [--dialect S|A|C] [--json] TEXT     (TEXT "-": standard input)
//   lumeno-read [--dialect S|A|C] --tokens [--json] TOKEN...
//
// Options come first; "--" ends them, so a token may begin with "-". Bad input
// gets one line on standard error and exit status 2.

#include <cctype>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"
#include "speech/HavaraWriter.h"
#include "speech/ReadingNotes.h"
#include "speech/TextReading.h"

namespace {

using lumeno::HavaraTokens;
using Json = nlohmann::ordered_json;

constexpr const char* Usage =
    "usage: lumeno-read [--dialect S|A|C] [--json] TEXT\n"
    "       lumeno-read [--dialect S|A|C] [--json] -\n"
    "       lumeno-read [--dialect S|A|C] --tokens [--json] TOKEN...\n"
    "\n"
    "Prints the tokens the app reads in a pointed Hebrew text and the recordings\n"
    "it plays for them, word by word.\n"
    "\n"
    "TEXT     pointed Hebrew in UTF-8. The app expects each letter's marks in the\n"
    "         order dagesh, shin or sin dot, vowel. Text in another order (most\n"
    "         sources use Unicode's canonical order, vowel first) is put into the\n"
    "         app's order before it is read, and the output says so.\n"
    "-        reads the text from standard input, a whole file of it: line breaks\n"
    "         part words as spaces do, and a final line break is dropped.\n"
    "--tokens reads a row of block names as the board hands them over (Bet-Kamaz,\n"
    "         Shin, -Shuruk); a name that is no letter or vowel block is an error.\n"
    "--dialect S|A|C  the pronunciation dialect (default S).\n"
    "--json   one line of JSON: text, tokens, queue and notes (and tokens_in).\n"
    "\n"
    "Where the app reads a word otherwise than its letters (the divine name as\n"
    "Adonai, the word kol with o, a sounded sheva, a qamats read o, a patah said\n"
    "before its letter, a dagesh that doubles), a note says why. Options come\n"
    "first; \"--\" ends them. Bad input gets one line on standard error and exit\n"
    "status 2.\n";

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

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

template <class Names>
bool names(const Names& table, std::string_view name) {
  for (std::string_view entry : table)
    if (sameName(entry, name)) return true;
  return false;
}

// A name the board can hand over: a letter or a vowel block, optionally
// followed by "-" and the vowel attached to it, or "-" and a vowel alone
// ("-Shuruk"); names in any case, as the writer reads them.
bool isBlockName(std::string_view token) {
  using lumeno::HavaraWriter;
  const std::size_t dash = token.find('-');
  const std::string_view first = token.substr(0, dash);
  if (dash == std::string_view::npos)
    return names(HavaraWriter::Alef_Bet_Letters, first) || names(HavaraWriter::NikudList, first);
  const std::string_view second = token.substr(dash + 1);
  const bool firstKnown =
      first.empty() || names(HavaraWriter::Alef_Bet_Letters, first) || names(HavaraWriter::NikudList, first);
  return firstKnown && names(HavaraWriter::NikudList, second);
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
    for (std::size_t k = 0; k < options.arguments.size(); ++k)
      if (!isBlockName(options.arguments[k]))
        return "'" + options.arguments[k] + "' (token " + std::to_string(k + 1) +
               ") is no block name: use a letter, a vowel, or letter-vowel";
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

// Why words read otherwise than their letters, word by word.
std::vector<std::string> readingNotes(const lumeno::TextReading::Reading& reading, const std::string& text) {
  std::vector<std::string> notes;
  for (std::size_t w = 0; w < reading.words.size(); ++w)
    for (const auto& note : lumeno::ReadingNotes::forWord(reading.words[w], text))
      notes.push_back(lumeno::ReadingNotes::numbered(w + 1, note));
  return notes;
}

// The whole of standard input, with Windows line ends made plain and one
// final line break dropped.
std::string readStandardInput() {
  std::string in{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::string text;
  text.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i)
    if (!(in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')) text += in[i];
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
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
  std::vector<std::string> notes;
  if (options.tokens) {
    tokensIn = options.arguments;
    text = lumeno::HavaraWriter::Havara2text(tokensIn);  // written in the app's order
  } else {
    text = options.arguments.front() == "-" ? readStandardInput() : options.arguments.front();
    if (!lumeno::isValidUtf8(text)) return fail("standard input is not valid UTF-8");
    const auto ordered = lumeno::TextReading::prepare(text, lumeno::TextReading::Cleaning::OrderOnly);
    if (ordered.lettersMoved > 0) {
      text = ordered.text;
      notes.push_back("the marks of " + std::to_string(ordered.lettersMoved) +
                      (ordered.lettersMoved == 1 ? " letter were" : " letters were") +
                      " put into the app's order (dagesh, shin or sin dot, vowel) before reading");
    }
  }
  // As the app reads it in that dialect (a tav with dagesh apart in "A").
  const lumeno::TextReading::Reading reading = lumeno::TextReading::read(text, options.dialect);
  const HavaraTokens& tokens = reading.tokens;
  lumeno::SoundQueue queue;
  for (const auto& word : reading.words) queue.push_back(word.files());
  for (std::string& note : readingNotes(reading, text)) notes.push_back(std::move(note));

  if (options.json) {
    if (options.tokens) out["tokens_in"] = tokensIn;
    out["text"] = text;
    out["tokens"] = tokens;
    out["queue"] = queueJson(queue);
    out["notes"] = notes;
    std::cout << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  } else {
    if (options.tokens) printTokens("tokens in", tokensIn);
    std::cout << "text: " << text << '\n';
    printTokens("tokens", tokens);
    printQueue(queue);
    for (const std::string& note : notes) std::cout << "note: " << note << '\n';
  }
  return std::cout.good() ? 0 : 1;
}
