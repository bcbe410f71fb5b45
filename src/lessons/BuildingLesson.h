#pragma once
// BuildingLesson: what the four building lessons share (free building and
// the three word lessons). The board holds a palette of all 31 letters and
// all 14 vowel marks at block scale 0.7; dragging a palette block away leaves
// a copy on the board, and every release of a built block reads its row
// aloud. A block let go joins the row it was let go against and never rests
// on another block, on the palette or under a control: one let go over the
// palette or a control, or a copy with no free place, is taken off with the
// erase button's sound. The erase button takes off the newest built block (a click) or all
// of them (a double click); the how-it's-done button shows a picture of how
// building works; in the full-screen view the erase button stays at a corner.
//
// The object list: the backdrop (0), the 31 letter blocks (1 to 31, slots 0
// to 30) and the 14 vowel-mark blocks (32 to 45, slots 32 to 45; slot 31 of
// the block list makes no block), then the built blocks.
//
// Keys: the arrows go over the palette and, after it, the row being built
// (the built blocks, ringed together). Enter on a palette block puts a copy
// of it at the end of the row, as a drag from the palette to there does: a
// letter, or a mark written in the row, to the left of the row's last letter
// (nextPlace); a mark written under a letter under it; the first block of an
// empty row at RowStart. Enter on the row, or with no stop, reads the row as
// a press on it does (and the word lessons check it). Backspace takes off
// the newest block, as the erase button does; Space asks the lesson to say
// its task again (sayAgain).
//
// Palette slots, s the slot:
//   letters (s 0..30):    x = 5.3 - 1.1 (s mod 8),   y = 18 - 1.3 (1 + s div 8)
//   marks   (s 32..45):   x = -3.5 - 1.1 (s mod 4),  y = 23.2 - 1.3 (5 + (s - 32) div 4)

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/LessonContent.h"
#include "lessons/BoardLesson.h"
#include "ui/SoundEffects.h"

namespace lumeno {

class BuildingLesson : public BoardLesson {
 public:
  static constexpr double BlockScale = 0.7;
  // The block list's slots: letters before FirstMarkSlot, marks from it.
  static constexpr int LetterSlots = 31;
  static constexpr int FirstMarkSlot = 32;
  static constexpr int SlotCount = 46;

  // `blocks`: the combined block list (46 entries; entry 31 is no name).
  // `eraseCorner`: where the erase button stands in the full-screen view.
  BuildingLesson(Globals& globals, BlockList blocks, LessonFrame::Options options, Point eraseCorner);

  // Where a palette slot's block stands (z = -22); nullopt for slot 31 and
  // slots outside the list.
  static std::optional<glm::dvec3> paletteSlot(int slot);

  // Where the keys start a row, below the palette and clear of the controls;
  // the row grows to the left from there.
  static constexpr glm::dvec2 RowStart{3.0, 10.5};
  // The key stop of the row being built.
  static constexpr int RowStop = 1000;
  // The row's last letter: the leftmost block of the row of the newest
  // built block that is not a mark written under a letter; nullptr when
  // nothing is built.
  std::shared_ptr<render::Object3D> rowEnd() const;
  // Where a copy of the block called `name` goes at the end of the row.
  glm::dvec2 nextPlace(const std::string& name) const;
  // Enter on a palette block / on the row.
  void placeCopy(const std::shared_ptr<render::Object3D>& paletteBlock);
  void readRow();

  // Erase: the newest built block / every built block.
  void DeleteOne();
  void DeleteAll();
  // Shows or hides the how-it's-done picture.
  void Showme();

  // The lesson's copy of the block list, and the copy made at each build.
  BlockList Alef_Bet_Letters;
  BlockList LettersList;
  // The palette's slots: each name with its place (none for slot 31).
  struct Slot {
    std::optional<std::string> name;
    std::optional<glm::dvec3> position;
  };
  std::vector<Slot> TargetsPositions;

 protected:
  void Create_objects() override;
  // A block let go where it cannot stay was taken off: the erase sound.
  void DropTakenOff() override;
  // Wires Erase_btn (click, double click), HowItsDone_btn (press) and the
  // erase button's full-screen corner, and makes Showme_btn an overlay. The
  // lessons call it from CreateUI once their controls are in the layer.
  void wireBuildingControls();
  // Space: the lesson's task again; false when it has none.
  virtual bool sayAgain() { return false; }

 private:
  SoundEffects effects_;

  std::vector<KeyStop> keyStops() const;
  bool onKey(const platform::KeyEvent& key, const std::optional<KeyStop>& at);
  // The built blocks lying on the board, in list order.
  std::vector<std::shared_ptr<render::Object3D>> builtRow() const;

  Point eraseCorner_;
  Point erasePlace_;
};

}  // namespace lumeno
