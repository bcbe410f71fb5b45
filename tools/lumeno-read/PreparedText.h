#pragma once
// The text the reader reads, made ready in one pass over its input and kept
// in a temporary file, so that the output (the text, then its tokens, then
// its words' recordings, then the notes) can go through it again and again
// without holding it: any length of input in the memory of one word.
//
// The pass cuts the input into words (TextWords) and, word by word, makes
// Windows line ends plain, drops one final line break, checks the text
// (well-formed UTF-8, no NUL byte, no mark without a letter before it) and
// puts each letter's marks into the app's order (speech/MarkOrder). A word longer
// than TextWords::MaxWordLength is skipped and told.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "speech/TextWords.h"

namespace lumeno::tools {

class PreparedText {
 public:
  // Where the text comes from; it names the input in messages.
  enum class Source {
    Argument,       // the TEXT argument
    StandardInput,  // "-": a file of text
    BlockNames,     // written from --tokens: marks may stand alone, as vowel blocks do
  };

  explicit PreparedText(Source source);

  // Gives the next piece of the input in `piece` (empty at its end); false
  // with `error` when it cannot be read.
  using Reader = std::function<bool(std::string& piece, std::string& error)>;

  // The pass over the input. On false, problem() says why and status() is 2
  // for bad input, 1 when the input or the temporary file failed.
  bool prepare(const Reader& read);
  const std::string& problem() const { return problem_; }
  int status() const { return status_; }

  // Every word skipped for its length, told as it is found.
  std::function<void(const TextWords::SkippedWord& skipped)> onSkipped;
  int lettersMoved() const { return lettersMoved_; }

  // Hands the prepared text on in pieces (cut anywhere), from its start,
  // while `piece` returns true; false (with problem()) when the temporary
  // file cannot be read back.
  bool replay(const std::function<bool(std::string_view piece)>& piece);

 private:
  void word(std::string_view bytes);
  void separator(char c);
  void fail(int status, std::string problem);
  void put(std::string_view bytes);

  Source source_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> spool_;
  TextWords words_;
  bool pendingLineFeed_ = false;  // a line feed held back: it may be the final one
  bool pendingReturn_ = false;    // the last word ended in a carriage return, held back
  std::size_t line_ = 1;
  std::size_t word_ = 1;
  int lettersMoved_ = 0;
  int status_ = 0;
  std::string problem_;
};

}  // namespace lumeno::tools
