#pragma once
// ChamferBox: the rounded block that carries one picture on its front (every
// letter, vowel-mark and word block, and the table of the alphabet lesson).
//
// The mesh is the set of points within a rounding radius of an inner box, cut
// into flat facets: each rounded edge and corner in RimSteps steps of
// 90 / RimSteps degrees. With two steps of 45 degrees the block has 56
// vertices and 108 triangles; with three of 30 (the block's first form) it
// had 104 and 204 and cost a whole redraw of a busy board 13 to 15 % more
// for a picture that looks the same. The picture is projected straight
// through the block along z, so the front shows it whole, the rim a little
// more of it and the back the same picture mirrored. Mesh coordinates have y
// up; the stored vertices have y negated, and a block turned 180 degrees
// about X in place shows its front (mesh z negative) upright to a viewer
// looking down -z. Normals are the angle-weighted sums of the face normals,
// in mesh coordinates (y not negated); the lighting reads them as they are.
//
// The order of vertices and triangles, for n = RimSteps and S = 4 (n + 1)
// points to a ring: the front face's corners (x0, y1), (x1, y1), (x0, y0),
// (x1, y0) at z0 - r; 2n rings, front to back, of radius r cos t at depth
// z0 - r sin t (t = 90 - 90 k / n, k = 1 .. n) and z1 + r sin t (t = 90 k / n,
// k = 0 .. n - 1), each visiting the corner centres (x0, y1), (x0, y0),
// (x1, y0), (x1, y1) with n + 1 points from 90, 180, 270 and 0 degrees on;
// the back face's corners (x1, y0), (x0, y0), (x1, y1), (x0, y1) at z1 + r.
// Triangles: the front face, a fan from each front corner to the first ring
// and two triangles a side, the bands between rings, the same from the last
// ring to the back face, the back face.

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "render/Object3D.h"

namespace lumeno::render {

class ChamferBox : public Object3D {
 public:
  static constexpr int RimSteps = 2;
  static constexpr int VertexCount = 8 + 2 * RimSteps * 4 * (RimSteps + 1);
  static constexpr int TriangleCount = 4 + 8 * (RimSteps + 2) + 2 * (2 * RimSteps - 1) * 4 * (RimSteps + 1);

  // The shape in mesh coordinates: the inner box and the rounding radius,
  // and the texture coordinates of the mesh origin (the picture is projected
  // through the block at 1.8 mesh units to its width, 2 to its height).
  struct Shape {
    double x0, x1, y0, y1, z0, z1, radius, u0, v0;
  };
  static constexpr Shape Dimensions{-0.498012, 0.602332, -0.699410, 0.694360, -0.703647,
                                    0.431201,  0.146712, 0.471023,  0.599668};

  // The mesh with `rimSteps` steps round each rounded edge (1 or more), in
  // mesh coordinates, in the order above.
  struct Mesh {
    std::vector<glm::dvec3> vertices;
    std::vector<glm::dvec3> normals;
    std::vector<std::array<int, 3>> triangles;
  };
  static Mesh buildMesh(int rimSteps);

  // Builds the block in `context`: position (x, y, z), scales on the matrix
  // diagonal, every mesh coordinate times `size`; radius = the largest scale
  // / 1.3 * size. With an image its texture is made from it; with none the
  // block has no texture of its own (a board copy takes its source's).
  // Sets the context's blending to source alpha / one minus source alpha.
  ChamferBox(platform::GpuContext& context, const platform::Picture* image, double x = 0, double y = 0,
             double z = 0, double scaleX = 1, double scaleY = 1, double scaleZ = 1, double size = 1);
  // The same block with the buffers of `cache` (in its context): blocks of one
  // size share one set of buffers.
  ChamferBox(MeshCache& cache, const platform::Picture* image, double x = 0, double y = 0, double z = 0,
             double scaleX = 1, double scaleY = 1, double scaleZ = 1, double size = 1);

 protected:
  // For blocks of another number of rim steps (measurements): places the
  // block and fills its lists; the caller uploads.
  ChamferBox(int rimSteps, double x, double y, double z, double scaleX, double scaleY, double scaleZ, double size);

 private:
  void build(const Mesh& mesh, double x, double y, double z, double scaleX, double scaleY, double scaleZ,
             double size);
};

}  // namespace lumeno::render
