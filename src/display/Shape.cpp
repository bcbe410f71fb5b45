/*
 * Drawing calls are stored as commands in the shape's own coordinates and sent to the renderer in
 * the same order whenever the shape is drawn, under the transform of that moment. add() extends
 * commands_ and drawnBounds_ together, so the hit area follows the drawing until clear() empties
 * both. Sizes of zero or less are turned away at the start of each drawing method.
 */
#include "display/Shape.h"

#include <algorithm>
#include <cmath>

namespace lumeno {

void Shape::clear() {
  commands_.clear();
  drawnBounds_ = Rect{};
}

void Shape::add(const Command& command, const Rect& bounds) {
  commands_.push_back(command);
  drawnBounds_ = drawnBounds_.united(bounds);
}

void Shape::fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                     std::optional<Border> border) {
  if (width <= 0 || height <= 0) return;
  add(Command{Command::Kind::Rect, x, y, width, height, 0, rgb, alpha}, Rect{x, y, width, height});
  if (border) strokeRect(x, y, width, height, *border, alpha);
}

void Shape::strokeRect(double x, double y, double width, double height, Border border, double alpha) {
  if (width <= 0 || height <= 0 || border.width <= 0) return;
  // At most half the shorter side, so opposite bands meet without overlapping: a 10 x 4 rectangle
  // with a border of 3 gets bands of 2, and side bands of height 4 - 2 * 2 = 0.
  const double bw = std::min({border.width, width / 2, height / 2});
  const std::uint32_t rgb = border.rgb;
  // Four bands inside the edge; the side bands leave the corners to the top
  // and bottom ones, so that a translucent border does not darken them.
  add(Command{Command::Kind::Rect, x, y, width, bw, 0, rgb, alpha}, Rect{x, y, width, height});
  // The first band has already added the whole rectangle to the bounds; an empty Rect leaves the
  // union as it is.
  add(Command{Command::Kind::Rect, x, y + height - bw, width, bw, 0, rgb, alpha}, Rect{});
  add(Command{Command::Kind::Rect, x, y + bw, bw, height - 2 * bw, 0, rgb, alpha}, Rect{});
  add(Command{Command::Kind::Rect, x + width - bw, y + bw, bw, height - 2 * bw, 0, rgb, alpha}, Rect{});
}

void Shape::fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha) {
  if (radius <= 0) return;
  add(Command{Command::Kind::Disc, centreX, centreY, radius, 0, 0, rgb, alpha},
      Rect{centreX - radius, centreY - radius, 2 * radius, 2 * radius});
}

void Shape::fillRoundRect(double x, double y, double width, double height, double radius, std::uint32_t rgb,
                          double alpha) {
  if (width <= 0 || height <= 0) return;
  const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
  if (r <= 0) {
    fillRect(x, y, width, height, rgb, alpha);
    return;
  }
  const Rect bounds{x, y, width, height};
  // A full-height middle, two side strips and four corner discs. For 100 x 40 at the origin with
  // radius 10, the middle is 80 x 40, the strips are 10 x 20, and the discs sit at x 10 and 90, y
  // 10 and 30.
  add(Command{Command::Kind::Rect, x + r, y, width - 2 * r, height, 0, rgb, alpha}, bounds);
  // When the height is just 2r the upper and lower discs coincide and leave no strip between them.
  if (height > 2 * r) {
    add(Command{Command::Kind::Rect, x, y + r, r, height - 2 * r, 0, rgb, alpha}, bounds);
    add(Command{Command::Kind::Rect, x + width - r, y + r, r, height - 2 * r, 0, rgb, alpha}, bounds);
  }
  for (const double cx : {x + r, x + width - r})
    for (const double cy : {y + r, y + height - r}) add(Command{Command::Kind::Disc, cx, cy, r, 0, 0, rgb, alpha}, bounds);
}

void Shape::drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb, double alpha) {
  if (lineWidth <= 0) return;
  const double h = lineWidth / 2;
  // Half the line width is added on every side for the thickness and round ends. This also gives a
  // level line an area to hit: (0, 0) to (10, 0) with width 4 covers 14 x 4 from (-2, -2).
  const Rect bounds{std::min(x0, x1) - h, std::min(y0, y1) - h, std::abs(x1 - x0) + lineWidth,
                    std::abs(y1 - y0) + lineWidth};
  add(Command{Command::Kind::Line, x0, y0, x1, y1, lineWidth, rgb, alpha}, bounds);
}

void Shape::drawContent(DrawContext& context, const Transform2D& transform, double alpha) {
  for (const Command& c : commands_) {
    const double a = c.alpha * alpha;
    switch (c.kind) {
      case Command::Kind::Rect: context.renderer.fillRect(c.a, c.b, c.c, c.d, c.rgb, a, transform); break;
      case Command::Kind::Disc: context.renderer.fillDisc(c.a, c.b, c.c, c.rgb, a, transform); break;
      case Command::Kind::Line: context.renderer.drawLine(c.a, c.b, c.c, c.d, c.lineWidth, c.rgb, a, transform); break;
    }
  }
  // Comes last because later drawing covers earlier drawing.
  Container::drawContent(context, transform, alpha);
}

}  // namespace lumeno
