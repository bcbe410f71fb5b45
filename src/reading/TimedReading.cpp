/*
 * Turns tap frames into a reading speed and a list of slow words. The number of stored taps
 * doubles as the index of the current word. The last tap or an early stop leads to the same final
 * calculation.
 */
#include "reading/TimedReading.h"

#include <algorithm>

namespace lumeno {

void TimedReading::start(std::vector<std::size_t> words, long frame) {
  words_ = std::move(words);
  taps_.clear();
  startFrame_ = frame;
  result_.reset();
  running_ = !words_.empty();
}

std::optional<std::size_t> TimedReading::currentWord() const {
  if (!running_ || taps_.size() >= words_.size()) return std::nullopt;
  return words_[taps_.size()];
}

void TimedReading::tap(long frame) {
  if (!running_) return;
  // A tap never goes back in time.
  taps_.push_back(std::max(frame, taps_.empty() ? startFrame_ : taps_.back()));
  if (taps_.size() == words_.size()) finish();
}

void TimedReading::stop() {
  if (running_) finish();
}

void TimedReading::finish() {
  running_ = false;
  if (taps_.empty()) return;
  Result r;
  r.words = taps_.size();
  r.seconds = static_cast<double>(taps_.back() - startFrame_) / FramesPerSecond;
  // Three words in 90 frames take 1.5 seconds, giving 120; the check avoids dividing by zero.
  r.wordsPerMinute = r.seconds > 0 ? static_cast<double>(r.words) * 60 / r.seconds : 0;
  std::vector<double> times;
  for (std::size_t i = 0; i < taps_.size(); ++i)
    times.push_back(static_cast<double>(taps_[i] - (i == 0 ? startFrame_ : taps_[i - 1])) / FramesPerSecond);
  // With one or two times, none can exceed twice their mean. For 1, 1 and 2.5 seconds the middle
  // is 1, so the third word is slow.
  if (times.size() >= 3) {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double middle = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    for (std::size_t i = 0; i < times.size(); ++i)
      if (times[i] > 2 * middle && times[i] > middle + 1) r.slowWords.push_back(words_[i]);
  }
  result_ = r;
}

}  // namespace lumeno
