#pragma once
// Object3D: the base of everything a 3D scene draws (blocks, word blocks,
// backdrops, the table). It holds the geometry lists that a mesh class fills,
// the GPU buffers and texture made from them, the placement, the colours the
// shader reads, the flags of the board logic, a corner box and a radius, and
// two tests of a picking ray against the object.
//
// World coordinates are right-handed (+x right, +y up, +z towards the
// viewer); matrices act on column vectors with the translation in the fourth
// column. Turning an object in place multiplies its matrix on the right.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/GpuContext.h"
#include "platform/Picture.h"
#include "render/MeshCache.h"

namespace lumeno::render {

class Object3D {
 public:
  Object3D() = default;
  virtual ~Object3D() = default;
  // MaterialColor points into the object itself, so objects are not copied;
  // scenes hold them by pointer.
  Object3D(const Object3D&) = delete;
  Object3D& operator=(const Object3D&) = delete;

  // GPU buffers (0: none): positions and normals 3 floats per vertex,
  // texture coordinates (u, v, 1) 3 floats per vertex, 3 indices a triangle.
  platform::GpuHandle positions = 0;
  platform::GpuHandle texCoords = 0;
  platform::GpuHandle tris = 0;
  platform::GpuHandle normals = 0;

  // The logical position; the board moves it and then copies it into the
  // translation of modelToWorld.
  double posX = 0, posY = 0, posZ = 0;
  // The scale the mesh class puts on the diagonal of modelToWorld.
  double scaleX = 1, scaleY = 1, scaleZ = 1;

  // The single texture (sampler 0); 0 is none. A copied board block shares
  // its source's texture.
  platform::GpuHandle texture = 0;

  bool Selected = false;
  bool Locked = false;        // cannot be dragged
  bool IsSelectable = true;   // board picking skips it when false
  std::string Name;           // the asset name it shows ("Kamaz", a gloss, "BackGround", "Table")
  std::optional<glm::dvec3> TargetPosition;  // home or goal position; none by default
  bool isSnapping = false;
  bool isClonable = false;
  bool LockOnSnap = false;
  bool isBackGroundObject = false;
  int Index = 0;
  // Radius of the sphere test; each mesh class sets it (NaN until then).
  double radius = std::numeric_limits<double>::quiet_NaN();

  glm::dmat4 modelToWorld{1.0};

  glm::dvec4 SelectionColor{1, 0, 0, 1};
  glm::dvec4 DiffuseColor{1, 1, 1, 1};
  // The colour the shader multiplies in. Until SelectObject or UnSelectObject
  // runs it is the object's own start colour (1, 1, 1, 1); afterwards it is
  // SelectionColor or DiffuseColor itself, not a copy, so a later change to
  // that colour shows at once. Never null.
  glm::dvec4* MaterialColor = &startMaterialColor_;
  glm::dvec4 EmbientColor{0, 0, 0, 1};  // added by the shader

  // Corners of the axis-aligned box of the vertex list, in model coordinates
  // (Size included, no scale or turn); two points at the origin until
  // createBoundingBox runs.
  std::vector<glm::dvec3> BoundingBox{glm::dvec3(0), glm::dvec3(0)};

  // Selected = true; MaterialColor = SelectionColor.
  void SelectObject();
  // Selected = false; MaterialColor = DiffuseColor.
  void UnSelectObject();

  // 0xRRGGBB (higher bits ignored) as (RR/255, GG/255, BB/255, 1).
  static glm::dvec4 getColorVector(std::uint32_t rgb);

  // The placement matrix itself (not a copy), to turn the object in place.
  glm::dmat4& modelMatrix() { return modelToWorld; }

  // Fills BoundingBox from the vertex list: the corners (min, max,
  // (minX, minY, maxZ), (maxX, minY, minZ), (maxX, minY, maxZ),
  // (maxX, maxY, minZ), (minX, maxY, maxZ), (minX, maxY, minZ)), each kept only
  // when no corner before it is the same point: a flat mesh keeps four, a box
  // eight. With an empty vertex list the box stays as it was.
  void createBoundingBox();

