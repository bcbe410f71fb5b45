/*
 * Groups tokens into words as they come: a separator hands on the word gathered so far and then
 * stands first in the next one, while empty tokens are dropped.
 */
#include "speech/HavaraWords.h"

#include <utility>

#include "speech/HavaraSounds.h"

namespace lumeno {

HavaraWords::HavaraWords(std::function<void(HavaraTokens&&)> onWord) : onWord_(std::move(onWord)) {}

void HavaraWords::push(const HavaraToken& token) {
  std::string t = HavaraSounds::TurnUpperCase(token);
  if (t == " " || t == "\n") {
    onWord_(std::move(word_));
    // A moved-from vector holds unspecified contents, so it is emptied before the next word
    // starts.
    word_.clear();
    word_.push_back(std::move(t));
  } else if (!t.empty()) {
    word_.push_back(std::move(t));
  }
}

void HavaraWords::finish() {
  onWord_(std::move(word_));
  word_.clear();
}

}  // namespace lumeno
