/*
 * Sets lesson 1 up as a find quiz that opens in exploring mode, with the quiz button in its
 * toolbar.
 */
#include "lessons/LettersLesson.h"

#include <utility>

namespace lumeno {

LettersLesson::LettersLesson(Globals& globals, std::vector<std::string> letters)
    : FindQuizLesson(globals, {.lesson = 1, .nextScene = 2}, std::move(letters), Start::Explore, Items::Letters) {
  setName("Scene3D1");
}

void LettersLesson::CreateUI() { addToolbar({150, 60}, 1, comp[Ui::LessonNum01], QuizButton::Shown); }

}  // namespace lumeno