  // The angular box test: the distance measure from `origin` to the object's
  // position when the ray's direction seen from `origin` falls inside the
  // convex hull of the directions of the box corners (placed at the position,
  // unscaled and unturned); NaN for a miss. A miss compares false with every
  // number, so it never wins a nearest-hit comparison.
  double intersectRay(const glm::dvec3& origin, const glm::dvec3& direction) const;
  // The sphere test about the position with `radius`: the nearer root along
  // the ray in units of |direction| (negative when the origin is inside), or
  // NaN when the ray passes outside.
  double intersectRay2(const glm::dvec3& origin, const glm::dvec3& direction) const;

  // With d = a - b: (atan2(d.x, d.z), atan2(d.y, d.z)) in degrees.
  static glm::dvec2 AngleBetween2vectors(const glm::dvec3& a, const glm::dvec3& b);
  // With d = a - b: sqrt(dx^2 + 2 dy^2 + dz^2) (the height difference counts
  // twice; this is not the Euclidean distance, and picking depends on it).
  static double DistanceBetween2Vectors(const glm::dvec3& a, const glm::dvec3& b);

  // Gift wrapping: the convex hull of `points` in walking order, starting at
  // the point with the smallest x (ties: smallest y); points on a hull edge
  // are kept, nearer ones first. Repeated points count once. Empty in,
  // empty out; one point gives that point.
  static std::vector<glm::dvec2> convexHull(const std::vector<glm::dvec2>& points);
  // The even-odd crossing rule: whether `q` lies inside `polygon`.
  static bool insidePolygon(const std::vector<glm::dvec2>& polygon, const glm::dvec2& q);

  // Makes a new texture of the picture's size in `context`, uploads the
  // picture into it and makes it the object's texture. The old texture stays
  // in the context (it may be shared by copies) until the context is disposed.
  void replaceTexture(platform::GpuContext& context, const platform::Picture& picture);

  // The geometry lists as built: x, y, z per vertex; u, v, 1 per vertex;
  // three indices per triangle; x, y, z per vertex.
  const std::vector<double>& vertexList() const { return _vertices; }
  const std::vector<double>& uvtList() const { return _uvtData; }
  const std::vector<int>& indexList() const { return _indices; }
  const std::vector<double>& normalList() const { return _normals; }
  int vertexCount() const { return static_cast<int>(_vertices.size() / 3); }
  double size() const { return Size; }

 protected:
  // The building operations of the mesh classes.
  // Appends (x*Size, -y*Size, z*Size) to the vertex list: y is negated.
  void v(double x, double y, double z);
  // Appends (u, v, 1) to the texture coordinate list.
  void uv(double u, double v);
  // Appends (x, y, z) unchanged to the normal list.
  void vn(double x, double y, double z);
  // Appends a, b, c to the index list; the second triple is ignored.
  void f(int a, int b, int c, int a2, int b2, int c2);

  // Sets Size, position, scales and radius, and makes modelToWorld the
  // diagonal (scaleX, scaleY, scaleZ, 1) with translation (x, y, z).
  void place(double x, double y, double z, double sx, double sy, double sz, double size, double radiusValue);
  // Creates and fills the four buffers from the lists, makes the texture
  // from `image` (none when null) and sets the context's blending to source
  // alpha / one minus source alpha.
  void upload(platform::GpuContext& context, const platform::Picture* image);
  // As upload, but the buffers come from `cache` when the mesh `kind` at this
  // object's Size was made in the cache's context before (and are remembered
  // there when this object makes them). Needs cache.context().
  void upload(MeshCache& cache, const std::string& kind, const platform::Picture* image);

  double Size = 1;
  std::vector<double> _vertices;
  std::vector<double> _uvtData;
  std::vector<int> _indices;
  std::vector<double> _normals;

 private:
  glm::dvec4 startMaterialColor_{1, 1, 1, 1};
};

}  // namespace lumeno::render
