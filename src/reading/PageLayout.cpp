/*
 * Breaks a list of measured words into lines and gives each word its place, then, separately,
 * finds where the letters lie inside one word. The layout fills a line in reading order, reorders
 * that line for display and walks outward from the side its paragraph starts on; results stay
 * indexed by reading order. For letters, byte offsets are found first, turned into scaled extents
 * by measuring prefixes, and those extents are then joined for a byte range.
 */
#include "reading/PageLayout.h"

#include <algorithm>
#include <cmath>

#include "speech/MarkOrder.h"

namespace lumeno {

namespace {

using Direction = PageLayout::Direction;

// The direction of the paragraph that starts at `first`: that of its first
// word with one, right to left when none has.
Direction paragraphDirection(const std::vector<PageLayout::Word>& words, std::size_t first) {
  // The first word is let through even though it usually carries `paragraphStart` itself; the next
  // word that carries it ends the search.
  for (std::size_t i = first; i < words.size() && (i == first || !words[i].paragraphStart); ++i)
    if (words[i].direction != Direction::Neutral) return words[i].direction;
  return Direction::RightToLeft;
}

// The words of one line in the order they stand from the line's own side:
// its words in reading order, with each run of words of the other direction
// turned round, so that the run reads its own way. A neutral word between
// two of the other direction belongs to their run.
std::vector<std::size_t> visualOrder(const std::vector<PageLayout::Word>& words, std::size_t first,
                                     std::size_t end, Direction line) {
  std::vector<std::size_t> order;
  for (std::size_t i = first; i < end; ++i) order.push_back(i);
  // Neutral words are not "other", so they cannot start a run.
  const auto other = [&](std::size_t i) {
    return words[i].direction != Direction::Neutral && words[i].direction != line;
  };
  std::size_t k = 0;
  while (k < order.size()) {
    if (!other(order[k])) {
      ++k;
      continue;
    }
    // `lastOther` keeps neutral words at the end of a run out of it. In a right-to-left line with
    // directions R L N L N R, the run is words 1 to 3 and the order becomes 0 3 2 1 4 5.
    std::size_t runEnd = k + 1, lastOther = k;
    while (runEnd < order.size() && (other(order[runEnd]) || words[order[runEnd]].direction == Direction::Neutral)) {
      if (other(order[runEnd])) lastOther = runEnd;
      ++runEnd;
    }
    std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k), order.begin() + static_cast<std::ptrdiff_t>(lastOther + 1));
    k = lastOther + 1;
  }
  return order;
}

bool isMarkUnit(char16_t u) { return MarkOrder::isMark(u) || (u >= 0x0300 && u <= 0x036F); }

}  // namespace

int PageLayout::Result::lineAt(double y, double lineStep) const {
  if (lines.empty() || lineStep <= 0) return -1;
  const double index = std::floor((y - lines.front().y) / lineStep);
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(lines.size() - 1)));
}

PageLayout::Result PageLayout::layout(const std::vector<Word>& words, const Options& options) {
  Result result;
  result.words.resize(words.size());
  const double column = std::max(1.0, options.width);
  Direction direction = Direction::RightToLeft;
  std::size_t i = 0;
  while (i < words.size()) {
    // The lines that follow within a paragraph keep its direction, whatever words they begin with.
    if (i == 0 || words[i].paragraphStart) direction = paragraphDirection(words, i);
    // As many words as fit, and at least one.
    Line line;
    line.first = i;
    line.direction = direction;
    line.y = static_cast<double>(result.lines.size()) * options.lineStep;
    double used = 0;
    std::size_t end = i;
    // The `end == i` case takes the first word unconditionally; without it a paragraph's first
    // word would leave the line empty and the outer loop would never advance.
    while (end < words.size() && (end == i || !words[end].paragraphStart)) {
      const double width = std::min(words[end].width, column);
      const double needed = (end == i ? 0 : options.wordGap) + width;
      // In a column of 800 with a gap of 12, widths 500 and 280 use 792; a third word of 100 would
      // need 904 and goes to the next line.
      if (end > i && used + needed > column) break;
      used += needed;
      ++end;
    }
    line.end = end;
    // From the line's own side, word after word.
    double x = direction == Direction::LeftToRight ? 0 : column;
    bool firstPlaced = true;
    for (const std::size_t w : visualOrder(words, i, end, direction)) {
      Placed& p = result.words[w];
      p.line = static_cast<int>(result.lines.size());
      p.y = line.y;
      p.naturalWidth = words[w].width;
      // A word of 1000 in a column of 800 gets scale 0.8, so its drawn width fills the column
      // exactly.
      p.scale = words[w].width > column ? column / words[w].width : 1;
      const double gap = firstPlaced ? 0 : options.wordGap;
      firstPlaced = false;
      if (direction == Direction::LeftToRight) {
        p.x = x + gap;
        x = p.x + p.width();
      } else {
        // `x` is the left edge of the previous word, or the column's right edge at first: widths
        // 100 and 50 in a column of 800 with a gap of 12 land at 700 and 638.
        p.x = x - gap - p.width();
        x = p.x;
      }
    }
    result.lines.push_back(line);
    i = end;
  }
  result.height = static_cast<double>(result.lines.size()) * options.lineStep;
  return result;
}

