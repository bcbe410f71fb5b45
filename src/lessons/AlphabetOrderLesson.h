#pragma once
// AlphabetOrderLesson: lesson 2, the order of the alphabet. The 31 letter
// blocks lie at random on the 31 places of a table; each place belongs to one
// letter, in alphabetical order from the top right, every row running right to
// left. The learner drags each block to its own place. A block locks there
// during the drag, as soon as it comes near enough, unless another block lay on
// that place when it was pressed; each lock is praised and fills the progress
// bar by one 31st, and the 31st ends the lesson with the end-of-lesson panel (a
// new board, or lesson 3). A block the shuffle puts on its own place is placed
// from the start, without praise: so every board can be finished by putting
// the others in order (a shuffle that would place all 31 swaps the first
// two). A placed block shows the right answer's colour in both letter
// styles. A block let go on top of another goes back to where its drag began,
// with a short "not there" sound: no block ever covers another. The hint
// button shows the alphabet chart in the current letter style while it is
// held down.
//
// The object list: the backdrop (0), the table (1, never picked, keeps its
// picture in a letter style switch), the letter blocks (2 to 32: the block
// at 2 + i was made at place i).
//
// Places, i from 0 to 30, with c = i mod 8 and r = 1 + i div 8:
//   x = 4.2 - 1.4 c,   y = 17 - 1.7 r,   z = -22
// The grid's 32nd position (x = -5.6, y = 10.2) belongs to no letter.
//
// Keys: the arrows go over the blocks not yet placed; Enter takes hold of
// the one they reached (a press), then the arrows carry it over the 32
// places of the grid (a drag step to each), where it locks as soon as it
// reaches its own; Enter puts it down where it is (the release), Escape puts
// it back where it was taken from.
//
// The rules, with B the pressed block and T its own place:
//   place taken (at the press): another selectable object lies at most 1.35
//     from T in x and in y and at most 0.75 in z (a locked one too; one
//     lying on top of another block, 1.2 up, does not);
//   lock (after every drag step, unless the place was taken): B at most 1.4
//     from T in each of x, y and z; B is put exactly on T and moves no more.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "lessons/BoardLesson.h"
#include "speech/SoundsManager.h"
#include "ui/SoundEffects.h"

namespace lumeno {

class AlphabetOrderLesson : public BoardLesson {
 public:
  static constexpr int PlaceCount = 31;
  static constexpr double TakenReach = 1.35;   // in x and in y
  static constexpr double TakenDepth = 0.75;   // in z
  static constexpr double LockReach = 1.4;     // in x, y and z

  // What each lock plays, and what the last one adds.
  static constexpr const char* PraiseSound = "sounds/thats_wright2.mp3";
  static constexpr const char* DrumsSound = "sounds/drums.mp3";
  static constexpr const char* EndSound = "sounds/congratulations.mp3";
  static constexpr const char* NotThereSound = "sounds/not_there.mp3";

  // `letters`: the letter-name table in alphabet order (its first 31 names
  // are used). Make it with
  // Scene3D::create<AlphabetOrderLesson>(globals, letters).
  AlphabetOrderLesson(Globals& globals, std::vector<std::string> letters);

  // The place of letter i (0 to 30) of the alphabet.
  static glm::dvec3 place(int i);

  void CreateUI() override;
  void MouseClickedObject(const PickResult& pick) override;
  void MouseDraggingObject(const PickResult& pick) override;
  void MouseUp(const PickResult& pick) override;

  // A new board with a new arrangement, the count and the bar back to 0.
  void reviewLesson();
  // The hint button: the chart in the current letter style / neither.
  void showHint();
  void hideHint();

  // The lesson's copy of the item list.
  std::vector<std::string> Alef_Bet_Letters;
  // One record per block, in the order of the places the blocks were made
  // at: the block's letter and its own place.
  struct Target {
    std::string letter;
    glm::dvec3 Pos{0};
  };
  std::vector<Target> TargetsPositions;
  // Set at each press on a block: another block lay on its place.
  bool PlaceTaken = false;
  // Speaks the praise (the base's Player is a second engine, never used
  // here: this board reads nothing aloud).
  SoundsManager TextReader;

 protected:
  void Create_objects() override;
  void onEntry() override;

 private:
  void resetGoal();
  std::vector<KeyStop> keyStops() const;
  bool onKey(const platform::KeyEvent& key, const std::optional<KeyStop>& at);
  // The place of the grid nearest to `p` (0 to 31, the 32nd being the free one).
  static int nearestPlace(const glm::dvec3& p);
  void lock(render::Object3D& block);
  // Counts the blocks that start on their own places as placed.
  void placeThoseAtHome();
  void showCount();

  SoundEffects effects_;
  // Where the block pressed last lay when its drag began.
  glm::dvec3 dragStart_{0};
};

}  // namespace lumeno
