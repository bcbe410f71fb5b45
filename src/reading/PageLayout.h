#pragma once
// PageLayout: where the words of a page go. Lines break only between words,
// and a paragraph starts a new line. A paragraph runs the way its first word
// with a direction runs (right to left unless it starts with Latin letters or
// digits): its lines stand against that side, words following one another
// that way, while words of the other direction side by side keep their own
// order among themselves. A word wider than the line stands on a line of its
// own, drawn smaller to fit.
//
// WordShape, beside it, finds where each letter of a word lies, so that a
// syllable can be boxed and a press can find its letter.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "reading/TextDirection.h"

namespace lumeno {

class PageLayout {
 public:
  using Direction = TextDirection;

  struct Word {
    double width = 0;  // its natural width in pixels
    Direction direction = Direction::RightToLeft;
    bool paragraphStart = false;
  };

  struct Options {
    double width = 800;       // of the text column, pixels
    double lineStep = 60;     // from one line's top to the next
    double wordGap = 12;      // between two words
  };

  struct Placed {
    int line = 0;
    double x = 0;      // left edge, from the column's left
    double y = 0;      // the line's top
    double scale = 1;  // below 1 for a word wider than the column
    double width() const { return naturalWidth * scale; }
    double naturalWidth = 0;
  };

  struct Line {
    std::size_t first = 0, end = 0;  // its words, [first, end) in reading order
    Direction direction = Direction::RightToLeft;
    double y = 0;
  };

  struct Result {
    std::vector<Placed> words;
    std::vector<Line> lines;
    double height = 0;  // of all lines
    // The line that holds the point's y (clamped to the lines), -1 without lines.
    int lineAt(double y, double lineStep) const;
  };

  static Result layout(const std::vector<Word>& words, const Options& options);
};

class WordShape {
 public:
  // One letter with its marks: bytes [begin, end) of the word, and where it
  // lies from the word's left edge.
  struct Cluster {
    std::size_t begin = 0, end = 0;
    double left = 0, right = 0;
  };

  // The byte offsets where the word's letters (each with the marks after it)
  // begin, and the word's end.
  static std::vector<std::size_t> clusterStarts(std::string_view word);

  // The letters of `word` laid out by `measure` (the width of a piece of the
  // word as drawn on its own), right to left or left to right. `width` is
  // the word's whole width; the letters' extents are scaled to it, so that
  // rounding in the pieces does not leave them off the picture.
  static std::vector<Cluster> clusters(std::string_view word, bool rightToLeft, double width,
                                       const std::function<double(std::string_view)>& measure);

  // The horizontal extent of bytes [begin, end) of the word: the union of
  // the letters it touches; {0, 0} when it touches none.
  static std::pair<double, double> extent(const std::vector<Cluster>& clusters, std::size_t begin, std::size_t end);
};

}  // namespace lumeno
