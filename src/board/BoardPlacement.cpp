/*
 * Works out resting places by plain distance tests on the objects' logical positions, all scaled
 * by the block scale. One path clamps, stacks and snaps a block step by step. The other, settle,
 * joins the block to a neighbour, makes room in the row if needed, snaps it, and accepts the
 * result only after checking it. Moves change posX, posY and posZ alone, so the drawn matrix
 * follows only when something like writePosition copies them over.
 */
#include "board/BoardPlacement.h"

#include <algorithm>
#include <cmath>

#include "board/BoardReading.h"

namespace lumeno::board {

// World y grows upward, so the top limit is the larger y.
void BoardPlacement::stopAtLimit(render::Object3D& block) const {
  if (block.posX < topLeft_.x) block.posX = topLeft_.x;
  if (block.posY > topLeft_.y) block.posY = topLeft_.y;
  if (block.posX > bottomRight_.x) block.posX = bottomRight_.x;
  if (block.posY < bottomRight_.y) block.posY = bottomRight_.y;
}

// One pass is enough in any list order, because z only rises and lower objects are then passed
// over. At scale 1, overlapping blocks at -22 and -20.8 put this one at -19.6.
void BoardPlacement::simulateCollision(const Objects& objects, render::Object3D& block) const {
  double z = BoardZ;
  for (const auto& other : objects) {
    if (other.get() == &block || other->posZ < BoardZ) continue;
    const bool overlaps =
        std::abs(other->posX - block.posX) < 1.3 * scale_ && std::abs(other->posY - block.posY) < 1.5 * scale_;
    if (overlaps && z <= other->posZ) z = other->posZ + 1.2 * scale_;
  }
  block.posZ = z;
}

// Freezing waits until all moves are done, and includes a neighbour whose pull a later one has
// overridden.
void BoardPlacement::snap(const Objects& objects, render::Object3D& block, bool freezeOnSnap) const {
  const auto by = snapTo(objects, block);
  if (freezeOnSnap && block.LockOnSnap)
    for (render::Object3D* p : by) freeze(block, *p);
}

// Each neighbour is tested against the position the previous one left, so list order matters and
// the last in range decides. At scale 1, a block at (2, 0.5) near one at (0, 0) goes to (1.38, 0).
std::vector<render::Object3D*> BoardPlacement::snapTo(const Objects& objects, render::Object3D& block) const {
  const double level = BoardZ + scale_;
  std::vector<render::Object3D*> by;
  for (const auto& p : objects) {
    if (p.get() == &block || !p->isSnapping) continue;
    if (p->posZ > level || block.posZ > level) continue;
    const double dx = std::abs(p->posX - block.posX);
    const double dy = std::abs(p->posY - block.posY);
    bool moved = false;
    // Beside is tried first and wins where both ranges hold, as at dx 0.85 and dy 1 for scale 1.
    if (dx > 0.8 * scale_ && dx < 2.7 * scale_ && dy < 1.1 * scale_) {
      block.posX = p->posX > block.posX ? p->posX - 1.38 * scale_ : p->posX + 1.38 * scale_;
      block.posY = p->posY;
      moved = true;
    } else if (dy > 0.9 * scale_ && dy < 2.95 * scale_ && dx < 0.9 * scale_) {
      block.posY = p->posY > block.posY ? p->posY - 1.65 * scale_ : p->posY + 1.65 * scale_;
      block.posX = p->posX;
      moved = true;
    }
    if (moved) by.push_back(p.get());
  }
  return by;
}

// Height is ignored. The bounds lie below the snap spacings of 1.38 and 1.65, so snapped
// neighbours do not cover each other.
bool BoardPlacement::covers(const render::Object3D& a, const render::Object3D& b) const {
  return std::abs(a.posX - b.posX) < 1.3 * scale_ && std::abs(a.posY - b.posY) < 1.5 * scale_;
}

namespace {

bool isLetter(const render::Object3D& o) { return !isNikud(o.Name) && !isNikudMale(o.Name); }

// The nearest object for which `test` holds, or nullptr.
template <class Test>
render::Object3D* nearest(const BoardPlacement::Objects& objects, const render::Object3D& to, Test test) {
  // On equal distances the earlier object in the list stays.
  render::Object3D* best = nullptr;
  double bestDistance = 0;
  for (const auto& o : objects) {
    if (!test(*o)) continue;
    const double d = std::hypot(o->posX - to.posX, o->posY - to.posY);
    if (!best || d < bestDistance) best = o.get(), bestDistance = d;
  }
  return best;
}

}  // namespace

bool BoardPlacement::makeRoom(const Objects& objects, const render::Object3D& letter, const render::Object3D& block,
                              Moved& moved) const {
  const double s = scale_;
  const double level = BoardZ + s;
  auto built = [&](const render::Object3D& o) {
    return &o != &block && &o != &letter && o.isSnapping && o.posZ <= level;
  };
  // The row on the letter's left, and the marks under it.
  auto inRow = [&](const render::Object3D& o) {
    return built(o) && o.posX < letter.posX - 0.69 * s && o.posY < letter.posY + 1.1 * s &&
           o.posY > letter.posY - 1.65 * s - 0.55 * s;
  };
  // A probe for the covers test, which reads only its x and y.
  render::Object3D place;
  place.posX = letter.posX - 1.38 * s;
  place.posY = letter.posY;
  const bool taken = std::any_of(objects.begin(), objects.end(),
                                 [&](const auto& o) { return built(*o) && covers(*o, place); });
  if (!taken) return true;
  // Old x values are kept so that every shift can be undone.
  Moved shift;
  for (const auto& o : objects)
    if (inRow(*o)) {
      // One place past the left limit, as a snap may put a block, and no
      // further.
      if (o->posX < topLeft_.x - 1e-9) return false;
      shift.emplace_back(o.get(), o->posX);
    }
  // The whole row moves before any check, so its blocks are tested only against those that stay.
  for (auto& [o, x] : shift) o->posX = x - 1.38 * s;
  auto shifted = [&](const render::Object3D* o) {
    return std::any_of(shift.begin(), shift.end(), [&](const auto& m) { return m.first == o; });
  };
  for (auto& [o, x] : shift)
    for (const auto& other : objects)
      if (other.get() != o && !shifted(other.get()) && other->posZ <= level &&
          (other->isSnapping || other->isClonable) && other.get() != &block && covers(*other, *o)) {
        for (auto& [back, was] : shift) back->posX = was;
        return false;
      }
  moved = std::move(shift);
  return true;
}

BoardPlacement::Rest BoardPlacement::settle(const Objects& objects, render::Object3D& block) const {
  const double s = scale_;
  const double level = BoardZ + s;
  auto onLevel = [&](const render::Object3D& o) { return &o != &block && o.posZ <= level; };
  auto built = [&](const render::Object3D& o) { return onLevel(o) && o.isSnapping; };
  auto palette = [&](const render::Object3D& o) { return onLevel(o) && o.isClonable && o.TargetPosition; };
  // Tested before anything is changed, so this result leaves the block untouched.
  if (std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return palette(*o) && covers(*o, block); }))
    return Rest::OverPalette;
  if (block.posY > buildTop_) block.posY = buildTop_;

  Moved made;
  bool joined = false;
  auto joinAt = [&](double x, double y) {
    block.posX = x;
    block.posY = y;
    joined = true;
  };
  // The letter over a mark: what a block let go against the mark joins.
  auto letterOver = [&](const render::Object3D& mark) {
    return nearest(objects, mark, [&](const render::Object3D& o) {
      return built(o) && isLetter(o) && std::abs(o.posX - mark.posX) < 0.9 * s && o.posY > mark.posY &&
             o.posY - mark.posY <= 1.65 * s + 1e-6;
    });
  };
  // At scale 1, a row mark let go at (0.2, -1.7) under a letter at (0, 0) goes to (-1.38, 0).
  if (isNikudMale(block.Name)) {
    render::Object3D* letter = nearest(objects, block, [&](const render::Object3D& o) {
      const double dy = o.posY - block.posY;
      return built(o) && isLetter(o) && std::abs(o.posX - block.posX) < 0.9 * s && dy > 0.5 * s && dy < 2.95 * s;
    });
    if (letter) {
      if (!makeRoom(objects, *letter, block, made)) return Rest::NoPlace;
      joinAt(letter->posX - 1.38 * s, letter->posY);
    }
  }
  if (!joined) {
    render::Object3D* touched =
        nearest(objects, block, [&](const render::Object3D& o) { return built(o) && covers(o, block); });
    if (touched && isNikud(touched->Name))
      if (render::Object3D* over = letterOver(*touched)) touched = over;
    if (touched) {
      if (isNikud(block.Name)) {
        if (isNikud(touched->Name)) return Rest::NoPlace;
        joinAt(touched->posX, touched->posY - 1.65 * s);
      } else {
        // With equal x the block goes to the left.
        joinAt(touched->posX + (block.posX > touched->posX ? 1.38 : -1.38) * s, touched->posY);
      }
    }
  }
  // Must come before snapTo, which ignores a block above the board level.
  block.posZ = BoardZ;
  const auto by = snapTo(objects, block);
  // Joining or snapping can lift the block out of the band again, so the earlier clamp is not
  // enough.
  const bool inBand = block.posY <= buildTop_ + 1e-9 && block.posY >= bottomRight_.y - 1e-9;
  const bool clear = std::none_of(objects.begin(), objects.end(), [&](const auto& o) {
    return (built(*o) || palette(*o)) && covers(*o, block);
  });
  if (!inBand || !clear) {
    // Only the shifted row is restored here; the block keeps its tried position.
    for (auto& [o, x] : made) o->posX = x;
    return Rest::NoPlace;
  }
  // Freezing comes last because nothing here would undo it after a refusal.
  if (block.LockOnSnap)
    for (render::Object3D* p : by) freeze(block, *p);
  return Rest::Placed;
}

void BoardPlacement::freeze(render::Object3D& a, render::Object3D& b) {
  a.Locked = true;
  b.Locked = true;
  a.UnSelectObject();
  b.UnSelectObject();
}

}  // namespace lumeno::board
