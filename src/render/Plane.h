#pragma once
// Plane: a flat textured square, the backdrops of the scenes. Four vertices
// at (+/-size, +/-size, 0), texture coordinates about 0.0005 in from the
// picture's corners, normals (0, 0, -1), two triangles that run clockwise
// seen from negative z (the side the normals face).

#include "render/Object3D.h"

namespace lumeno::render {

class Plane : public Object3D {
 public:
  // As ChamferBox, with radius = the largest scale / 1.5 * size.
  Plane(platform::GpuContext& context, const platform::Picture* image, double x = 0, double y = 0, double z = 0,
        double scaleX = 1, double scaleY = 1, double scaleZ = 1, double size = 1);
  // The same plane with the buffers of `cache` (in its context).
  Plane(MeshCache& cache, const platform::Picture* image, double x = 0, double y = 0, double z = 0,
        double scaleX = 1, double scaleY = 1, double scaleZ = 1, double size = 1);

 private:
  void build(double x, double y, double z, double scaleX, double scaleY, double scaleZ, double size);
};

}  // namespace lumeno::render
