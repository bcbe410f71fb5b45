/*
 * Settles a moved block by changing its logical position, not its matrix, which the caller writes
 * afterwards. Stacking belongs before snapping, because snapping reads the z that stacking sets.
 */
#include "board/BoardPlacement.h"

#include <cmath>

namespace lumeno::board {

void BoardPlacement::stopAtLimit(render::Object3D& block) const {
  if (block.posX < topLeft_.x) block.posX = topLeft_.x;
  if (block.posY > topLeft_.y) block.posY = topLeft_.y;
  if (block.posX > bottomRight_.x) block.posX = bottomRight_.x;
  if (block.posY < bottomRight_.y) block.posY = bottomRight_.y;
}

void BoardPlacement::simulateCollision(const Objects& objects, render::Object3D& block) const {
  double z = BoardZ;
  // With scale 1, overlapped blocks listed at -22 and then -20.8 lift z to -20.8 and then -19.6;
  // one below the z already reached adds nothing.
  for (const auto& other : objects) {
    if (other.get() == &block || other->posZ < BoardZ) continue;
    const bool overlaps =
        std::abs(other->posX - block.posX) < 1.3 * scale_ && std::abs(other->posY - block.posY) < 1.5 * scale_;
    if (overlaps && z <= other->posZ) z = other->posZ + 1.2 * scale_;
  }
  block.posZ = z;
}

void BoardPlacement::snap(const Objects& objects, render::Object3D& block, bool freezeOnSnap) const {
  const double level = BoardZ + scale_;
  for (const auto& p : objects) {
    if (p.get() == &block || !p->isSnapping) continue;
    // A block stacked 1.2 scales above the plane exceeds this level, so it does not snap.
    if (p->posZ > level || block.posZ > level) continue;
    const double dx = std::abs(p->posX - block.posX);
    const double dy = std::abs(p->posY - block.posY);
    bool moved = false;
    // With scale 1, a neighbour at x 5 pulls a block from x 3 to 3.62; later neighbours measure
    // from there.
    if (dx > 0.8 * scale_ && dx < 2.7 * scale_ && dy < 1.1 * scale_) {
      block.posX = p->posX > block.posX ? p->posX - 1.38 * scale_ : p->posX + 1.38 * scale_;
      block.posY = p->posY;
      moved = true;
    } else if (dy > 0.9 * scale_ && dy < 2.95 * scale_ && dx < 0.9 * scale_) {
      block.posY = p->posY > block.posY ? p->posY - 1.65 * scale_ : p->posY + 1.65 * scale_;
      block.posX = p->posX;
      moved = true;
    }
    if (moved && freezeOnSnap && block.LockOnSnap) freeze(block, *p);
  }
}

void BoardPlacement::freeze(render::Object3D& a, render::Object3D& b) {
  a.Locked = true;
  b.Locked = true;
  a.UnSelectObject();
  b.UnSelectObject();
}

}  // namespace lumeno::board
