/*
 * Compares the reader's live state with a kept copy of its list at each query, so no event has to
 * end the wait.
 */
#include "lessons/PromptWait.h"

#include <utility>

namespace lumeno {

void PromptWait::start(std::vector<std::string> list, std::size_t promptAt) {
  list_ = std::move(list);
  promptAt_ = promptAt;
}

bool PromptWait::waiting() const {
  if (list_.empty() || !reader_.is_Playing) return false;
  const auto& queue = reader_.SoundsBuffer;
  return queue.size() == 1 && queue.front() == list_ && reader_.WordCounter == 0 && reader_.LetterCounter < promptAt_;
}

}  // namespace lumeno
