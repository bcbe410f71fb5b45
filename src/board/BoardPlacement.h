#pragma once
// Where a block that the learner moves comes to rest on the board: inside the
// drag limits, on top of the blocks it overlaps, and snapped beside or
// over/under a neighbour. Scene3D runs these steps at every drag step and at
// every drop; they need nothing but the board's object list, so they also
// run without a window (the board fuzz target drives them).
//
// Board geometry, in world units, with s the block scale:
//   board plane z = -22; "on the board level": z <= -22 + s
//   stacking: over a block when |dx| < 1.3 s and |dy| < 1.5 s, 1.2 s higher
//   beside snap: 0.8 s < |dx| < 2.7 s and |dy| < 1.1 s, to 1.38 s apart
//   over/under snap: 0.9 s < |dy| < 2.95 s and |dx| < 0.9 s, to 1.65 s apart

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "render/Object3D.h"

namespace lumeno::board {

class BoardPlacement {
 public:
  using Objects = std::vector<std::shared_ptr<render::Object3D>>;

  static constexpr double BoardZ = -22;

  // `topLeft` holds the smallest x and the largest y a block may take,
  // `bottomRight` the largest x and the smallest y.
  BoardPlacement(double scale, glm::dvec2 topLeft, glm::dvec2 bottomRight)
      : scale_(scale), topLeft_(topLeft), bottomRight_(bottomRight) {}

  // Keeps the block's logical x and y inside the limits.
  void stopAtLimit(render::Object3D& block) const;
  // Sets the block's logical z: the board plane, or one step above every
  // object of `objects` at or above the plane that it overlaps (a stack:
  // above the stack). The block itself may be in `objects`.
  void simulateCollision(const Objects& objects, render::Object3D& block) const;
  // Moves the block's logical position beside or over/under each snapping
  // object of `objects` in range in turn (both on the board level); with
  // `freeze` a block that locks on snap freezes with that object. Changes
  // only the logical position of `block` and, on a freeze, the two blocks'
  // lock and selection.
  void snap(const Objects& objects, render::Object3D& block, bool freeze) const;
  // Both blocks locked and unselected.
  static void freeze(render::Object3D& a, render::Object3D& b);

 private:
  double scale_;
  glm::dvec2 topLeft_;
  glm::dvec2 bottomRight_;
};

}  // namespace lumeno::board
