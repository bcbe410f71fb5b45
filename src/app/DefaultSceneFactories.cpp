// The app's own scenes for the registry of AppRoot, each made with its
// registry slot's arguments.
#include <memory>
#include <string>
#include <utility>

#include "content/Globals.h"
#include "lessons/AlphabetOrderLesson.h"
#include "lessons/FreeBuildingLesson.h"
#include "lessons/LettersLesson.h"
#include "lessons/MarksInWordsLesson.h"
#include "lessons/PsalmsLesson.h"
#include "lessons/VowelMarksLesson.h"
#include "lessons/WordBuildingLesson.h"
#include "reading/ReadingRoom.h"
#include "shell/SceneFactories.h"
#include "shell/SceneMainMenu.h"
#include "shell/splash.h"
#include "signup/EmailAddressCollector.h"

namespace lumeno {

// Fills each slot with a lambda that captures nothing, so no scene is built here; one is made each
// time its slot is called, from the arguments given then.
SceneFactories defaultSceneFactories() {
  using Names = SceneFactories::Names;
  SceneFactories f;
  f.mainMenu = [](Globals& g) { return std::make_shared<SceneMainMenu>(g); };
  // The cast is unchecked: the container passed in must be a SceneMainMenu, as the mainMenu slot
  // makes, or the behaviour is undefined.
  f.playEnding = [](Container& menu) { static_cast<SceneMainMenu&>(menu).playEnding(); };
  f.lesson1 = [](Globals& g, const Names& letters) { return StandaloneLesson::create<LettersLesson>(g, letters); };
  f.lesson2 = [](Globals& g, const Names& letters) { return Scene3D::create<AlphabetOrderLesson>(g, letters); };
  f.lesson3 = [](Globals& g, const Names& marks) { return StandaloneLesson::create<VowelMarksLesson>(g, marks); };
  f.lesson4 = [](Globals& g, const Names& marks) { return StandaloneLesson::create<MarksInWordsLesson>(g, marks); };
  // The block list arrives by value and is moved on, so the lambda's own copy must not be used
  // after this call.
  f.lesson5 = [](Globals& g, BlockList blocks) { return Scene3D::create<FreeBuildingLesson>(g, std::move(blocks)); };
  // The caller's number goes through unchanged, so this one slot can make the word lesson under
  // more than one number.
  f.lesson6 = [](Globals& g, BlockList blocks, const Names& words, int number) {
    return Scene3D::create<WordBuildingLesson>(g, std::move(blocks), words, number);
  };
  f.lesson9 = [](Globals& g, std::shared_ptr<WordPictureList> pictures, const Names& merged) {
    // The psalm tables come with the word lists, from the same content file.
    const LessonContent content = LessonContent::builtIn();
    // content is a local built anew for each lesson made, and it is destroyed when the lambda
    // returns.
    return StandaloneLesson::create<PsalmsLesson>(g, std::move(pictures), merged, content.psalm126, content.psalm23);
  };
  f.readingRoom = [](Globals& g) { return std::make_shared<ReadingRoom>(g); };
  f.splash = [](Globals& g, const Names& letters) { return std::make_shared<splash>(g, letters); };
  f.newsletterForm = [](Globals& g, const std::string& title) {
    return std::make_shared<EmailAddressCollector>(g, title);
  };
  return f;
}

}  // namespace lumeno
