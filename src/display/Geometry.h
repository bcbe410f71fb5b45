#pragma once
// Points, rectangles and the 2D transform of the display tree. Coordinates are
// pixels; y grows downwards, as in the window.

#include <algorithm>

#include "platform/Renderer2D.h"

namespace lumeno {

struct Point {
  double x = 0;
  double y = 0;
};

// An axis-aligned rectangle. A rectangle with no area (width or height 0 or
// less) is "empty": it adds nothing to a union and contains no point.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool isEmpty() const { return width <= 0 || height <= 0; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  // Edges count as inside on the left and top, outside on the right and bottom.
  bool contains(Point p) const { return !isEmpty() && p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
  // True when the two share some area (touching edges share none).
  bool overlaps(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }

  // The smallest rectangle that holds both; an empty side is ignored.
  Rect united(const Rect& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    const double l = std::min(x, other.x), t = std::min(y, other.y);
    const double r = std::max(right(), other.right()), b = std::max(bottom(), other.bottom());
    return Rect{l, t, r - l, b - t};
  }
};

using Transform2D = platform::Transform2D;

// parent * child: first the child's mapping, then the parent's.
inline Transform2D concat(const Transform2D& parent, const Transform2D& child) {
  return Transform2D{parent.a * child.a + parent.c * child.b,
                     parent.b * child.a + parent.d * child.b,
                     parent.a * child.c + parent.c * child.d,
                     parent.b * child.c + parent.d * child.d,
                     parent.a * child.tx + parent.c * child.ty + parent.tx,
                     parent.b * child.tx + parent.d * child.ty + parent.ty};
}

inline Point mapPoint(const Transform2D& t, Point p) {
  return Point{t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// The bounding rectangle of `r` after the mapping; empty stays empty.
inline Rect mapRect(const Transform2D& t, const Rect& r) {
  if (r.isEmpty()) return Rect{};
  const Point corners[4] = {mapPoint(t, {r.x, r.y}), mapPoint(t, {r.right(), r.y}), mapPoint(t, {r.x, r.bottom()}),
                            mapPoint(t, {r.right(), r.bottom()})};
  double l = corners[0].x, rt = corners[0].x, top = corners[0].y, b = corners[0].y;
  for (const Point& c : corners) {
    l = std::min(l, c.x);
    rt = std::max(rt, c.x);
    top = std::min(top, c.y);
    b = std::max(b, c.y);
  }
  return Rect{l, top, rt - l, b - top};
}

}  // namespace lumeno
