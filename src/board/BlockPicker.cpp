/*
 * Turns a pointer position into a ray through the drawn scene and finds the nearest object along
 * it; it also goes the other way, from a box to the window rectangle that covers it. pickAt chains
 * the steps: drawnRay, which uses viewCoordinates, then pickNearest, which measures the
 * candidates. A missing camera, an empty view or a matrix without an inverse ends the chain with
 * nullopt, while a missed box is reported as NaN. Nothing is kept between calls.
 */
#include "board/BlockPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace lumeno::board {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// Maps the view to -1..1 on both axes with y turned to point up: in a view 800 wide at x 0, a
// pointer at x 600 gives 1200 / 800 - 1 = 0.5. Pointers outside the view are not clamped and give
// values beyond that range.
std::optional<glm::dvec2> viewCoordinates(const render::ViewFit& fit, Point pointer) {
  if (fit.width <= 0 || fit.height <= 0) return std::nullopt;
  const double x = (pointer.x - fit.x) * 2 / fit.width - 1;
  const double y = -((pointer.y - fit.y) * 2 / fit.height - 1);
  return glm::dvec2(x, y);
}

std::optional<glm::dvec3> pointOnPlane(const PickRay& ray, double z) {
  if (ray.direction.z == 0) return std::nullopt;
  const double t = (z - ray.origin.z) / ray.direction.z;
  // Written as a negation so that NaN is refused along with planes behind or at the origin. From z
  // 10 with direction z -0.5, the plane z = 0 gives t = 20.
  if (!(t > 0)) return std::nullopt;
  return ray.origin + t * ray.direction;
}

double drawnFrontDepth(const render::Object3D& object) {
  if (object.BoundingBox.empty()) return 0;
  double front = -std::numeric_limits<double>::infinity();
  for (const glm::dvec3& corner : object.BoundingBox)
    front = std::max(front, (object.modelToWorld * glm::dvec4(corner, 1)).z);
  // Relative to the object's own origin: a foremost corner at z 3.5 on an object placed at z 2
  // gives 1.5.
  return front - object.modelToWorld[3].z;
}

std::optional<PickRay> drawnRay(const render::Camera3D& camera, const render::ViewFit& fit, Point pointer) {
  const auto ndc = viewCoordinates(fit, pointer);
  if (!ndc) return std::nullopt;
  const glm::dmat4& toClip = camera.worldToClipMatrix();
  if (glm::determinant(toClip) == 0) return std::nullopt;
  // Takes the pointer's point at clip depth 1 back to the world; the division by w below completes
  // the inverse projection.
  glm::dvec4 far = glm::inverse(toClip) * glm::dvec4(ndc->x, ndc->y, 1, 1);
  if (far.w == 0) return std::nullopt;
  PickRay ray;
  ray.origin = glm::dvec3(camera.positionX(), camera.positionY(), camera.positionZ());
  // Unit length makes the ray's parameter a world distance, which pickNearest relies on to compare
  // objects.
  ray.direction = glm::normalize(glm::dvec3(far) / far.w - ray.origin);
  return ray;
}

std::optional<Rect> projectedRect(const render::Camera3D& camera, const render::ViewFit& fit,
                                  const std::vector<glm::dvec3>& corners) {
  if (fit.width <= 0 || fit.height <= 0 || corners.empty()) return std::nullopt;
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const glm::dvec3& corner : corners) {
    const glm::dvec4 clip = camera.worldToClipMatrix() * glm::dvec4(corner, 1);
    // Dividing by a w of zero or less would give a meaningless or mirrored point, so one such
    // corner refuses the whole rectangle.
    if (clip.w <= 0) return std::nullopt;
    const double x = fit.x + (clip.x / clip.w + 1) / 2 * fit.width;
    // Undoes the flip in viewCoordinates: y 0.5 in a view 480 high lands 120 below its top.
    const double y = fit.y + (1 - clip.y / clip.w) / 2 * fit.height;
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> drawnWindowRect(const render::Camera3D& camera, const render::ViewFit& fit,
                                    const render::Object3D& object) {
  if (object.BoundingBox.empty()) return std::nullopt;
  glm::dvec3 low = object.BoundingBox.front(), high = low;
  for (const glm::dvec3& corner : object.BoundingBox) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  std::vector<glm::dvec3> corners;
  for (int k = 0; k < 8; ++k) {
    // The three bits of k choose the sides: k = 5 takes high x, low y and high z. The corners are
    // built in model coordinates and placed afterwards, so a turned object keeps its turned box.
    const glm::dvec3 c(k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z);
    corners.emplace_back(object.modelToWorld * glm::dvec4(c, 1));
  }
  return projectedRect(camera, fit, corners);
}

std::optional<Rect> boxWindowRect(const render::Camera3D& camera, const render::ViewFit& fit, glm::dvec3 centre,
                                  glm::dvec3 half) {
  std::vector<glm::dvec3> corners;
  for (int k = 0; k < 8; ++k)
    corners.push_back(centre + glm::dvec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z));
  return projectedRect(camera, fit, corners);
}

