#pragma once
// VowelMarksLesson: lesson 3, the vowel marks. The 14 mark blocks stand in the
// right half of the view, four to a row from the top right; a press speaks a
// mark, writes its name and opens the picture that explains it (its vowel info
// panel, open until the next press that no control consumes). The quiz button
// starts a find quiz over the 14 marks and is hidden while the quiz runs and
// after it; every visit shows it again, since it is the only way into the quiz
// and so to the lesson's end.

#include <string>
#include <vector>

#include "lessons/FindQuizLesson.h"

namespace lumeno {

class VowelMarksLesson : public FindQuizLesson {
 public:
  static constexpr int PerRow = 4;
  // Where the vowel info panels stand (all at one spot) and their scale.
  static constexpr Point InfoPanelAt{85, 65};
  static constexpr double InfoPanelScale = 0.45;

  // `marks`: the vowel-mark table. Make it with
  // StandaloneLesson::create<VowelMarksLesson>(globals, marks).
  VowelMarksLesson(Globals& globals, std::vector<std::string> marks);

  void CreateUI() override;

  // The 14 vowel info panels in the order they were added.
  std::vector<UserInterface::Control> VoulsExplanations;

 protected:
  void Create_objects() override { buildGrid(PerRow); }
  void onEntry() override;
  void onBlockPressed(render::Object3D& block) override;
  void onQuizStarting() override;
};

}  // namespace lumeno
