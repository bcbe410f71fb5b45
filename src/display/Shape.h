#pragma once
// A container with drawn content of its own: filled rectangles (with an
// optional border), discs and lines, drawn in the order given and below the
// shape's children. The drawn content is hit by its bounding rectangle.

#include <cstdint>
#include <optional>
#include <vector>

#include "display/Container.h"

namespace lumeno {

struct Border {
  double width = 1;  // pixels, drawn inside the rectangle's edge
  std::uint32_t rgb = 0x000000;
};

class Shape : public Container {
 public:
  // Removes everything drawn (not the children).
  void clear();
  // A rectangle filled in `rgb` (0xRRGGBB) with `alpha` 0..1, optionally
  // framed by a border that lies inside its edge.
  void fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha = 1,
                std::optional<Border> border = std::nullopt);
  // Only a frame, no fill.
  void strokeRect(double x, double y, double width, double height, Border border, double alpha = 1);
  void fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha = 1);
  // A rectangle with round corners of `radius` (at most half its shorter
  // side), made of rectangles and discs: with `alpha` below 1 its parts
  // overlap visibly, so it is meant for opaque colours.
  void fillRoundRect(double x, double y, double width, double height, double radius, std::uint32_t rgb,
                     double alpha = 1);
  // A line of `lineWidth` pixels with round ends.
  void drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb, double alpha = 1);

  // True when something is drawn.
  bool hasDrawing() const { return !commands_.empty(); }

 protected:
  Rect ownBounds() const override { return drawnBounds_; }
  DisplayObject* hitTestOwn(Point local) override { return drawnBounds_.contains(local) ? this : nullptr; }
  DisplayObject* hitTestOwnArea(const Rect& local) override { return drawnBounds_.overlaps(local) ? this : nullptr; }
  void drawContent(DrawContext& context, const Transform2D& transform, double alpha) override;

 private:
  struct Command {
    enum class Kind { Rect, Disc, Line } kind;
    double a, b, c, d;  // rect x, y, w, h; disc cx, cy, r; line x0, y0, x1, y1
    double lineWidth;
    std::uint32_t rgb;
    double alpha;
  };
  void add(const Command& command, const Rect& bounds);
  std::vector<Command> commands_;
  Rect drawnBounds_;
};

}  // namespace lumeno
