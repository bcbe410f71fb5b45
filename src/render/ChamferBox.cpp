/*
 * Generates one unscaled mesh on first use and copies it into each block's own lists, where the
 * block's size is applied. The mesh is numbered front face first (0 to 3), then six rings of 16
 * vertices (4 to 99), then the back face (100 to 103), and the triangle code relies on that
 * numbering. Both constructors must fill the lists before uploading them.
 */
#include "render/ChamferBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace lumeno::render {

namespace {

constexpr ChamferBox::Shape S = ChamferBox::Dimensions;
constexpr double X0 = S.x0, X1 = S.x1, Y0 = S.y0, Y1 = S.y1, Z0 = S.z0, Z1 = S.z1, R = S.radius;
constexpr double U0 = S.u0, V0 = S.v0;

struct Mesh {
  std::array<glm::dvec3, ChamferBox::VertexCount> vertices;
  std::array<glm::dvec3, ChamferBox::VertexCount> normals;
  std::array<std::array<int, 3>, ChamferBox::TriangleCount> triangles;
};

Mesh buildMesh() {
  Mesh m;
  const double deg = std::numbers::pi / 180.0;
  int n = 0;
  // Front face.
  for (const glm::dvec2& c : {glm::dvec2(X0, Y1), glm::dvec2(X1, Y1), glm::dvec2(X0, Y0), glm::dvec2(X1, Y0)})
    m.vertices[n++] = {c.x, c.y, Z0 - R};
  // Six rings round the four rounded edges, front to back.
  const double rings[6][2] = {
      {R * std::cos(60 * deg), Z0 - R * std::sin(60 * deg)}, {R * std::cos(30 * deg), Z0 - R * std::sin(30 * deg)},
      {R, Z0},                                               {R, Z1},
      {R * std::cos(30 * deg), Z1 + R * std::sin(30 * deg)}, {R * std::cos(60 * deg), Z1 + R * std::sin(60 * deg)},
  };
  // Ring corners run top left, bottom left, bottom right, top right, each covering 90 degrees from
  // its start angle. Vertex 4 + 16 * ring + 4 * corner + step therefore follows the outline in one
  // direction.
  const glm::dvec2 centres[4] = {{X0, Y1}, {X0, Y0}, {X1, Y0}, {X1, Y1}};
  const double startAngles[4] = {90, 180, 270, 0};
  for (const auto& ring : rings)
    for (int corner = 0; corner < 4; ++corner)
      for (int step = 0; step < 4; ++step) {
        const double a = (startAngles[corner] + 30.0 * step) * deg;
        m.vertices[n++] = {centres[corner].x + ring[0] * std::cos(a), centres[corner].y + ring[0] * std::sin(a),
                           ring[1]};
      }
  // Back face, in its own order.
  for (const glm::dvec2& c : {glm::dvec2(X1, Y0), glm::dvec2(X0, Y0), glm::dvec2(X1, Y1), glm::dvec2(X0, Y1)})
    m.vertices[n++] = {c.x, c.y, Z1 + R};

  // Triangles; every one runs counter-clockwise seen from outside in mesh
  // coordinates.
  int t = 0;
  auto tri = [&](int a, int b, int c) { m.triangles[t++] = {a, b, c}; };
  tri(0, 3, 2);
  tri(0, 1, 3);
  // Front face to ring 1: a fan at each face corner and two triangles a side.
  const int front[4] = {0, 2, 3, 1};  // the face corner at each ring corner
  for (int corner = 0; corner < 4; ++corner) {
    const int face = front[corner], next = front[(corner + 1) % 4];
    const int first = 4 + corner * 4;
    // The fourth step reaches the next corner's first vertex. The modulo closes the ring: for the
    // last corner, first is 16, and step 3 gives (16 + 3 + 1 - 4) % 16 + 4 = 4.
    for (int step = 0; step < 4; ++step) tri(face, (first + step + 1 - 4) % 16 + 4, first + step);
    tri(face, next, (first + 4 - 4) % 16 + 4);
  }
  // Bands between consecutive rings.
  for (int ring = 0; ring < 5; ++ring) {
    // Each pair of neighbouring vertices on two rings spans a quad, split into two triangles along
    // the diagonal from a + k to b + k1.
    const int a = 4 + ring * 16, b = a + 16;
    for (int k = 0; k < 16; ++k) {
      const int k1 = (k + 1) % 16;
      tri(a + k, b + k1, b + k);
      tri(a + k, a + k1, b + k1);
    }
  }
  // Ring 6 to the back face.
  const int back[4] = {103, 101, 100, 102};  // the back corner at each ring corner
  for (int corner = 0; corner < 4; ++corner) {
    const int face = back[corner], next = back[(corner + 1) % 4];
    const int first = 84 + corner * 4;
    for (int step = 0; step < 3; ++step) tri(first + step, first + step + 1, face);
    tri(first + 3, next, face);
    tri(first + 3, (first + 4 - 84) % 16 + 84, next);
  }
  tri(102, 101, 100);
  tri(102, 103, 101);

  // Normals: the sum of the unit face normals at each vertex, weighted by the
  // face's angle there, normalised.
  std::array<glm::dvec3, ChamferBox::VertexCount> sums{};
  for (const auto& tr : m.triangles) {
    const glm::dvec3 p[3] = {m.vertices[tr[0]], m.vertices[tr[1]], m.vertices[tr[2]]};
    const glm::dvec3 faceNormal = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    for (int i = 0; i < 3; ++i) {
      const glm::dvec3 e1 = glm::normalize(p[(i + 1) % 3] - p[i]);
      const glm::dvec3 e2 = glm::normalize(p[(i + 2) % 3] - p[i]);
      // Rounding can push the dot product just past 1, where acos would return NaN.
      const double angle = std::acos(std::clamp(glm::dot(e1, e2), -1.0, 1.0));
      // Weighting by angle makes the result independent of how a flat face is split: front corner
      // 0 lies in two front triangles and corner 1 in one, yet both collect 90 degrees from that
      // face.
      sums[tr[i]] += faceNormal * angle;
    }
  }
  for (int i = 0; i < ChamferBox::VertexCount; ++i) m.normals[i] = glm::normalize(sums[i]);
  return m;
}

const Mesh& mesh() {
  static const Mesh built = buildMesh();
  return built;
}

}  // namespace

