#pragma once
// PromptWait: the stretch between a verdict and the next prompt. A lesson
// that answers gives its reader one list: the verdict's recordings (praise, a
// word's meaning) and then the next prompt (drums, the question). Until the
// reader starts the prompt's first recording, a press on the board must not
// count as an answer to a question not yet asked (the second click of a
// double click, a learner clicking on while the praise plays).
//
// The wait ends by itself once the reader reaches the prompt, runs out, or
// is given another list (a repeat, a lesson that starts afresh).

#include <cstddef>
#include <string>
#include <vector>

#include "speech/SoundsManager.h"

namespace lumeno {

class PromptWait {
 public:
  // `reader` outlives the wait.
  explicit PromptWait(const SoundsManager& reader) : reader_(reader) {}

  // `list` was given to the reader just now; its prompt begins at index
  // `promptAt` (the list's size: all of it is the verdict).
  void start(std::vector<std::string> list, std::size_t promptAt);
  // The wait is over, whatever the reader does.
  void clear() { list_.clear(); }
  // True while the reader is still on that list, before its prompt.
  bool waiting() const;

 private:
  const SoundsManager& reader_;
  std::vector<std::string> list_;
  std::size_t promptAt_ = 0;
};

}  // namespace lumeno
