#pragma once
// KeyCursor: where a lesson's arrow keys are on its board. The lesson gives
// its stops (the blocks the keys may reach, or empty places of the board); the
// cursor goes through them in the board's reading order: row by row from the
// top, each row from the right, as Hebrew is read. Left goes on to the next
// stop (the one drawn to its left, or the first of the next row), Right back
// to the one before, both round the ends; Up and Down go to the stop of the
// row above or below that stands nearest; Home and End to the first and the
// last.
//
// The cursor keeps which stop it is on, not a copy of it: the lesson gives its
// stops afresh each time (its board changes), and the cursor finds its own
// among them again (the same block, or the same place). When its stop has
// gone (a new board), the next arrow starts at the stop nearest to where it
// was.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Window.h"
#include "render/Object3D.h"

namespace lumeno {

struct KeyStop {
  // The blocks the stop is (one block, or a built row, ringed together);
  // empty for a place of the board.
  std::vector<std::shared_ptr<render::Object3D>> blocks;
  // Where it lies on the board (a block's logical position, a place's spot)
  // and, for a place, the size of the block it stands for.
  glm::dvec3 at{0};
  double size = 1;
  // The lesson's name for a stop that is not one block (a place's number,
  // the row being built); NoId for a block, which is its own name.
  static constexpr int NoId = -1;
  int id = NoId;

  static KeyStop block(const std::shared_ptr<render::Object3D>& block);
  static KeyStop place(int id, glm::dvec3 at, double size);
  bool sameAs(const KeyStop& other) const;
};

class KeyCursor {
 public:
  // Stops closer than this in y (world units) stand in one row.
  static constexpr double RowTolerance = 0.4;

  // `stops` in reading order.
  static std::vector<KeyStop> inReadingOrder(std::vector<KeyStop> stops);

  // Moves by an arrow key, Home or End over `stops`: onto the stop nearest
  // to where it was when it had none (or its stop has gone), else as above.
  // False for any other key, and when there are no stops; nothing changes then.
  bool move(platform::Key key, const std::vector<KeyStop>& stops);
  // The cursor's stop among `stops`; nullopt when it has none or it has gone.
  std::optional<KeyStop> find(const std::vector<KeyStop>& stops) const;
  // Puts the cursor on `stop`.
  void set(const KeyStop& stop);
  // No stop (it is remembered where it was, for the next arrow).
  void clear() { on_.reset(); }
  bool active() const { return on_.has_value(); }

 private:
  struct On {
    std::weak_ptr<render::Object3D> block;
    int id = KeyStop::NoId;
  };
  bool isOn(const KeyStop& stop) const;

  std::optional<On> on_;
  std::optional<glm::dvec3> last_;
};

}  // namespace lumeno
