/*
 * Turns pointed UTF-8 text that arrives in pieces into tokens. feed passes bytes to words_, whose
 * callbacks append corrected words and separators to units_, and read hands the resulting tokens
 * to onToken_. finish must come last, since it alone reads the tail.
 */
#include "speech/HavaraStream.h"

#include <utility>

#include "platform/Utf8.h"
#include "speech/HavaraReader.h"

namespace lumeno {

HavaraStream::HavaraStream(bool shvanaOnDagesh, bool tafWithDagesh, std::function<void(HavaraToken&&)> onToken)
    : shvanaOnDagesh_(shvanaOnDagesh), tafWithDagesh_(tafWithDagesh), onToken_(std::move(onToken)) {
  words_.onWord = [this](std::string_view word) {
    units_ += HavaraReader::correctExceptions(std::u16string_view(utf8ToUtf16(word)));
    read(false);
  };
  words_.onSeparator = [this](char separator) {
    units_ += static_cast<char16_t>(separator);
    read(false);
  };
  words_.onSkipped = [this](const TextWords::SkippedWord& skipped) {
    if (onSkipped) onSkipped(skipped);
  };
}

void HavaraStream::feed(std::string_view bytes) { words_.feed(bytes); }

// words_ goes first, so that any text it still hands over is in units_ before read takes the rest
// without waiting for look-ahead.
void HavaraStream::finish() {
  words_.finish();
  read(true);
}

void HavaraStream::read(bool atEnd) {
  std::size_t p = 0;
  // A step may look StepLookAhead units on; short of the end, it waits for them.
  while (p < units_.size() && (atEnd || p + HavaraReader::StepLookAhead < units_.size())) {
    step_.clear();
    p = HavaraReader::readStep(units_, p, step_, shvanaOnDagesh_, tafWithDagesh_);
    for (HavaraToken& token : step_) onToken_(std::move(token));
  }
  // Units not yet read move to the front and wait for the next call.
  units_.erase(0, p);
}

}  // namespace lumeno
