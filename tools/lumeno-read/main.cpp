// lumeno-read: how will the app read this? Prints the tokens of a pointed
// Hebrew text and the recordings that the app would queue for them, using the
// speech engine's own code.
//
//   lumeno-read [--dialect S|A|C] [--json] TEXT     (TEXT "-": standard input)
//   lumeno-read [--dialect S|A|C] --tokens [--json] TOKEN...
//
// Options come first; "--" ends them, so a token may begin with "-". Bad input
// gets one line on standard error and exit status 2; an input or output that
// fails (a full disk) one line and status 1.
//
// The text is read word by word and never held whole: a first pass makes it
// ready in a temporary file (PreparedText), and each part of the output (the
// text, its tokens, its words' recordings, the notes) reads it again through
// the shared text path (TextReadingStream), so any length of text takes the
// memory of a few words.

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CheckedOutput.h"
#include "PreparedText.h"
#include "platform/Utf8.h"
#include "speech/HavaraSounds.h"
#include "speech/HavaraWriter.h"
#include "speech/ReadingNotes.h"
#include "speech/TextReadingStream.h"
#include "speech/TextWords.h"

namespace {

using lumeno::HavaraTokens;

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
    "-        reads the text from standard input, a file of any length, word by\n"
    "         word: line breaks part words as spaces do, and a final line break is\n"
    "         dropped. A word longer than 4096 characters is skipped (a line on\n"
    "         standard error says where) and the rest is read.\n"
    "--tokens reads a row of block names as the board hands them over (Bet-Kamaz,\n"
    "         Shin, -Shuruk); a name that is no letter or vowel block is an error.\n"
    "--dialect S|A|C  the pronunciation dialect (default S).\n"
    "--json   one line of JSON: text, tokens, queue and notes (and tokens_in).\n"
    "\n"
    "Where the app reads a word otherwise than its letters (the divine name as\n"
    "Adonai, the word kol with o, a sounded sheva, a qamats read o, a patah said\n"
    "before its letter, a dagesh that doubles), a note says why. Options come\n"
    "first; \"--\" ends them.\n"
    "\n"
    "Exit status: 0 when all was read and written; 2 for bad input (text that is\n"
    "not UTF-8, a NUL byte, a mark with no letter before it, a name that is no\n"
    "block), with one line on standard error, and also after a skipped word;\n"
    "1 when the input cannot be read or the output cannot be written (a full\n"
    "disk), with one line.\n";

// Filled by parse(). After a successful parse without help, arguments holds exactly one TEXT, or
// at least one block name when tokens is set.
struct Options {
  std::string dialect = "S";
  bool json = false;
  bool tokens = false;
  bool help = false;
  std::vector<std::string> arguments;
};

// Hands back the exit status for bad input, so that main can report and leave in one statement.
int fail(const std::string& problem) {
  std::cerr << "lumeno-read: " << problem << " (see lumeno-read --help)\n";
  return 2;
}

bool sameName(std::string_view a, std::string_view b) {
  // Equal lengths are required first; the loop then uses one index for both names without running
  // past the end of b.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A template, so that the writer's letter and vowel tables can both be searched whatever their
// container types; the entries need only convert to string_view.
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
  // Without a dash the position is npos, and substr then takes the whole token.
  const std::string_view first = token.substr(0, dash);
  if (dash == std::string_view::npos)
    return names(HavaraWriter::Alef_Bet_Letters, first) || names(HavaraWriter::NikudList, first);
  // Only the first dash divides the token; all that follows it has to be one vowel name.
  const std::string_view second = token.substr(dash + 1);
  // An empty first part is accepted for a vowel alone: "-Shuruk" splits into "" and "Shuruk".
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
      // Steps over the "--" itself, so that it is not collected as an argument.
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
      // The comparison is exact, so a small "s" is refused, unlike block names, whose case is
      // ignored.
      if (value != "S" && value != "A" && value != "C")
        return "unknown dialect '" + std::string(value) + "': use S, A or C";
      options.dialect = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + std::string(arg) + "' (put -- before an argument that begins with '-')";
    } else {
      // A lone "-" ends the options here too, since the test above needs more than one character;
      // main takes it as standard input.
      break;  // the first argument ends the options
    }
  }
  for (; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  // Checked before the messages below can quote an argument, and before help is granted. The
  // number reported counts from 1 and leaves out the options.
  for (std::size_t k = 0; k < options.arguments.size(); ++k)
    if (!lumeno::isValidUtf8(options.arguments[k]))
      return "argument " + std::to_string(k + 1) + " is not valid UTF-8";
  // Returns ahead of the checks on the number of arguments, so --help works by itself.
  if (options.help) return {};
  if (options.tokens) {
    if (options.arguments.empty()) return "missing TOKEN arguments";
    // All names are checked here, so main passes the writer only names found in its own tables.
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

// `text` as a JSON string, quotes included: quotes, backslashes and control
// characters escaped, every other byte as it is (Hebrew is written, not
// escaped; `text` may be a piece of UTF-8 cut anywhere).
std::string jsonString(std::string_view text, bool quotes = true) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  if (quotes) out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += Hex[u >> 4];
          out += Hex[u & 15];
        } else {
          out += c;
        }
    }
  }
  if (quotes) out += '"';
  return out;
}

