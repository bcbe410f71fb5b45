/*
 * Draws one figure as a framed plot with its scale, guide lines, series and note. show() rebuilds
 * everything: it first thins the series and finds the highest value, since top_ and the frame
 * edges must be set before yOf() can place anything. Shapes all go into drawing_, while each text
 * is a child of its own, which is how texts() finds them again.
 */
#include "ui/ProgressPlot.h"

#include <algorithm>
#include <cmath>

#include "ui/KitColours.h"
#include "ui/UserInterface.h"

namespace lumeno {

namespace {
constexpr double TitleSize = 13, SmallSize = 10.5;
constexpr double ScaleRoom = 40;   // left of the frame: the scale's numbers
constexpr double GuideRoom = 74;   // right of the frame: the guides' labels
constexpr double TitleRoom = 20, NoteRoom = 30;
constexpr double DashOn = 6, DashOff = 4;
constexpr double LabelStep = 12;  // the least distance between two guides' labels
constexpr std::uint32_t GuideColour = 0xC77800;  // the kit's orange, darker, readable on white

// 2.96 rounds to 3.0 and gives "3"; 2.54 gives "2.5", cut from the six decimals std::to_string
// writes.
std::string numberText(double v) {
  // Whole numbers as they are, others to one decimal.
  const double rounded = std::round(v * 10) / 10;
  if (std::abs(rounded - std::round(rounded)) < 1e-9) return std::to_string(static_cast<long long>(std::round(rounded)));
  std::string s = std::to_string(rounded);
  return s.substr(0, s.find('.') + 2);
}
}  // namespace

ProgressPlot::ProgressPlot(platform::TextRasterizer& text, double width, double height)
    : text_(text), width_(width), height_(height) {
  setName("ProgressPlot");
}

// Splits the values into `most` runs of nearly equal length and returns their means; 10 values in
// 4 runs are cut at 0, 2, 5, 7 and 10. A run is never empty, because there are more values than
// runs here, so the division holds. A `most` of 0 means no thinning.
std::vector<double> ProgressPlot::thinned(const std::vector<double>& values, std::size_t most) {
  if (most == 0 || values.size() <= most) return values;
  std::vector<double> out;
  const std::size_t n = values.size();
  for (std::size_t j = 0; j < most; ++j) {
    const std::size_t begin = j * n / most, end = (j + 1) * n / most;
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += values[i];
    out.push_back(sum / static_cast<double>(end - begin));
  }
  return out;
}

// The next round number at or above the value: 37 has the power 10, and 4 is the first step to
// reach 3.7, so 40. Zero, negative and non-finite values give 1, which keeps top_ above zero for
// the division in yOf().
double ProgressPlot::roundUp(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 1;
  const double power = std::pow(10, std::floor(std::log10(value)));
  // The small tolerance keeps a value that rounding error left just above a step from jumping to
  // the next one.
  for (const double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
    if (m * power >= value * (1 - 1e-12)) return m * power;
  return 10 * power;
}

// y grows downwards, so 0 lies on the bottom edge and top_ on the upper one; values outside the
// scale are held at the edges.
double ProgressPlot::yOf(double value) const {
  return frameBottom_ - (frameBottom_ - frameTop_) * std::clamp(value / top_, 0.0, 1.0);
}

std::shared_ptr<TextField> ProgressPlot::addText(const std::string& text, double x, double y, double size,
                                                 std::uint32_t colour, bool bold, double width) {
  TextFormat f;
  f.size = size;
  f.bold = bold;
  f.color = colour;
  auto field = UserInterface::makeLabel(text_, text, f, width);
  field->setPosition(x, y);
  addChild(field);
  return field;
}

std::vector<std::string> ProgressPlot::texts() const {
  std::vector<std::string> out;
  for (const auto& child : children())
    if (const auto* field = dynamic_cast<const TextField*>(child.get())) out.push_back(field->text());
  return out;
}

void ProgressPlot::show(const Figure& figure) {
  removeChildren();
  points_.assign(figure.series.size(), 0);
  drawing_ = std::make_shared<Shape>();
  drawing_->setName("drawing");
  drawing_->setMouseEnabled(false);
  // Added before any text, so that the labels lie over the shapes.
  addChild(drawing_);
  left_ = ScaleRoom;
  right_ = width_ - GuideRoom;
  frameTop_ = TitleRoom;
  frameBottom_ = height_ - NoteRoom;

  // The title, and the key after it.
  auto title = addText(figure.title, 0, 0, TitleSize, kit::Ink, true);
  double keyX = title->textWidth() + 16;
  std::vector<std::vector<double>> shown;
  double highest = 0;
  bool thinnedAny = false;
  std::size_t longest = 0;
  for (const Series& s : figure.series) {
    shown.push_back(thinned(s.values));
    thinnedAny = thinnedAny || s.values.size() > MaxPoints;
    longest = std::max(longest, shown.back().size());
    // Taken from all the values, not from the means, so thinning does not change the scale.
    for (const double v : s.values) highest = std::max(highest, v);
    if (figure.series.size() > 1) {
      drawing_->fillRect(keyX, 5, 8, 8, s.colour);
      auto key = addText(s.name, keyX + 11, 1, SmallSize, kit::InkSoft, false);
      keyX += 11 + key->textWidth() + 12;
    }
  }
  // Guides count too, or one above every point would be pressed against the upper edge.
  for (const Guide& g : figure.guides) highest = std::max(highest, g.value);
  // A tenth of headroom before rounding: a highest value of 100 becomes 110, then a scale up to
  // 120. With nothing above zero the scale ends at 1.
  top_ = roundUp(highest * 1.1);

  // The frame, its scale and a line at its middle.
  drawing_->fillRect(left_, frameTop_, right_ - left_, frameBottom_ - frameTop_, 0xFFFFFF, 1,
                     Border{1, kit::Rim});
  drawing_->drawLine(left_, yOf(top_ / 2), right_, yOf(top_ / 2), 1, kit::Rim);
  for (const double v : {0.0, top_ / 2, top_}) {
    const std::string label = numberText(v) + (v == top_ ? " " + figure.unit : "");
    auto field = addText(label, 0, yOf(v) - 7, SmallSize, kit::InkSoft, false);
    // Moved only now, because the label's width must be known to end it 4 short of the frame.
    field->setX(left_ - 4 - field->width());
  }

  // The guides: dashed, labelled at their right end, each label clear of
  // the one below it.
  std::vector<Guide> guides = figure.guides;
  // Rising values run from the bottom of the frame upwards, so each label needs to keep clear only
  // of the one placed just before it.
  std::sort(guides.begin(), guides.end(), [](const Guide& a, const Guide& b) { return a.value < b.value; });
  double labelBelow = height_;
  for (const Guide& g : guides) {
    const double y = yOf(g.value);
    for (double x = left_; x < right_; x += DashOn + DashOff)
      drawing_->drawLine(x, y, std::min(x + DashOn, right_), y, 2, GuideColour);
    // With lines at y 100 and 95, the first label goes to 93 and the second to 81 instead of 88.
    // Only labels shift; the dashed lines stay at their values.
    const double labelY = std::min(y - 7, labelBelow - LabelStep);
    addText(g.label, right_ + 4, labelY, SmallSize, GuideColour, true)->setName("guide");
    labelBelow = labelY;
  }

  // The series: their points evenly across, attempt by attempt.
  const double step = longest ? (right_ - left_) / static_cast<double>(longest) : 0;
  for (std::size_t si = 0; si < shown.size(); ++si) {
    const auto& values = shown[si];
    const std::uint32_t colour = figure.series[si].colour;
    // Lines first and discs in a second pass, so that no line of the series runs over its own
    // points.
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Each point sits in the middle of its slot: 4 slots over 200 are 50 wide, with points at
      // 25, 75, 125 and 175. The longest series sets the slots, so a shorter one stops before the
      // right edge.
      const double x = left_ + (static_cast<double>(i) + 0.5) * step, y = yOf(values[i]);
      if (i > 0) drawing_->drawLine(left_ + (static_cast<double>(i) - 0.5) * step, yOf(values[i - 1]), x, y, 2, colour);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
      drawing_->fillDisc(left_ + (static_cast<double>(i) + 0.5) * step, yOf(values[i]), 3, colour);
    // The number of points drawn, after thinning, not the number of values given.
    points_[si] = values.size();
  }
  if (longest == 0 && !figure.empty.empty()) {
    // In the tallest stretch of the frame that no guide crosses, so that no
    // dashed line runs through the words.
    std::vector<double> edges = {frameTop_, frameBottom_};
    for (const Guide& g : figure.guides) edges.push_back(yOf(g.value));
    std::sort(edges.begin(), edges.end());
    // The comparison below is strict, so of equally tall stretches the upper one wins, and guides
    // at the same height add only a stretch of no height.
    double stretchTop = frameTop_, room = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
      if (edges[i + 1] - edges[i] > room) {
        room = edges[i + 1] - edges[i];
        stretchTop = edges[i];
      }
    auto field = addText(figure.empty, left_ + 8, stretchTop, SmallSize, kit::InkSoft, false, right_ - left_ - 16);
    // Centred once the wrapped height is known; words taller than the stretch start 1 below its
    // top.
    field->setY(stretchTop + std::max(1.0, (room - field->height()) / 2));
  }

  // What it is, in plain words.
  std::string note = figure.note;
  if (thinnedAny) note += " Each point is the mean of a share of the attempts.";
  addText(note, 0, frameBottom_ + 3, SmallSize, kit::InkSoft, false, width_);
}

}  // namespace lumeno
