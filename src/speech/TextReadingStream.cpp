#include "speech/TextReadingStream.h"

#include <utility>

namespace lumeno {

namespace {

// Whether a word ends in a shin that takes the unit after it, a separator
// included, for its dot: a bare shin, or a shin with a dagesh and no dot.
// (A shin that is itself the dot of the shin before it is taken for one too:
// the part then only goes on one word longer.)
bool endsInOpenShin(std::string_view word) {
  static constexpr std::string_view Shin = "\xD7\xA9", Dagesh = "\xD6\xBC";
  if (word.ends_with(Shin)) return true;
  return word.size() >= 4 && word.substr(word.size() - 4, 2) == Shin && word.ends_with(Dagesh);
}

}  // namespace

TextReadingStream::TextReadingStream(std::string dialect, std::function<void(const Part&)> onPart)
    : dialect_(std::move(dialect)), onPart_(std::move(onPart)) {
  words_.onWord = [this](std::string_view bytes) { word(bytes); };
  words_.onSeparator = [this](char c) { separator(c); };
  words_.onSkipped = [this](const TextWords::SkippedWord& skipped) {
    canEnd_ = true;
    if (onSkipped) onSkipped(skipped);
  };
}

void TextReadingStream::feed(std::string_view bytes) { words_.feed(bytes); }

void TextReadingStream::finish() {
  words_.finish();
  readPart();
}

void TextReadingStream::word(std::string_view bytes) {
  part_ += bytes;
  canEnd_ = !endsInOpenShin(bytes);
}

void TextReadingStream::separator(char c) {
  // Past MaxPartBytes the part ends even after an open shin: the one place
  // where the reading differs from the whole text's, for text that is
  // nothing but words ending in a shin.
  if ((canEnd_ && part_.size() >= PartBytes) || part_.size() >= MaxPartBytes) readPart();
  part_ += c;
}

void TextReadingStream::readPart() {
  if (part_.empty() && !first_) return;
  const TextReading::Reading reading = TextReading::read(part_, dialect_);
  // A part after the first starts with a separator, so its reading starts
  // with an empty word before it: that word is the end of the part before.
  std::vector<TextReading::Word> words(reading.words.begin() + (first_ ? 0 : 1), reading.words.end());
  Part part;
  part.text = part_;
  part.offset = partOffset_;
  part.tokens = &reading.tokens;
  part.words = &words;
  part.firstWord = wordsRead_ + 1;
  if (onPart_) onPart_(part);
  wordsRead_ += words.size();
  partOffset_ += part_.size();
  part_.clear();
  first_ = false;
}

}  // namespace lumeno
