#pragma once
// HavaraWords: the words the sequencer reads (HavaraSounds::words), made as
// the tokens arrive one by one, for text read in pieces (HavaraStream): each
// word is handed on once the next separator opens the next one, so no more
// than one word is kept.

#include <functional>

#include "speech/HavaraToken.h"

namespace lumeno {

class HavaraWords {
 public:
  // `onWord` gets every word in order, as HavaraSounds::words gives them.
  explicit HavaraWords(std::function<void(HavaraTokens&& word)> onWord);

  void push(const HavaraToken& token);
  // The tokens have ended: the last word goes out (there is always one).
  void finish();

 private:
  std::function<void(HavaraTokens&&)> onWord_;
  HavaraTokens word_;
};

}  // namespace lumeno