std::optional<PickRay> drawnRay(const render::SceneRenderer& renderer, Point pointer) {
  if (!renderer.camera) return std::nullopt;
  return drawnRay(*renderer.camera, renderer.lastFit(), pointer);
}

double drawnBoxDistance(const render::Object3D& object, const PickRay& ray) {
  if (object.BoundingBox.empty()) return NaN;
  glm::dvec3 low = object.BoundingBox.front(), high = low;
  for (const glm::dvec3& corner : object.BoundingBox) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  // In the object's own coordinates the box is axis-aligned; the inverse
  // placement keeps the ray's parameter, so the entry is a distance along
  // the world ray.
  if (glm::determinant(object.modelToWorld) == 0) return NaN;
  const glm::dmat4 toModel = glm::inverse(object.modelToWorld);
  const glm::dvec3 origin(toModel * glm::dvec4(ray.origin, 1));
  const glm::dvec3 direction(toModel * glm::dvec4(ray.direction, 0));
  double enter = -std::numeric_limits<double>::infinity();
  double leave = std::numeric_limits<double>::infinity();
  // Narrows the stretch of ray that lies between both faces on each axis: stretches 2..6 and 4..9
  // leave 4..6, so the ray enters at 4.
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them, so it either misses or leaves the stretch
    // as it is; dividing by zero is avoided.
    if (direction[axis] == 0) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return NaN;
      continue;
    }
    double near = (low[axis] - origin[axis]) / direction[axis];
    double far = (high[axis] - origin[axis]) / direction[axis];
    // A negative direction meets the high face first.
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
  }
  // An origin inside the box passes this test and returns a negative entry, which pickNearest then
  // refuses because it wants d above 0.
  if (enter > leave || leave < 0) return NaN;
  return enter;
}

std::optional<PickHit> pickNearest(const std::vector<std::shared_ptr<render::Object3D>>& objects,
                                   const PickRay& ray, const PickOptions& options) {
  std::optional<PickHit> hit;
  double best = std::numeric_limits<double>::infinity();
  // Skipped objects still count, so the index in the hit is the position in the caller's full
  // list.
  for (std::size_t i = options.firstIndex; i < objects.size(); ++i) {
    const auto& object = objects[i];
    if (!object || (options.selectableOnly && !object->IsSelectable)) continue;
    double d = NaN;
    switch (options.test) {
      case PickTest::DrawnBox: d = drawnBoxDistance(*object, ray); break;
      case PickTest::Sphere: d = object->intersectRay2(ray.origin, ray.direction); break;
    }
    // A miss is NaN and fails both comparisons; "not greater" lets a later
    // object win a tie.
    if (d > 0 && d <= best) {
      best = d;
      hit = PickHit{object, d, i, ray};
    }
  }
  return hit;
}

std::optional<PickHit> pickAt(const render::SceneRenderer& renderer, Point pointer, const PickOptions& options) {
  const auto ray = drawnRay(renderer, pointer);
  if (!ray) return std::nullopt;
  return pickNearest(renderer.objects, *ray, options);
}

}  // namespace lumeno::board
