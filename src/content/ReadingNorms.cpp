/*
 * Compares reading speeds and answer times with a small table of paces and a per-letter limit, and
 * gives back a count, a pace, a phrase or a middle value. Results depend only on the arguments and
 * constant data, so calls can come in any order.
 */
#include "content/ReadingNorms.h"

#include <algorithm>
#include <cmath>

namespace lumeno {

const std::vector<ReadingNorms::Pace>& ReadingNorms::paces() {
  // Keep this slowest first: paceReached keeps the last match, and paceInWords takes the front as
  // the lowest guide.
  static const std::vector<Pace> list = {{25, "pre-1A"}, {45, "grade 1"}, {60, "grade 2"}};
  return list;
}

int ReadingNorms::answersWithinLetterGuide(const std::vector<double>& seconds) {
  return static_cast<int>(std::count_if(seconds.begin(), seconds.end(), withinLetterGuide));
}

std::optional<ReadingNorms::Pace> ReadingNorms::paceReached(double wordsPerMinute) {
  std::optional<Pace> reached;
  // Each later match replaces the earlier one: 50 passes 25 and 45 but not 60, so 45 stays.
  for (const Pace& p : paces())
    if (wordsPerMinute + 1e-9 >= p.wordsPerMinute) reached = p;
  return reached;
}

std::string ReadingNorms::paceInWords(double wordsPerMinute) {
  const auto number = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
  if (const auto reached = paceReached(wordsPerMinute))
    return std::string("at the guide for the end of ") + reached->endOf + " (" + number(reached->wordsPerMinute) +
           " a minute)";
  const Pace& first = paces().front();
  return std::string("below the guide for the end of ") + first.endOf + " (" + number(first.wordsPerMinute) +
         " a minute)";
}

std::optional<double> ReadingNorms::typical(std::vector<double> seconds) {
  if (seconds.empty()) return std::nullopt;
  std::sort(seconds.begin(), seconds.end());
  const std::size_t n = seconds.size();
  // Sorted 1, 2, 4, 9 averages indexes 1 and 2 to give 3.
  return n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

}  // namespace lumeno