// Writes the reading of `text` to `out` in the form the options ask for.
class Listing {
 public:
  Listing(const Options& options, lumeno::tools::PreparedText& text, lumeno::tools::CheckedOutput& out)
      : options_(options), text_(text), out_(out) {}

  // False when the temporary file or a notes file failed (problem() says why).
  bool write() {
    notesFile_.reset(std::tmpfile());
    queueFile_.reset(std::tmpfile());
    if (!notesFile_ || !queueFile_)
      return failed(std::string("cannot make a temporary file: ") + std::strerror(errno));
    const bool json = options_.json;
    if (json) out_.write("{");
    if (options_.tokens) {
      out_.write(json ? "\"tokens_in\":[" : "tokens in:");
      for (std::size_t i = 0; i < options_.arguments.size(); ++i) writeToken(options_.arguments[i], i == 0);
      out_.write(json ? "]," : "\n");
    }
    out_.write(json ? "\"text\":\"" : "text: ");
    if (!text_.replay([&](std::string_view piece) {
          out_.write(json ? jsonString(piece, false) : std::string(piece));
          return !out_.failed();
        }))
      return failed(text_.problem());
    out_.write(json ? "\",\"tokens\":[" : "\ntokens:");
    // One reading: the tokens go out, the words' recordings and notes wait
    // in files of their own for their place after them.
    if (!readTokensAndWords()) return false;
    out_.write(json ? "],\"queue\":[" : "\n");
    if (!copy(queueFile_.get())) return false;
    out_.write(json ? "],\"notes\":[" : "");
    if (!writeNotes()) return false;
    out_.write(json ? "]}\n" : "");
    return true;
  }

  const std::string& problem() const { return problem_; }

 private:
  using HavaraToken = lumeno::HavaraToken;
  using HavaraTokens = lumeno::HavaraTokens;

