/*
 * Both constructors fill the geometry lists and placement first, then upload, because the GPU
 * buffers are made from those lists.
 */
#include "render/Plane.h"

#include <algorithm>

namespace lumeno::render {

Plane::Plane(platform::GpuContext& context, const platform::Picture* image, double x, double y, double z,
             double scaleX, double scaleY, double scaleZ, double size) {
  build(x, y, z, scaleX, scaleY, scaleZ, size);
  upload(context, image);
}

Plane::Plane(MeshCache& cache, const platform::Picture* image, double x, double y, double z, double scaleX,
             double scaleY, double scaleZ, double size) {
  build(x, y, z, scaleX, scaleY, scaleZ, size);
  // Planes of equal Size can share buffers under this key whatever their scales, which stay in
  // modelToWorld.
  upload(cache, "Plane", image);
}

void Plane::build(double x, double y, double z, double scaleX, double scaleY, double scaleZ, double size) {
  // Scales 3, 2, 1 with size 2 give radius 3 / 1.5 * 2 = 4.
  place(x, y, z, scaleX, scaleY, scaleZ, size, std::max({scaleX, scaleY, scaleZ}) / 1.5 * size);
  for (int i = 0; i < 4; ++i) vn(0, 0, -1);
  // v() negates y, so vertex 0 lands at (-size, +size, 0).
  v(-1, -1, 0);
  v(1, -1, 0);
  v(-1, 1, 0);
  v(1, 1, 0);
  uv(0.000499517, 0.9995);
  uv(0.9995, 0.999501);
  uv(0.000499755, 0.000499487);
  uv(0.999501, 0.000499725);
  f(2, 3, 0, 2, 3, 0);
  f(1, 0, 3, 1, 0, 3);
}

}  // namespace lumeno::render
