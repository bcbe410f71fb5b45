#pragma once
// Picking blocks with the pointer: one function for every 3D scene that lets
// the learner press its blocks (the board lessons and the stand-alone ones).
//
// The ray goes from the camera through the pointer's place in the drawn 3D
// view: the pointer is turned into normalised coordinates of the fitted
// drawing area (not of the whole window), so a press picks what is drawn
// under it in any window shape.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "display/Geometry.h"
#include "render/Camera3D.h"
#include "render/Object3D.h"
#include "render/SceneRenderer.h"

namespace lumeno::board {

struct PickRay {
  glm::dvec3 origin{0};
  glm::dvec3 direction{0, 0, -1};  // unit length
};

// The pointer (window pixels) in normalised coordinates of the fitted view:
// -1 at its left and bottom edge, 1 at its right and top edge. nullopt when
// the view has no area.
std::optional<glm::dvec2> viewCoordinates(const render::ViewFit& fit, Point pointer);

// The camera's picking ray through the pointer; nullopt when the view has no area.
std::optional<PickRay> pickingRay(const render::Camera3D& camera, const render::ViewFit& fit, Point pointer);

// The ray from the camera through what the view draws under the pointer:
// every point on it is drawn at the pointer (the camera's projection turned
// back). The camera's picking ray opens a little wider than the picture
// (see Camera3D::getPickingRay), by up to several pixels at the edges of a
// large window. nullopt when the view has no area.
std::optional<PickRay> drawnRay(const render::Camera3D& camera, const render::ViewFit& fit, Point pointer);

enum class PickTest {
  Box,     // Object3D::intersectRay, the angular box test
  Sphere,  // Object3D::intersectRay2, the sphere test
  // The box of the object's vertices as it is drawn (its placement matrix:
  // position, scales and turns). A press anywhere on a drawn block picks it,
  // however closely its neighbours stand; the distance is where the ray
  // enters the box, in units of the ray's direction.
  DrawnBox,
};

struct PickOptions {
  PickTest test = PickTest::Box;
  // Objects before this index are never tested (stand-alone lessons leave
  // out their backdrop by its place in the list).
  std::size_t firstIndex = 0;
  // Skip objects whose IsSelectable is false (the board's rule).
  bool selectableOnly = true;
};

struct PickHit {
  std::shared_ptr<render::Object3D> object;
  double distance = 0;
  std::size_t index = 0;
};

// Where the ray meets the plane z = `z` ahead of its origin; nullopt when it
// runs along the plane or away from it.
std::optional<glm::dvec3> pointOnPlane(const PickRay& ray, double z);

// How far the front of the object's drawn box (its largest z) stands in
// front of its translation; 0 for an object without a box.
double drawnFrontDepth(const render::Object3D& object);

// Where the ray enters the object's drawn box (see PickTest::DrawnBox), or
// NaN when it passes by. Negative when the ray starts inside the box.
double drawnBoxDistance(const render::Object3D& object, const PickRay& ray);

// The nearest object hit at a positive distance; among equal distances the
// later one in the list wins. nullopt when nothing is hit.
std::optional<PickHit> pickNearest(const std::vector<std::shared_ptr<render::Object3D>>& objects,
                                   const PickRay& ray, const PickOptions& options = {});

}  // namespace lumeno::board
