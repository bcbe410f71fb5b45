// The app's own scenes for the registry of AppRoot. Lessons that are not built
// yet are LessonPlaceholder scenes, made with their lesson's arguments.
#include <memory>
#include <string>
#include <utility>

#include "lessons/LessonPlaceholder.h"
#include "lessons/Scene3D1.h"
#include "lessons/Scene3D3.h"
#include "lessons/Scene3D4.h"
#include "lessons/Scene3D5.h"
#include "shell/Globals.h"
#include "shell/SceneFactories.h"
#include "shell/SceneMainMenu.h"
#include "shell/splash.h"
#include "signup/EmailAddressCollector.h"

namespace lumeno {

namespace {
std::shared_ptr<Container> placeholder(Globals& g, int lesson, const char* title) {
  return std::make_shared<LessonPlaceholder>(g, lesson, title);
}
}  // namespace

SceneFactories defaultSceneFactories() {
  using Names = SceneFactories::Names;
  SceneFactories f;
  f.mainMenu = [](Globals& g) { return std::make_shared<SceneMainMenu>(g); };
  f.playEnding = [](Container& menu) { static_cast<SceneMainMenu&>(menu).playEnding(); };
  f.lesson1 = [](Globals& g, const Names& letters) { return StandaloneLesson::create<Scene3D1>(g, letters); };
  f.lesson2 = [](Globals& g, const Names&) { return placeholder(g, 2, "The order of the letters"); };
  f.lesson3 = [](Globals& g, const Names& marks) { return StandaloneLesson::create<Scene3D3>(g, marks); };
  f.lesson4 = [](Globals& g, const Names& marks) { return StandaloneLesson::create<Scene3D4>(g, marks); };
  f.lesson5 = [](Globals& g, BlockList blocks) { return Scene3D::create<Scene3D5>(g, std::move(blocks)); };
  f.lesson6 = [](Globals& g, BlockList, const Names&, int number) {
    static const char* titles[] = {"Two-letter words", "Three-letter words", "Longer words"};
    return placeholder(g, number, titles[(number >= 6 && number <= 8) ? number - 6 : 0]);
  };
  f.lesson9 = [](Globals& g, std::shared_ptr<WordPictureList>, const Names&) {
    return placeholder(g, 9, "Reading the psalms");
  };
  f.splash = [](Globals& g, const Names& letters) { return std::make_shared<splash>(g, letters); };
  f.newsletterForm = [](Globals& g, const std::string& title) {
    return std::make_shared<EmailAddressCollector>(g, title);
  };
  return f;
}

}  // namespace lumeno