ChamferBox::ChamferBox(platform::GpuContext& context, const platform::Picture* image, double x, double y, double z,
                       double scaleX, double scaleY, double scaleZ, double size) {
  build(x, y, z, scaleX, scaleY, scaleZ, size);
  upload(context, image);
}

ChamferBox::ChamferBox(MeshCache& cache, const platform::Picture* image, double x, double y, double z,
                       double scaleX, double scaleY, double scaleZ, double size) {
  build(x, y, z, scaleX, scaleY, scaleZ, size);
  // Only size joins the kind in the cache key, because the scales live in the matrix and leave the
  // vertices unchanged. The cache must already be attached to a context.
  upload(cache, "ChamferBox", image);
}

void ChamferBox::build(double x, double y, double z, double scaleX, double scaleY, double scaleZ, double size) {
  // This must come before the vertices are added, since v() multiplies by the Size set here.
  place(x, y, z, scaleX, scaleY, scaleZ, size, std::max({scaleX, scaleY, scaleZ}) / 1.3 * size);
  const Mesh& m = mesh();
  _normals.reserve(VertexCount * 3);
  _vertices.reserve(VertexCount * 3);
  _uvtData.reserve(VertexCount * 3);
  _indices.reserve(TriangleCount * 3);
  for (const glm::dvec3& n : m.normals) vn(n.x, n.y, n.z);
  for (const glm::dvec3& p : m.vertices) v(p.x, p.y, p.z);
  // Depth is ignored, so front and back points with equal x and y share a texel. Front corner 1 at
  // (0.602332, 0.694360) gets about (0.806, 0.252).
  for (const glm::dvec3& p : m.vertices) uv(U0 + p.x / 1.8, V0 - p.y / 2.0);
  for (const auto& tr : m.triangles) f(tr[0], tr[1], tr[2], tr[0], tr[1], tr[2]);
}

}  // namespace lumeno::render
