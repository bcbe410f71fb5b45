/*
 * Builds a rounded box as one closed mesh and uploads it on construction. The points come first,
 * from the front face's corners through the rings round the rim to the back face's corners. The
 * triangles then find them by index, so a change in the order of the points must be matched there.
 * Normals are summed from the finished triangles, and the makers at the end only fix the number of
 * rim steps.
 */
#include "bench/render/LeanBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "render/ChamferBox.h"

namespace lumeno::bench {

namespace {

constexpr render::ChamferBox::Shape S = render::ChamferBox::Dimensions;
constexpr double X0 = S.x0, X1 = S.x1, Y0 = S.y0, Y1 = S.y1, Z0 = S.z0, Z1 = S.z1, R = S.radius;

}  // namespace

LeanBlock::LeanBlock(platform::GpuContext& context, const platform::Picture* image, double x, double y, double z,
                     double size, int arcSteps) {
  place(x, y, z, 1, 1, 1, size, 1 / 1.3 * size);
  // At least one step: the next line divides by a, and both faces need a ring to join.
  const int a = std::max(1, arcSteps);
  const double step = std::numbers::pi / 2 / a;
  // Each corner's arc has a + 1 points, both ends included: with a = 2, 12 points a ring and 4
  // rings, so 4 + 48 + 4 = 56 points.
  const int ringSize = 4 * (a + 1), rings = 2 * a;
  std::vector<glm::dvec3> points;
  for (const glm::dvec2& c : {glm::dvec2(X0, Y1), glm::dvec2(X1, Y1), glm::dvec2(X0, Y0), glm::dvec2(X1, Y0)})
    points.push_back({c.x, c.y, Z0 - R});
  const glm::dvec2 centres[4] = {{X0, Y1}, {X0, Y0}, {X1, Y0}, {X1, Y1}};
  for (int ring = 0; ring < rings; ++ring) {
    // Front rings from the face towards the sides, then back rings outwards.
    const bool front = ring < a;
    // With a = 2 the tilts run 45, 0, 0, 45 degrees; the two rings at 0 stand out by the full R
    // and bound the flat sides. No ring is made at 90, where the spread would be nothing and its
    // points would fall on the face corners.
    const double tilt = front ? std::numbers::pi / 2 - step * (ring + 1) : step * (ring - a);
    const double spread = R * std::cos(tilt), depth = front ? Z0 - R * std::sin(tilt) : Z1 + R * std::sin(tilt);
    for (int corner = 0; corner < 4; ++corner)
      for (int s = 0; s <= a; ++s) {
        const double turn = std::numbers::pi / 2 * (corner + 1) + step * s;
        points.push_back({centres[corner].x + spread * std::cos(turn), centres[corner].y + spread * std::sin(turn),
                          depth});
      }
  }
  for (const glm::dvec2& c : {glm::dvec2(X1, Y0), glm::dvec2(X0, Y0), glm::dvec2(X1, Y1), glm::dvec2(X0, Y1)})
    points.push_back({c.x, c.y, Z1 + R});

  std::vector<std::array<int, 3>> triangles;
  // Wraps k, so that the point after the last arc is the ring's first and the ring closes.
  auto ringPoint = [&](int ring, int k) { return 4 + ring * ringSize + (k % ringSize + ringSize) % ringSize; };
  triangles.push_back({0, 3, 2});
  triangles.push_back({0, 1, 3});
  // The face corners in the order of centres, which differs from the order of points 0 to 3.
  const int frontCorners[4] = {0, 2, 3, 1};
  for (int corner = 0; corner < 4; ++corner) {
    const int face = frontCorners[corner], next = frontCorners[(corner + 1) % 4], first = corner * (a + 1);
    // The last step, s = a, spans the straight edge to the next corner's arc; the triangle after
    // the loop fills the rest of that strip.
    for (int s = 0; s <= a; ++s) triangles.push_back({face, ringPoint(0, first + s + 1), ringPoint(0, first + s)});
    triangles.push_back({face, next, ringPoint(0, first + a + 1)});
  }
  for (int ring = 0; ring + 1 < rings; ++ring)
    for (int k = 0; k < ringSize; ++k) {
      triangles.push_back({ringPoint(ring, k), ringPoint(ring + 1, k + 1), ringPoint(ring + 1, k)});
      triangles.push_back({ringPoint(ring, k), ringPoint(ring, k + 1), ringPoint(ring + 1, k + 1)});
    }
  const int back = 4 + rings * ringSize, last = rings - 1;
  const int backCorners[4] = {back + 3, back + 1, back, back + 2};
  for (int corner = 0; corner < 4; ++corner) {
    const int face = backCorners[corner], next = backCorners[(corner + 1) % 4], first = corner * (a + 1);
    // Stops at s < a, as the two triangles below split the straight strip along its other
    // diagonal.
    for (int s = 0; s < a; ++s) triangles.push_back({ringPoint(last, first + s), ringPoint(last, first + s + 1), face});
    triangles.push_back({ringPoint(last, first + a), next, face});
    triangles.push_back({ringPoint(last, first + a), ringPoint(last, first + a + 1), next});
  }
  triangles.push_back({back + 2, back + 1, back});
  triangles.push_back({back + 2, back + 3, back + 1});

  // Each vertex normal: the face normals round it, weighted by their angles there.
  std::vector<glm::dvec3> normals(points.size(), glm::dvec3(0));
  for (const auto& t : triangles)
    for (int corner = 0; corner < 3; ++corner) {
      const glm::dvec3& here = points[std::size_t(t[corner])];
      const glm::dvec3 toNext = points[std::size_t(t[(corner + 1) % 3])] - here;
      const glm::dvec3 toPrevious = points[std::size_t(t[(corner + 2) % 3])] - here;
      const glm::dvec3 across = glm::cross(points[std::size_t(t[1])] - points[std::size_t(t[0])],
                                           points[std::size_t(t[2])] - points[std::size_t(t[0])]);
      const double cosine = glm::dot(glm::normalize(toNext), glm::normalize(toPrevious));
      // Weighting by angle makes the split of a flat piece irrelevant: two 45-degree corners in
      // one plane count as much as one of 90. The clamp keeps rounding from taking the cosine past
      // 1, where acos gives NaN.
      normals[std::size_t(t[corner])] += glm::normalize(across) * std::acos(std::clamp(cosine, -1.0, 1.0));
    }
  for (const glm::dvec3& n : normals) {
    const glm::dvec3 unit = glm::normalize(n);
    vn(unit.x, unit.y, unit.z);
  }
  for (const glm::dvec3& p : points) v(p.x, p.y, p.z);
  // Depth plays no part, so front and back points with the same x and y share a texture
  // coordinate.
  for (const glm::dvec3& p : points) uv(S.u0 + p.x / 1.8, S.v0 - p.y / 2.0);
  for (const auto& t : triangles) f(t[0], t[1], t[2], t[0], t[1], t[2]);
  upload(context, image);
}

std::shared_ptr<render::Object3D> makeLeanBlock1(platform::GpuContext& gpu, const platform::Picture* image, double x,
                                                 double y, double z, double size) {
  return std::make_shared<LeanBlock>(gpu, image, x, y, z, size, 1);
}

std::shared_ptr<render::Object3D> makeLeanBlock2(platform::GpuContext& gpu, const platform::Picture* image, double x,
                                                 double y, double z, double size) {
  return std::make_shared<LeanBlock>(gpu, image, x, y, z, size, 2);
}

}  // namespace lumeno::bench
