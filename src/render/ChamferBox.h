#pragma once
// ChamferBox: the rounded block that carries one picture on its front (every
// letter, vowel-mark and word block, and the table of the alphabet lesson).
//
// The mesh is the set of points within a rounding radius of an inner box, cut
// into flat facets (each rounded edge and corner in three 30-degree steps):
// 104 vertices and 204 triangles. The picture is projected straight through
// the block along z, so the front shows it whole, the rim a little more of it
// and the back the same picture mirrored. Mesh coordinates have y up; the
// stored vertices have y negated, and a block turned 180 degrees about X in
// place shows its front (mesh z negative) upright to a viewer looking down -z.
// Normals are the angle-weighted sums of the face normals, in mesh
// coordinates (y not negated); the lighting reads them as they are.

#include "render/Object3D.h"

namespace lumeno::render {

class ChamferBox : public Object3D {
 public:
  static constexpr int VertexCount = 104;
  static constexpr int TriangleCount = 204;

  // The shape in mesh coordinates: the inner box and the rounding radius,
  // and the texture coordinates of the mesh origin (the picture is projected
  // through the block at 1.8 mesh units to its width, 2 to its height).
  struct Shape {
    double x0, x1, y0, y1, z0, z1, radius, u0, v0;
  };
  static constexpr Shape Dimensions{-0.498012, 0.602332, -0.699410, 0.694360, -0.703647,
                                    0.431201,  0.146712, 0.471023,  0.599668};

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

 private:
  void build(double x, double y, double z, double scaleX, double scaleY, double scaleZ, double size);
};

}  // namespace lumeno::render
