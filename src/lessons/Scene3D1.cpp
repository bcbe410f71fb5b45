/*
 * Configures the shared find-quiz lesson as lesson 1, leading on to scene 2, and lays out its
 * toolbar.
 */
#include "lessons/Scene3D1.h"

#include <utility>

namespace lumeno {

Scene3D1::Scene3D1(Globals& globals, std::vector<std::string> letters)
    : FindQuizLesson(globals, {.lesson = 1, .nextScene = 2}, std::move(letters), Start::Explore, EmptyPress::ClearsText) {
  setName("Scene3D1");
}

void Scene3D1::CreateUI() { addToolbar({150, 60}, 1, comp.LessonNum01, QuizButton::Shown); }

}  // namespace lumeno
