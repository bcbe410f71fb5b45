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
//
// On a board whose rows the learner builds (the building lessons), a block
// that is let go comes to rest by settle(): never on another block, on the
// palette or above the building band, and beside or under the block it was
// let go against.

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "render/Object3D.h"

namespace lumeno::board {

class BoardPlacement {
 public:
  using Objects = std::vector<std::shared_ptr<render::Object3D>>;

  static constexpr double BoardZ = -22;

  // `topLeft` holds the smallest x and the largest y a block may take,
  // `bottomRight` the largest x and the smallest y; `buildTop` the largest y
  // at which a settled block may rest (the top of the building band).
  BoardPlacement(double scale, glm::dvec2 topLeft, glm::dvec2 bottomRight,
                 double buildTop = std::numeric_limits<double>::infinity())
      : scale_(scale), topLeft_(topLeft), bottomRight_(bottomRight), buildTop_(buildTop) {}

  // How a let-go block came to rest (settle).
  enum class Rest {
    Placed,       // on the board level, clear of every other block
    OverPalette,  // let go over the palette: it does not stay
    NoPlace,      // no free place where it would go: it does not stay there
  };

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

  // Where a block the learner let go of (a board copy, or a built block
  // after a drag; at its logical position) comes to rest, the other blocks
  // of `objects` around it:
  // - over the palette (covering a palette block: clonable, with a home
  //   slot): OverPalette, and nothing moves;
  // - let go above the building band (over the task), it comes down to the
  //   band's top;
  // - a row mark (Chirik_male, Cholam_male, shuruk, Cholam_chaser) let go
  //   under a letter joins the row on that letter's left, where it is read
  //   with it; the blocks of the row to the left move over to make room;
  // - let go covering a built block, it joins that block: an under-mark
  //   under it (under the letter over it, for a mark), any other block
  //   beside it, on the side where it was let go (beside the letter over
  //   it, for a mark);
  // then it takes the final snap. It must end on the board level, inside
  // the building band and the bottom limit, covering no built or palette
  // block; then it freezes with the blocks it snapped to (when it locks on
  // snap) and is Placed. Otherwise NoPlace: the caller puts it back, and
  // the blocks that made room are back in their places.
  Rest settle(const Objects& objects, render::Object3D& block) const;
  // The stacking overlap: the two would ride one on the other.
  bool covers(const render::Object3D& a, const render::Object3D& b) const;

 private:
  using Moved = std::vector<std::pair<render::Object3D*, double>>;
  // Moves the block and returns the snapping objects that moved it.
  std::vector<render::Object3D*> snapTo(const Objects& objects, render::Object3D& block) const;
  // Moves the blocks of `letter`'s row on its left (and the marks under
  // them) one place further left, unless one would leave the board's left
  // limit or cover a block that stays; `moved` receives each with its old x.
  bool makeRoom(const Objects& objects, const render::Object3D& letter, const render::Object3D& block,
                Moved& moved) const;

  double scale_;
  glm::dvec2 topLeft_;
  glm::dvec2 bottomRight_;
  double buildTop_;
};

}  // namespace lumeno::board
