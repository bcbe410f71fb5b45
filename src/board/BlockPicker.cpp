#include "board/BlockPicker.h"

#include <limits>

namespace lumeno::board {

std::optional<glm::dvec2> viewCoordinates(const render::ViewFit& fit, Point pointer) {
  if (fit.width <= 0 || fit.height <= 0) return std::nullopt;
  const double x = (pointer.x - fit.x) * 2 / fit.width - 1;
  const double y = -((pointer.y - fit.y) * 2 / fit.height - 1);
  return glm::dvec2(x, y);
}

std::optional<PickRay> pickingRay(const render::Camera3D& camera, const render::ViewFit& fit, Point pointer) {
  const auto ndc = viewCoordinates(fit, pointer);
  if (!ndc) return std::nullopt;
  PickRay ray;
  camera.getPickingRay(ndc->x, ndc->y, ray.origin, ray.direction);
  return ray;
}

std::optional<PickHit> pickNearest(const std::vector<std::shared_ptr<render::Object3D>>& objects,
                                   const PickRay& ray, const PickOptions& options) {
  std::optional<PickHit> hit;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = options.firstIndex; i < objects.size(); ++i) {
    const auto& object = objects[i];
    if (!object || (options.selectableOnly && !object->IsSelectable)) continue;
    const double d = options.test == PickTest::Box ? object->intersectRay(ray.origin, ray.direction)
                                                   : object->intersectRay2(ray.origin, ray.direction);
    // A miss is NaN and fails both comparisons; "not greater" lets a later
    // object win a tie.
    if (d > 0 && d <= best) {
      best = d;
      hit = PickHit{object, d, i};
    }
  }
  return hit;
}

}  // namespace lumeno::board
