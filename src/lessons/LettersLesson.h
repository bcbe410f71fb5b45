#pragma once
// LettersLesson: lesson 1, the letters. The 31 letter blocks stand in four rows
// of 8, 8, 8 and 7, read right to left from the top right ("Alef") in alphabet
// order; a press speaks a letter and writes its name, and the quiz button
// starts a find quiz over all 31 letters on a board in a new random order. The
// quiz button stays usable during the quiz and after it.

#include <string>
#include <vector>

#include "lessons/FindQuizLesson.h"

namespace lumeno {

class LettersLesson : public FindQuizLesson {
 public:
  // Blocks to a row of the board.
  static constexpr int PerRow = 8;

  // `letters`: the letter-name table. Make it with
  // StandaloneLesson::create<LettersLesson>(globals, letters).
  LettersLesson(Globals& globals, std::vector<std::string> letters);

  void CreateUI() override;

 protected:
  void Create_objects() override { buildGrid(PerRow); }
};

}  // namespace lumeno
