#include "render/ChamferBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace lumeno::render {

namespace {

constexpr ChamferBox::Shape S = ChamferBox::Dimensions;
constexpr double X0 = S.x0, X1 = S.x1, Y0 = S.y0, Y1 = S.y1, Z0 = S.z0, Z1 = S.z1, R = S.radius;
constexpr double U0 = S.u0, V0 = S.v0;

const ChamferBox::Mesh& blockMesh() {
  static const ChamferBox::Mesh built = ChamferBox::buildMesh(ChamferBox::RimSteps);
  return built;
}

}  // namespace

ChamferBox::Mesh ChamferBox::buildMesh(int rimSteps) {
  const int n = std::max(rimSteps, 1);
  const double step = std::numbers::pi / 2 / n;
  const int ring = 4 * (n + 1);  // points to a ring
  Mesh m;
  auto& vs = m.vertices;
  // Front face.
  for (const glm::dvec2& c : {glm::dvec2(X0, Y1), glm::dvec2(X1, Y1), glm::dvec2(X0, Y0), glm::dvec2(X1, Y0)})
    vs.push_back({c.x, c.y, Z0 - R});
  // 2n rings round the four rounded edges, front to back.
  const glm::dvec2 centres[4] = {{X0, Y1}, {X0, Y0}, {X1, Y0}, {X1, Y1}};
  for (int k = 0; k < 2 * n; ++k) {
    const bool front = k < n;
    const double tilt = front ? std::numbers::pi / 2 - step * (k + 1) : step * (k - n);
    const double spread = R * std::cos(tilt), depth = front ? Z0 - R * std::sin(tilt) : Z1 + R * std::sin(tilt);
    for (int corner = 0; corner < 4; ++corner)
      for (int s = 0; s <= n; ++s) {
        const double a = std::numbers::pi / 2 * ((corner + 1) % 4) + step * s;
        vs.push_back({centres[corner].x + spread * std::cos(a), centres[corner].y + spread * std::sin(a), depth});
      }
  }
  // Back face, in its own order.
  for (const glm::dvec2& c : {glm::dvec2(X1, Y0), glm::dvec2(X0, Y0), glm::dvec2(X1, Y1), glm::dvec2(X0, Y1)})
    vs.push_back({c.x, c.y, Z1 + R});

  // Triangles; every one runs counter-clockwise seen from outside in mesh
  // coordinates. Point i of ring k, i taken round the ring.
  auto at = [&](int k, int i) { return 4 + k * ring + (i % ring + ring) % ring; };
  auto tri = [&](int a, int b, int c) { m.triangles.push_back({a, b, c}); };
  tri(0, 3, 2);
  tri(0, 1, 3);
  // Front face to the first ring: a fan at each face corner, two triangles a side.
  const int front[4] = {0, 2, 3, 1};  // the face corner at each ring corner
  for (int corner = 0; corner < 4; ++corner) {
    const int face = front[corner], next = front[(corner + 1) % 4], first = corner * (n + 1);
    for (int s = 0; s <= n; ++s) tri(face, at(0, first + s + 1), at(0, first + s));
    tri(face, next, at(0, first + n + 1));
  }
  // Bands between consecutive rings.
  for (int k = 0; k + 1 < 2 * n; ++k)
    for (int i = 0; i < ring; ++i) {
      tri(at(k, i), at(k + 1, i + 1), at(k + 1, i));
      tri(at(k, i), at(k, i + 1), at(k + 1, i + 1));
    }
  // The last ring to the back face.
  const int back0 = 4 + 2 * n * ring, last = 2 * n - 1;
  const int back[4] = {back0 + 3, back0 + 1, back0, back0 + 2};  // the back corner at each ring corner
  for (int corner = 0; corner < 4; ++corner) {
    const int face = back[corner], next = back[(corner + 1) % 4], first = corner * (n + 1);
    for (int s = 0; s < n; ++s) tri(at(last, first + s), at(last, first + s + 1), face);
    tri(at(last, first + n), next, face);
    tri(at(last, first + n), at(last, first + n + 1), next);
  }
  tri(back0 + 2, back0 + 1, back0);
  tri(back0 + 2, back0 + 3, back0 + 1);

  // Normals: the sum of the unit face normals at each vertex, weighted by the
  // face's angle there, normalised.
  std::vector<glm::dvec3> sums(vs.size(), glm::dvec3(0));
  for (const auto& t : m.triangles) {
    const glm::dvec3 p[3] = {vs[t[0]], vs[t[1]], vs[t[2]]};
    const glm::dvec3 faceNormal = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    for (int i = 0; i < 3; ++i) {
      const glm::dvec3 e1 = glm::normalize(p[(i + 1) % 3] - p[i]);
      const glm::dvec3 e2 = glm::normalize(p[(i + 2) % 3] - p[i]);
      sums[t[i]] += faceNormal * std::acos(std::clamp(glm::dot(e1, e2), -1.0, 1.0));
    }
  }
  for (const glm::dvec3& sum : sums) m.normals.push_back(glm::normalize(sum));
  return m;
}

ChamferBox::ChamferBox(platform::GpuContext& context, const platform::Picture* image, double x, double y, double z,
                       double scaleX, double scaleY, double scaleZ, double size) {
  build(blockMesh(), x, y, z, scaleX, scaleY, scaleZ, size);
  upload(context, image);
}

ChamferBox::ChamferBox(MeshCache& cache, const platform::Picture* image, double x, double y, double z,
                       double scaleX, double scaleY, double scaleZ, double size) {
  build(blockMesh(), x, y, z, scaleX, scaleY, scaleZ, size);
  upload(cache, "ChamferBox", image);
}

ChamferBox::ChamferBox(int rimSteps, double x, double y, double z, double scaleX, double scaleY, double scaleZ,
                       double size) {
  build(buildMesh(rimSteps), x, y, z, scaleX, scaleY, scaleZ, size);
}

void ChamferBox::build(const Mesh& m, double x, double y, double z, double scaleX, double scaleY, double scaleZ,
                       double size) {
  place(x, y, z, scaleX, scaleY, scaleZ, size, std::max({scaleX, scaleY, scaleZ}) / 1.3 * size);
  const std::size_t count = m.vertices.size();
  _normals.reserve(count * 3);
  _vertices.reserve(count * 3);
  _uvtData.reserve(count * 3);
  _indices.reserve(m.triangles.size() * 3);
  for (const glm::dvec3& normal : m.normals) vn(normal.x, normal.y, normal.z);
  for (const glm::dvec3& p : m.vertices) v(p.x, p.y, p.z);
  for (const glm::dvec3& p : m.vertices) uv(U0 + p.x / 1.8, V0 - p.y / 2.0);
  for (const auto& t : m.triangles) f(t[0], t[1], t[2], t[0], t[1], t[2]);
}

}  // namespace lumeno::render
