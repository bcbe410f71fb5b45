#pragma once
// Text that arrives in pieces of any size (a file read block by block, text
// pasted in), cut into words at the separators the reading rules know: the
// space and the line feed. It keeps the bytes of one word at most, and no
// more than MaxWordLength characters of it: a longer word is skipped
// whole, never read, and reported. Separators are handed on one by one, in
// place, so that a reader sees the text exactly as it came, less the
// skipped words.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lumeno {

class TextWords {
 public:
  // The longest word read, in characters (code points; a byte that does not
  // decode counts as one). No word of the lessons has more than about
  // twenty; a longer one is no word to read aloud.
  static constexpr std::size_t MaxWordLength = 4096;

  struct SkippedWord {
    std::size_t line = 0;    // 1 for the first line; line feeds count
    std::size_t word = 0;    // its place among the text's words, 1 for the first (separators count)
    std::size_t length = 0;  // its characters
  };

  // A word's bytes, whole (never empty); the view lasts for the call.
  std::function<void(std::string_view word)> onWord;
  // A space or a line feed.
  std::function<void(char separator)> onSeparator;
  // A word longer than MaxWordLength, skipped; told when it ends.
  std::function<void(const SkippedWord& skipped)> onSkipped;

  // The next bytes of the text.
  void feed(std::string_view bytes);
  // The text has ended: the last word goes out.
  void finish();

 private:
  void endWord();

  std::string word_;
  std::size_t length_ = 0;  // characters of the current word, also while it is skipped
  bool skipping_ = false;
  std::size_t line_ = 1;
  std::size_t words_ = 1;  // the current word's place
};

}  // namespace lumeno
