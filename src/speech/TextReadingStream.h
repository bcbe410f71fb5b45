#pragma once
// TextReadingStream: TextReading::read for text that arrives in pieces of any
// length (a file read block by block, a long pasted text), keeping no more
// than a few words of it. The text is cut into words (TextWords), gathered
// into parts of some kilobytes, and each part is read as TextReading reads
// a whole text: its tokens, and its words with their offsets in the part.
// The tokens and words are those of the whole text, as if read at once
// (less the words TextWords skips as too long).
//
// A part ends before a space or line feed where the reading of the whole
// text also starts afresh there: the reading rules never reach past a
// separator (the corrections stay inside a word), except a shin at a word's
// end, which takes the next unit for its dot, the separator included; a
// word that ends so is kept with the next one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/TextReading.h"
#include "speech/TextWords.h"

namespace lumeno {

class TextReadingStream {
 public:
  // The size a part grows to before it is read, and the most it may take
  // while it cannot end (words that each end in a shin): there it ends all
  // the same, the one place where the stream reads otherwise than the whole
  // text would (whose words would all run into one).
  static constexpr std::size_t PartBytes = 4 * 1024;
  static constexpr std::size_t MaxPartBytes = 256 * 1024;

  // A part of the text, read.
  struct Part {
    std::string_view text;     // its bytes; word and token offsets are into these
    std::size_t offset = 0;    // where they start in the whole text
    const HavaraTokens* tokens = nullptr;                // txt2havara's, in order
    const std::vector<TextReading::Word>* words = nullptr;  // the sequencer's words, in order
    std::size_t firstWord = 1;  // the place of words->front() among the text's words
  };

  // `dialect` is TextReading::read's. `onPart` gets every part in order;
  // what it is handed lasts for the call.
  TextReadingStream(std::string dialect, std::function<void(const Part& part)> onPart);

  // A word skipped for its length (its separators still read, so it leaves
  // an empty word in its place).
  std::function<void(const TextWords::SkippedWord& skipped)> onSkipped;

  // The next bytes of the text (UTF-8), cut anywhere.
  void feed(std::string_view bytes);
  // The text has ended: the last part goes out.
  void finish();

 private:
  void word(std::string_view bytes);
  void separator(char c);
  // Reads the part gathered so far and hands it on.
  void readPart();

  std::string dialect_;
  std::function<void(const Part&)> onPart_;
  TextWords words_;
  std::string part_;          // the text since the last part was read
  std::size_t partOffset_ = 0;
  bool canEnd_ = true;        // the last word ended where a part may end
  bool first_ = true;         // no part read yet
  std::size_t wordsRead_ = 0;
};

}  // namespace lumeno