  bool failed(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  void writeToken(std::string_view token, bool first) {
    if (options_.json) {
      if (!first) out_.put(',');
    } else {
      out_.put(' ');
    }
    out_.write(jsonString(token));
  }

  using Part = lumeno::TextReadingStream::Part;

  // The prepared text through the shared text path, part by part.
  bool read(const std::function<void(const Part&)>& onPart) {
    lumeno::TextReadingStream stream(options_.dialect, onPart);
    if (!text_.replay([&](std::string_view piece) {
          stream.feed(piece);
          return !out_.failed();
        }))
      return failed(text_.problem());
    stream.finish();
    return true;
  }

  // The tokens to the output; each word's recordings to the queue file, its
  // notes to the notes file.
  bool readTokensAndWords() {
    std::size_t tokens = 0;
    std::string queue;
    const bool readAll = read([&](const Part& part) {
      for (const HavaraToken& token : *part.tokens) writeToken(token, tokens++ == 0);
      queue.clear();
      for (std::size_t w = 0; w < part.words->size(); ++w) {
        const lumeno::TextReading::Word& word = (*part.words)[w];
        const std::size_t number = part.firstWord + w;
        for (const auto& note : lumeno::ReadingNotes::forWord(word, part.text))
          keepNote(lumeno::ReadingNotes::numbered(number, note));
        const lumeno::SoundEntry files = word.files();
        if (options_.json) {
          queue += number == 1 ? "[" : ",[";
          for (std::size_t i = 0; i < files.size(); ++i) {
            if (i) queue += ',';
            queue += jsonString(files[i]);
          }
          queue += ']';
        } else {
          queue += "word " + std::to_string(number) + ":";
          if (files.empty()) queue += " (nothing sounded)";
          for (const std::string& path : files) queue += ' ' + path;
          queue += '\n';
        }
      }
      std::fwrite(queue.data(), 1, queue.size(), queueFile_.get());
    });
    if (!readAll) return false;
    if (std::fflush(notesFile_.get()) != 0 || std::fflush(queueFile_.get()) != 0 || std::ferror(queueFile_.get()))
      return failed(std::string("cannot write its temporary file: ") + std::strerror(errno));
    return true;
  }

  // A temporary file's whole text to the output.
  bool copy(std::FILE* file) {
    std::rewind(file);
    std::vector<char> block(64 * 1024);
    for (std::size_t n; !out_.failed() && (n = std::fread(block.data(), 1, block.size(), file)) > 0;)
      out_.write(std::string_view(block.data(), n));
    if (std::ferror(file)) return failed(std::string("cannot read its temporary file back: ") + std::strerror(errno));
    return true;
  }

  void keepNote(const std::string& note) {
    std::fputs(note.c_str(), notesFile_.get());
    std::fputc('\n', notesFile_.get());
  }

  // The note on the marks put in order, then the words' notes in order.
  bool writeNotes() {
    std::size_t count = 0;
    const auto writeNote = [&](std::string_view note) {
      if (options_.json) {
        if (count) out_.put(',');
        out_.write(jsonString(note));
      } else {
        out_.write("note: ");
        out_.write(note);
        out_.put('\n');
      }
      ++count;
    };
    if (const int moved = text_.lettersMoved(); moved > 0)
      writeNote("the marks of " + std::to_string(moved) + (moved == 1 ? " letter were" : " letters were") +
                " put into the app's order (dagesh, shin or sin dot, vowel) before reading");
    std::rewind(notesFile_.get());
    std::string line;
    for (int c; (c = std::fgetc(notesFile_.get())) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      writeNote(line);
      line.clear();
    }
    if (std::ferror(notesFile_.get()))
      return failed(std::string("cannot read its temporary file back: ") + std::strerror(errno));
    return true;
  }

  const Options& options_;
  lumeno::tools::PreparedText& text_;
  lumeno::tools::CheckedOutput& out_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> notesFile_{nullptr, std::fclose};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> queueFile_{nullptr, std::fclose};
  std::string problem_;
};

// Standard input in pieces of 64 KiB.
bool readStandardInput(std::string& piece, std::string& error) {
  piece.resize(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(0, piece.data(), piece.size());
    if (n >= 0) {
      piece.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    return false;
  }
}

int failedOutput(const std::string& why) {
  std::cerr << "lumeno-read: cannot write the output: " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string problem = parse(argc, argv, options); !problem.empty()) return fail(problem);
  lumeno::tools::CheckedOutput out(stdout);
  if (options.help) {
    out.write(Usage);
    return out.finish() ? 0 : failedOutput(out.error());
  }

  using lumeno::tools::PreparedText;
  const bool fromInput = !options.tokens && options.arguments.front() == "-";
  PreparedText text(options.tokens ? PreparedText::Source::BlockNames
                                   : fromInput ? PreparedText::Source::StandardInput : PreparedText::Source::Argument);
  bool skipped = false;
  text.onSkipped = [&](const lumeno::TextWords::SkippedWord& word) {
    std::cerr << "lumeno-read: " << (fromInput ? "line " + std::to_string(word.line) + ", " : std::string())
              << "word " << word.word << " has " << word.length << " characters, more than "
              << lumeno::TextWords::MaxWordLength << ": it is skipped, not read\n";
    skipped = true;
  };
  bool given = false;
  // Written in the app's order from the block names.
  const std::string whole = options.tokens ? lumeno::HavaraWriter::Havara2text(options.arguments)
                                           : fromInput ? std::string() : options.arguments.front();
  const PreparedText::Reader reader = [&](std::string& piece, std::string& error) {
    if (fromInput) return readStandardInput(piece, error);
    piece = given ? std::string() : whole;
    given = true;
    return true;
  };
  if (!text.prepare(reader)) {
    if (text.status() == 2) return fail(text.problem());
    std::cerr << "lumeno-read: " << text.problem() << "\n";
    return 1;
  }

  Listing listing(options, text, out);
  const bool written = listing.write();
  if (!out.finish()) return failedOutput(out.error());
  if (!written) {
    std::cerr << "lumeno-read: " << listing.problem() << "\n";
    return 1;
  }
  return skipped ? 2 : 0;
}
