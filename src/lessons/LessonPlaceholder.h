#pragma once
// LessonPlaceholder: stands in for a lesson scene that is not built yet, so
// the app can be walked from the menu into every lesson and back. It takes
// its lesson's place in the scene registry (the factory receives the
// lesson's own constructor arguments) and shows the lesson's title badge, a
// line saying the lesson is on its way, and the home button.

#include <memory>
#include <string>

#include "render/RenderedScene.h"
#include "ui/UserInterface.h"

namespace lumeno {

struct Globals;

class LessonPlaceholder : public render::RenderedScene {
 public:
  // `lesson` is 1 to 9; `title` the lesson's name ("The letters").
  LessonPlaceholder(Globals& globals, int lesson, std::string title);

  int lesson() const { return lesson_; }
  // The home button's action: clean up, then back to the main menu.
  void onHome();

  UserInterface comp;

 private:
  Globals& globals_;
  int lesson_;
};

}  // namespace lumeno
