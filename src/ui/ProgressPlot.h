#pragma once
// ProgressPlot: a small chart of one of the learner's figures over their
// attempts, drawn with the display tree's shapes and text fields. A title
// with a key of the series; a frame with its scale on the left; one line of
// points for each series, oldest first, in the series' colour; and a dashed
// line across for each guide (a published norm), labelled at its right end.
// A note under the frame says in plain words what the figure is and that the
// guide is a guide, not a test. With no value at all, `empty` stands in the
// frame instead.
//
// A series longer than MaxPoints is shown as MaxPoints points, each the mean
// of an even share of its attempts, oldest first; the note says so.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/Container.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "platform/TextRasterizer.h"

namespace lumeno {

class ProgressPlot : public Container {
 public:
  static constexpr std::size_t MaxPoints = 40;

  struct Series {
    std::string name;
    std::uint32_t colour = 0;
    std::vector<double> values;  // one per attempt, oldest first
  };
  struct Guide {
    double value = 0;
    std::string label;  // "1.6 s", "grade 1"
  };
  struct Figure {
    std::string title;
    std::string unit;  // after the scale's numbers: "s", "min", "/min"
    std::vector<Series> series;
    std::vector<Guide> guides;
    std::string note;
    std::string empty;  // shown when no series has a value
  };

  // `text` outlives the plot. The plot takes `width` by `height` of its
  // parent's pixels from its origin.
  ProgressPlot(platform::TextRasterizer& text, double width, double height);

  // Draws `figure` in place of what was shown.
  void show(const Figure& figure);

  // ---- What is drawn (tests) ----
  // The value at the frame's top: a round number above every value and guide.
  double top() const { return top_; }
  // The points drawn for series `i` (0 when none).
  std::size_t pointsShown(std::size_t i) const { return i < points_.size() ? points_[i] : 0; }
  // Where a value lies in the plot's own coordinates, and the frame.
  double yOf(double value) const;
  double frameLeft() const { return left_; }
  double frameRight() const { return right_; }
  double frameTop() const { return frameTop_; }
  double frameBottom() const { return frameBottom_; }
  // The text fields, in the order made (title, key, scale, guides, note).
  std::vector<std::string> texts() const;

  // Up to MaxPoints values: the means of even shares of `values`.
  static std::vector<double> thinned(const std::vector<double>& values, std::size_t most = MaxPoints);
  // The smallest of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 and 8 times a power of
  // ten at or above `value`.
  static double roundUp(double value);

 private:
  std::shared_ptr<TextField> addText(const std::string& text, double x, double y, double size, std::uint32_t colour,
                                     bool bold, double width = 0);

  platform::TextRasterizer& text_;
  double width_, height_;
  std::shared_ptr<Shape> drawing_;
  double top_ = 1;
  double left_ = 0, right_ = 0, frameTop_ = 0, frameBottom_ = 0;
  std::vector<std::size_t> points_;
};

}  // namespace lumeno
