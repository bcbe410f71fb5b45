// The hull of the angular box test against a construction of its own: for
// many random point sets, the gift-wrapping hull equals Andrew's monotone
// chain (collinear points kept), and the crossing rule on that hull agrees
// with a plain "left of every edge" test. Points lie on a small integer grid,
// so that collinear points, repeated points and points on one line are
// common and every cross product is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "render/Object3D.h"

using lumeno::render::Object3D;
using P = glm::dvec2;

// Failures show points as (x, y) (found by argument lookup in glm).
namespace glm {
void PrintTo(const dvec2& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace glm

namespace {

double cross(const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool lessXY(const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Andrew's monotone chain, counter-clockwise from the point with the
// smallest x (then y), keeping the points that lie on an edge in walking
// order. Points that all lie on one line give that line's points in order.
std::vector<P> referenceHull(std::vector<P> points) {
  std::sort(points.begin(), points.end(), lessXY);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() <= 2) return points;
  bool oneLine = true;
  for (const P& p : points) oneLine = oneLine && cross(points.front(), points.back(), p) == 0;
  if (oneLine) return points;

  std::vector<P> lower, upper;
  for (const P& p : points) {
    while (lower.size() >= 2 && cross(lower[lower.size() - 2], lower.back(), p) < 0) lower.pop_back();
    lower.push_back(p);
  }
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    while (upper.size() >= 2 && cross(upper[upper.size() - 2], upper.back(), *it) < 0) upper.pop_back();
    upper.push_back(*it);
  }
  lower.pop_back();
  upper.pop_back();
  lower.insert(lower.end(), upper.begin(), upper.end());
  return lower;
}

// Strictly inside a counter-clockwise convex polygon: strictly left of every
// edge. A polygon without area has no inside.
bool referenceInside(const std::vector<P>& hull, const P& q) {
  if (hull.size() < 3) return false;
  for (std::size_t i = 0; i < hull.size(); ++i)
    if (cross(hull[i], hull[(i + 1) % hull.size()], q) <= 0) return false;
  return true;
}

bool onTheBoundaryLine(const std::vector<P>& hull, const P& q) {
  for (std::size_t i = 0; i < hull.size(); ++i)
    if (std::abs(cross(hull[i], hull[(i + 1) % hull.size()], q)) < 1e-9) return true;
  return false;
}

std::string shown(const std::vector<P>& points) {
  std::string s;
  for (const P& p : points) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ") ";
  return s;
}

TEST(ConvexHull, KeepsTheFarCornerBehindACollinearEdgePoint) {
  // Seen from (1, 0), the start (0, 0) and the corner (2, 0) lie on one line
  // on both sides: the walk goes on to (2, 0).
  const std::vector<P> points = {P(0, 0), P(1, 0), P(2, 0), P(0, 1), P(1, 4)};
  EXPECT_EQ(Object3D::convexHull(points), (std::vector<P>{P(0, 0), P(1, 0), P(2, 0), P(1, 4), P(0, 1)}));
  EXPECT_TRUE(Object3D::insidePolygon(Object3D::convexHull(points), P(1.6, 0.5)));
}

TEST(ConvexHull, EqualsTheMonotoneChainOnRandomGridPointSets) {
  std::mt19937 random(20240518);
  std::uniform_int_distribution<int> count(1, 12), coordinate(0, 4);
  for (int set = 0; set < 3000; ++set) {
    std::vector<P> points(static_cast<std::size_t>(count(random)));
    for (P& p : points) p = P(coordinate(random), coordinate(random));
    const std::vector<P> expected = referenceHull(points);
    ASSERT_EQ(Object3D::convexHull(points), expected) << "points " << shown(points);
  }
}

TEST(ConvexHull, CrossingRuleOnTheHullAgreesWithTheEdgeTest) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> count(1, 10), coordinate(0, 4);
  // Offsets that put no query point on a line through two grid points.
  std::uniform_int_distribution<int> cell(-1, 4);
  int inside = 0, outside = 0;
  for (int set = 0; set < 1500; ++set) {
    std::vector<P> points(static_cast<std::size_t>(count(random)));
    for (P& p : points) p = P(coordinate(random), coordinate(random));
    const std::vector<P> hull = Object3D::convexHull(points);
    const std::vector<P> reference = referenceHull(points);
    for (int k = 0; k < 20; ++k) {
      const P q(cell(random) + 0.3141, cell(random) + 0.2718);
      if (onTheBoundaryLine(reference, q)) continue;
      const bool expected = referenceInside(reference, q);
      (expected ? inside : outside)++;
      ASSERT_EQ(Object3D::insidePolygon(hull, q), expected)
          << "points " << shown(points) << " query (" << q.x << ", " << q.y << ")";
    }
  }
  // Both answers were put to the test many times.
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
}

}  // namespace
