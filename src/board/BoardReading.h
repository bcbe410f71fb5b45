#pragma once
// Reading the board: the row that a released block belongs to, read as Hebrew
// is read (from the right), with each under-mark attached to the letter above
// it, turned into pronunciation tokens. Reading also tidies the board: it
// takes off every built block that is not part of the row.
//
// The object list of a building lesson starts with its fixed objects (the
// backdrop and the palette, `fixedCount` of them); everything after them is a
// block the learner built. Only those are read and only those are removed.
//
// Distances scale with the board's block scale s:
//   beside: |dx| < 1.48 s and |dy| < 1.1 s
//   under:  |dx| < 0.9 s, below, and |dy| at most 1.65 s (the snap spacing,
//           with a tolerance of 1e-6 for the rounding of a snapped position)
//   over:   the same, above.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "render/Object3D.h"
#include "speech/HavaraToken.h"

namespace lumeno::board {

// Marks written under a letter (compared without regard to case):
// Chataf_kamaz, Chataf_patach, Chataf_segol, Chirik_Chaser, Kubutz, Shva,
// Segol, Zere, Kamaz, Patach.
bool isNikud(std::string_view name);
// Marks that stand in the row as blocks of their own: Chirik_male,
// Cholam_male, shuruk, Cholam_chaser.
bool isNikudMale(std::string_view name);

class BoardReading {
 public:
  using Objects = std::vector<std::shared_ptr<render::Object3D>>;

  // The number of fixed objects at the start of a building lesson's list.
  static constexpr std::size_t FixedObjects = 46;

  // The blocks one token was read from, in reading order: its letter (or a
  // shuruk that starts the row), the mark under it, and the row mark read
  // with it.
  using TokenBlocks = std::vector<std::shared_ptr<render::Object3D>>;

  BoardReading(double scale, std::size_t fixedCount = FixedObjects) : scale_(scale), fixed_(fixedCount) {}

  // Reads the row of `released` and removes from `objects` the built blocks
  // that are not part of it (and under-marks found standing in it). Returns
  // the row's tokens, or nullopt (nothing removed) when `released` is none,
  // the backdrop, lies above the board level, is no built block, or is an
  // under-mark with no letter over it. With `blocks`, it also receives, for
  // each token, the blocks it was read from (empty when nothing is read).
  std::optional<HavaraTokens> readRow(Objects& objects, const render::Object3D* released,
                                      std::vector<TokenBlocks>* blocks = nullptr) const;

  // Removes `block` from `objects` when it is a built block (at or after the
  // fixed objects); returns whether it did.
  bool deleteItem(Objects& objects, const render::Object3D* block) const;

  bool beside(const render::Object3D& b, const render::Object3D& a) const;
  bool under(const render::Object3D& b, const render::Object3D& a) const;
  bool over(const render::Object3D& b, const render::Object3D& a) const;

 private:
  double scale_;
  std::size_t fixed_;
};

}  // namespace lumeno::board
