#pragma once
// FreeBuildingLesson: lesson 5, free building. The palette of all letters and
// vowel marks stands in the upper part of the board; the learner drags blocks
// down to build syllables and words, and every release of a built block reads
// its row aloud. There is no question, no score and no end of lesson; for the
// learner's record, a visit in which a built row was read aloud has done what
// the lesson is for.

#include "lessons/BuildingLesson.h"

namespace lumeno {

class FreeBuildingLesson : public BuildingLesson {
 public:
  // Where the erase button stands in the full-screen view.
  static constexpr Point EraseCorner{21, 431};

  // `blocks`: a combined block list of the lesson's own. Make it with
  // Scene3D::create<FreeBuildingLesson>(globals, blocks).
  FreeBuildingLesson(Globals& globals, BlockList blocks);

  void CreateUI() override;
  // The board as built afresh (never offered: this lesson has no goal).
  void reviewLesson();

 protected:
  void onEntry() override;
  void MouseUp(const PickResult& pick) override;

 private:
  bool rowRead_ = false;  // this visit
};

}  // namespace lumeno
