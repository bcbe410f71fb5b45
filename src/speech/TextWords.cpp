/*
 * Scans each piece for separators and hands a word on once a space, a line feed or finish() ends
 * it; an unfinished word waits in word_ for the next feed(). With "ab c", "ab" and the space go
 * out at once, "c" later.
 */
#include "speech/TextWords.h"

namespace lumeno {

void TextWords::feed(std::string_view bytes) {
  std::size_t start = 0;  // the start of the current word's bytes in this piece
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == ' ' || c == '\n') {
      if (!skipping_) word_.append(bytes.substr(start, i - start));
      endWord();
      if (onSeparator) onSeparator(c);
      if (c == '\n') ++line_;
      ++words_;
      start = i + 1;
      continue;
    }
    // Continuation bytes do not start a character.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    // Only bytes that start a character count, so one split between two pieces counts once.
    if (++length_ > MaxWordLength && !skipping_) {
      skipping_ = true;
      word_.clear();
      word_.shrink_to_fit();
    }
  }
  if (!skipping_) word_.append(bytes.substr(start));
}

void TextWords::finish() { endWord(); }

void TextWords::endWord() {
  if (skipping_) {
    if (onSkipped) onSkipped(SkippedWord{line_, words_, length_});
  } else if (!word_.empty() && onWord) {
    onWord(word_);
  }
  word_.clear();
  length_ = 0;
  skipping_ = false;
}

}  // namespace lumeno
