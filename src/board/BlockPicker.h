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

// The ray from the camera through what the view draws under the pointer:
// every point on it is drawn at the pointer (the camera's projection turned
// back). The camera's own picking ray (Camera3D::getPickingRay) opens a
// little wider than the picture, by up to several pixels at the edges of a
// large window, so no scene picks or drags with it. nullopt when the view
// has no area.
std::optional<PickRay> drawnRay(const render::Camera3D& camera, const render::ViewFit& fit, Point pointer);
// The same for a scene's renderer: its camera and its fitted view as last
// drawn; nullopt before it has a camera.
std::optional<PickRay> drawnRay(const render::SceneRenderer& renderer, Point pointer);

enum class PickTest {
  // The box of the object's vertices as it is drawn (its placement matrix:
  // position, scales and turns). A press anywhere on a drawn block picks it,
  // however closely its neighbours stand; the distance is where the ray
  // enters the box, in units of the ray's direction.
  DrawnBox,
  // Object3D::intersectRay2: the sphere of the object's radius about its
  // position.
  Sphere,
};

struct PickOptions {
  PickTest test = PickTest::DrawnBox;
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
  // The ray the object was hit by.
  PickRay ray;
};

// The window rectangle (pixels) that the world points `corners` cover in
// the view, projected by the camera into the fitted area. nullopt when the
// view has no area, or a point lies behind the camera.
std::optional<Rect> projectedRect(const render::Camera3D& camera, const render::ViewFit& fit,
                                  const std::vector<glm::dvec3>& corners);
// The window rectangle (pixels) that the object's drawn box covers in the
// view: its corners projected by the camera into the fitted area. nullopt
// when the view has no area, or the box lies behind the camera.
std::optional<Rect> drawnWindowRect(const render::Camera3D& camera, const render::ViewFit& fit,
                                    const render::Object3D& object);
// The same for a box of the world: `centre` and the half sizes `half`.
std::optional<Rect> boxWindowRect(const render::Camera3D& camera, const render::ViewFit& fit, glm::dvec3 centre,
                                  glm::dvec3 half);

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

// The picking of every scene whose blocks the learner presses: the nearest
// of the renderer's objects hit by the drawn ray through the pointer
// (window pixels). nullopt when nothing is hit or there is no camera yet.
std::optional<PickHit> pickAt(const render::SceneRenderer& renderer, Point pointer, const PickOptions& options = {});

}  // namespace lumeno::board
