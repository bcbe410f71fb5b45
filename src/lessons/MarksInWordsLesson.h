#pragma once
// MarksInWordsLesson: lesson 4, the vowel marks inside eight real words. The
// words stand on two lines of the board, each built from letter blocks with the
// mark blocks under or beside their letters, every block 0.7 the size of the
// other lessons'. Every visit starts a find quiz over the 14 marks at once: any
// block of the asked mark answers it, every letter block is a wrong answer, and
// a press on empty space keeps the written question.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "lessons/FindQuizLesson.h"

namespace lumeno {

class MarksInWordsLesson : public FindQuizLesson {
 public:
  // Where the running position of the board starts, and the blocks' size.
  inline static const glm::dvec3 FirstPosition{10.5, 17, -28};
  static constexpr double BlockSize = 0.7;
  // How the full-screen view moves the camera (to the right: left < 0).
  static constexpr double FullScreenForward = 1.5;
  static constexpr double FullScreenLeft = -0.3;

  // One block of the board: its name and its offset text "x|y|z", added to
  // the running position (a letter goes one left, a mark under its letter
  // 1.22 down, the letter after it one left and 1.22 up, the first block of
  // a word jumps to the word's start).
  struct Entry {
    const char* name;
    const char* offset;
  };
  // The 49 blocks of the eight words, in building order.
  static const std::vector<Entry>& board();

  // The three numbers of an offset text, each a decimal that may start with
  // a point ("-2|.5|0" is (-2, 0.5, 0)); a missing or unreadable part is 0.
  static glm::dvec3 parseOffset(const std::string& text);

  // `marks`: the vowel-mark table (the questions). Make it with
  // StandaloneLesson::create<MarksInWordsLesson>(globals, marks).
  MarksInWordsLesson(Globals& globals, std::vector<std::string> marks);

  void CreateUI() override;

  // The block names of the board, in building order.
  std::vector<std::string> itemsList;

 protected:
  void Create_objects() override;
};

}  // namespace lumeno