std::vector<std::size_t> WordShape::clusterStarts(std::string_view word) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < word.size()) {
    starts.push_back(i);
    // The character, then every mark that follows it.
    do {
      const auto b = static_cast<unsigned char>(word[i]);
      const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      i = std::min(word.size(), i + n);
      if (i >= word.size()) break;
      const auto c0 = static_cast<unsigned char>(word[i]);
      // Only two-byte characters are tested as marks. "a", U+0301 and "b" give the starts 0, 3 and
      // 4, the last being the end of the word.
      if (c0 < 0xC0 || c0 >= 0xE0 || i + 1 >= word.size()) break;
      const char16_t next =
          static_cast<char16_t>(((c0 & 0x1F) << 6) | (static_cast<unsigned char>(word[i + 1]) & 0x3F));
      if (!isMarkUnit(next)) break;
    } while (true);
  }
  starts.push_back(word.size());
  return starts;
}

std::vector<WordShape::Cluster> WordShape::clusters(std::string_view word, bool rightToLeft, double width,
                                                    const std::function<double(std::string_view)>& measure) {
  const std::vector<std::size_t> starts = clusterStarts(word);
  std::vector<Cluster> out;
  if (starts.size() < 2) return out;
  // The width of each prefix of whole letters, as drawn.
  std::vector<double> prefix(starts.size(), 0);
  // Whole prefixes are measured, not single letters, so a change in width caused by neighbouring
  // letters is counted.
  for (std::size_t k = 1; k < starts.size(); ++k)
    prefix[k] = k + 1 == starts.size() ? measure(word) : measure(word.substr(0, starts[k]));
  const double total = prefix.back();
  const double scale = total > 0 ? width / total : 0;
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    // A prefix can measure wider than the next one or than the whole word; the limits keep `b`
    // from falling below `a` and both within the width.
    const double a = std::min(prefix[k], total) * scale, b = std::min(std::max(prefix[k], prefix[k + 1]), total) * scale;
    Cluster c{starts[k], starts[k + 1], 0, 0};
    // Prefixes grow from the reading side, so they are mirrored here: with a width of 100, a first
    // letter from 0 to 40 lies at 60 to 100.
    if (rightToLeft) {
      c.left = width - b;
      c.right = width - a;
    } else {
      c.left = a;
      c.right = b;
    }
    out.push_back(c);
  }
  return out;
}

std::pair<double, double> WordShape::extent(const std::vector<Cluster>& clusters, std::size_t begin,
                                            std::size_t end) {
  bool any = false;
  double left = 0, right = 0;
  for (const Cluster& c : clusters) {
    // Both ranges are half-open, so a letter that ends exactly at `begin` is not touched.
    if (c.end <= begin || c.begin >= end) continue;
    left = any ? std::min(left, c.left) : c.left;
    right = any ? std::max(right, c.right) : c.right;
    any = true;
  }
  return {left, right};
}

}  // namespace lumeno
