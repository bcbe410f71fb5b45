#include "render/Object3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace lumeno::render {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Twice the signed area of (b, c, p): positive when p lies left of b -> c.
double cross(const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& p) {
  return (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
}

double squaredLength(const glm::dvec2& d) { return d.x * d.x + d.y * d.y; }

}  // namespace

void Object3D::SelectObject() {
  Selected = true;
  MaterialColor = &SelectionColor;
}

void Object3D::UnSelectObject() {
  Selected = false;
  MaterialColor = &DiffuseColor;
}

glm::dvec4 Object3D::getColorVector(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

void Object3D::createBoundingBox() {
  if (_vertices.size() < 3) return;
  glm::dvec3 lo(_vertices[0], _vertices[1], _vertices[2]);
  glm::dvec3 hi = lo;
  for (std::size_t i = 0; i + 2 < _vertices.size(); i += 3) {
    const glm::dvec3 p(_vertices[i], _vertices[i + 1], _vertices[i + 2]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::dvec3 corners[8] = {
      {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, lo.z},
      {hi.x, lo.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
  };
  BoundingBox.clear();
  for (const glm::dvec3& c : corners)
    if (std::find(BoundingBox.begin(), BoundingBox.end(), c) == BoundingBox.end()) BoundingBox.push_back(c);
}

glm::dvec2 Object3D::AngleBetween2vectors(const glm::dvec3& a, const glm::dvec3& b) {
  const glm::dvec3 d = a - b;
  constexpr double toDegrees = 180.0 / std::numbers::pi;
  return {std::atan2(d.x, d.z) * toDegrees, std::atan2(d.y, d.z) * toDegrees};
}

double Object3D::DistanceBetween2Vectors(const glm::dvec3& a, const glm::dvec3& b) {
  const glm::dvec3 d = a - b;
  // The x-y and z-y planar distances, squared and summed.
  return std::sqrt((d.x * d.x + d.y * d.y) + (d.z * d.z + d.y * d.y));
}

std::vector<glm::dvec2> Object3D::convexHull(const std::vector<glm::dvec2>& input) {
  std::vector<glm::dvec2> points;
  for (const glm::dvec2& p : input)
    if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
  if (points.size() <= 1) return points;

  std::size_t start = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i].x < points[start].x || (points[i].x == points[start].x && points[i].y < points[start].y))
      start = i;

  std::vector<std::size_t> hull{start};
  std::size_t b = start;
  for (;;) {
    // The way the walk came into b. Every other point lies within a half
    // turn of b; only when b lies inside a hull edge do two candidates lie on
    // one line on both sides of b, and then the walk goes on forward.
    const glm::dvec2 travel = hull.size() >= 2 ? points[b] - points[hull[hull.size() - 2]] : glm::dvec2(0, -1);
    // The next point leaves every other point on its left (or on the edge's
    // line); of points on that line ahead of b, the nearest comes first.
    std::size_t c = points.size();
    for (std::size_t p = 0; p < points.size(); ++p) {
      if (p == b) continue;
      if (c == points.size()) {
        c = p;
        continue;
      }
      const double turn = cross(points[b], points[c], points[p]);
      if (turn < 0) {
        c = p;
      } else if (turn == 0) {
        const glm::dvec2 toP = points[p] - points[b], toC = points[c] - points[b];
        if (glm::dot(toP, toC) > 0) {
          if (squaredLength(toP) < squaredLength(toC)) c = p;
        } else if (glm::dot(toP, travel) > 0) {
          c = p;  // c lies behind b, where the walk came from
        }
      }
    }
    // Back at the start, or (for points that all lie on one line) back on a
    // point already walked: the hull is closed.
    if (c == start || std::find(hull.begin(), hull.end(), c) != hull.end()) break;
    hull.push_back(c);
    b = c;
  }
  std::vector<glm::dvec2> out;
  out.reserve(hull.size());
  for (std::size_t i : hull) out.push_back(points[i]);
  return out;
}

bool Object3D::insidePolygon(const std::vector<glm::dvec2>& polygon, const glm::dvec2& q) {
  bool inside = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::dvec2& pi = polygon[i];
    const glm::dvec2& pj = polygon[j];
    if ((pi.y > q.y) != (pj.y > q.y) && q.x < (pj.x - pi.x) * (q.y - pi.y) / (pj.y - pi.y) + pi.x)
      inside = !inside;
  }
  return inside;
}

double Object3D::intersectRay(const glm::dvec3& origin, const glm::dvec3& direction) const {
  const glm::dvec3 position(modelToWorld[3]);
  const glm::dvec2 ray = AngleBetween2vectors(origin, origin + 20.0 * direction);
  std::vector<glm::dvec2> corners;
  corners.reserve(BoundingBox.size());
  // The corners are offset from the position as they are: neither the scale
  // nor a turn of the object changes the area that is hit.
  for (const glm::dvec3& c : BoundingBox) corners.push_back(AngleBetween2vectors(origin, position + c));
  if (!insidePolygon(convexHull(corners), ray)) return NaN;
  return DistanceBetween2Vectors(origin, position);
}

double Object3D::intersectRay2(const glm::dvec3& origin, const glm::dvec3& direction) const {
  const glm::dvec3 position(modelToWorld[3]);
  const glm::dvec3 m = origin - position;
  const double a = glm::dot(direction, direction);
  const double b = 2.0 * glm::dot(direction, m);
  const double c = glm::dot(m, m) - radius * radius;
  const double discriminant = b * b - 4.0 * a * c;
  if (discriminant >= 0) return (-b - std::sqrt(discriminant)) / (2.0 * a);
  return NaN;
}

void Object3D::v(double x, double y, double z) {
  _vertices.push_back(x * Size);
  _vertices.push_back(-y * Size);
  _vertices.push_back(z * Size);
}

void Object3D::uv(double u, double vCoord) {
  _uvtData.push_back(u);
  _uvtData.push_back(vCoord);
  _uvtData.push_back(1.0);
}

void Object3D::vn(double x, double y, double z) {
  _normals.push_back(x);
  _normals.push_back(y);
  _normals.push_back(z);
}

void Object3D::f(int a, int b, int c, int, int, int) {
  _indices.push_back(a);
  _indices.push_back(b);
  _indices.push_back(c);
}

void Object3D::place(double x, double y, double z, double sx, double sy, double sz, double size,
                     double radiusValue) {
  Size = size;
  posX = x;
  posY = y;
  posZ = z;
  scaleX = sx;
  scaleY = sy;
  scaleZ = sz;
  radius = radiusValue;
  modelToWorld = glm::dmat4(1.0);
  modelToWorld[0][0] = sx;
  modelToWorld[1][1] = sy;
  modelToWorld[2][2] = sz;
  modelToWorld[3] = glm::dvec4(x, y, z, 1.0);
}

void Object3D::upload(platform::GpuContext& context, const platform::Picture* image) {
  const int count = vertexCount();
  auto asFloats = [](const std::vector<double>& list) {
    return std::vector<float>(list.begin(), list.end());
  };
  positions = context.createVertexBuffer(count, 3);
  context.uploadVertexBuffer(positions, asFloats(_vertices));
  texCoords = context.createVertexBuffer(count, 3);
  context.uploadVertexBuffer(texCoords, asFloats(_uvtData));
  tris = context.createIndexBuffer(static_cast<int>(_indices.size()));
  const std::vector<std::uint16_t> indices(_indices.begin(), _indices.end());
  context.uploadIndexBuffer(tris, indices);
  normals = context.createVertexBuffer(count, 3);
  context.uploadVertexBuffer(normals, asFloats(_normals));
  if (image) replaceTexture(context, *image);
  context.setBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::OneMinusSourceAlpha);
}

void Object3D::upload(MeshCache& cache, const std::string& kind, const platform::Picture* image) {
  platform::GpuContext& context = *cache.context();
  if (const MeshBuffers* shared = cache.find(kind, Size)) {
    positions = shared->positions;
    texCoords = shared->texCoords;
    tris = shared->tris;
    normals = shared->normals;
    if (image) replaceTexture(context, *image);
    context.setBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::OneMinusSourceAlpha);
    return;
  }
  upload(context, image);
  cache.remember(kind, Size, MeshBuffers{positions, texCoords, tris, normals});
}

void Object3D::replaceTexture(platform::GpuContext& context, const platform::Picture& picture) {
  texture = context.createTexture(picture.width(), picture.height());
  context.uploadTexture(texture, picture);
}

}  // namespace lumeno::render
