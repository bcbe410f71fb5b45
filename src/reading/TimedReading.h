#pragma once
// TimedReading: the learner reads the page aloud and taps (or presses
// Space) as each word is finished; the time between taps is each word's
// time. Time comes only as frame counts of the app's 60-a-second tick. At
// the end: words a minute, and the words that took much longer than the
// rest (more than twice the middle time and a second more than it), which
// the page marks.

#include <cstddef>
#include <optional>
#include <vector>

namespace lumeno {

class TimedReading {
 public:
  static constexpr double FramesPerSecond = 60;

  struct Result {
    std::size_t words = 0;      // words read
    double seconds = 0;         // from the start to the last tap
    double wordsPerMinute = 0;  // 0 when no time passed
    std::vector<std::size_t> slowWords;  // page words that took much longer
  };

  // Starts timing over `words` (the page's words to read, in order) at frame
  // `frame`; the first of them is the one being read.
  void start(std::vector<std::size_t> words, long frame);
  bool running() const { return running_; }
  // The page word being read now; none when not running.
  std::optional<std::size_t> currentWord() const;
  // The current word was finished at `frame`. After the last word the
  // reading ends and the result is there.
  void tap(long frame);
  // Ends early: the words finished so far count.
  void stop();
  // After the end; none before, or when no word was finished.
  const std::optional<Result>& result() const { return result_; }

 private:
  void finish();

  std::vector<std::size_t> words_;
  std::vector<long> taps_;
  long startFrame_ = 0;
  bool running_ = false;
  std::optional<Result> result_;
};

}  // namespace lumeno
