#pragma once
// AppRoot: the outermost container of the app. When it is first shown it runs
// StartApp once: the learners with the record of the one learning now, the
// settings record, the content tables, every scene of the
// registry (each exactly once), the splash on display, the strict one-at-a-time
// preload of the 190 word pictures, and the newsletter form on top. After that
// it only switches scenes: NavigateScenes(n) replaces the one scene it shows.
// Scene numbers: 0 the main menu, 1 to 9 the lessons, 10 the splash, 11 the
// menu playing its ending, 12 the reading room.
//
// Children, bottom to top: exactly one scene, then the newsletter form.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/Globals.h"
#include "content/Learners.h"
#include "content/LessonContent.h"
#include "display/Container.h"
#include "platform/Picture.h"
#include "platform/Services.h"
#include "shell/SceneFactories.h"

namespace lumeno {

class AppRoot : public Container {
 public:
  // Scene numbers.
  static constexpr int MainMenu = 0;
  static constexpr int Splash = 10;
  static constexpr int MenuEnding = 11;
  static constexpr int ReadingRoom = 12;
  // Entries 0 .. 12 of the scene list, by scene number; entry 11 is the main
  // menu again (scene 11 shows it playing its ending).
  static constexpr int SceneCount = 13;
  // After each scene change the stage drops, for this long, the presses that
  // come where the pointer was at the change: the second press of a double
  // click on a button that leaves a scene must not reach the control that
  // the next scene shows in the same place. Presses elsewhere reach the new
  // scene at once. Timed by the clock, so that a slow machine, which draws
  // fewer frames, does not hold them longer.
  static constexpr double SceneChangeHoldSeconds = 0.3;

  // Nothing happens until the root is added to the stage (then StartApp runs).
  AppRoot(platform::Services& services, SceneFactories factories);
  ~AppRoot() override;

  // The start-up steps, in order. Runs once; later calls do nothing.
  void StartApp();

  // Shows scene n (0 .. 12; 11 is the main menu playing its ending). Other
  // numbers, and a scene the factories did not make, are refused with a log
  // line and change nothing.
  void NavigateScenes(int n);

  // The preload chain: reads the file at `path` (relative to the install
  // folder) at once and starts decoding it; the picture arrives in
  // onLoaderBMP on a later turn. A file that is missing or does not decode
  // gets a plain stand-in picture, so every later picture keeps its position.
  void getBMP(const std::string& path);
  void onLoaderBMP(std::shared_ptr<platform::Picture> picture);

  // Null before StartApp.
  Globals* globals() const { return globals_.get(); }
  Learners* learners() const { return learners_.get(); }
  const std::vector<std::shared_ptr<Container>>& SceneList() const { return sceneList_; }
  const std::shared_ptr<Container>& collector() const { return collector_; }
  const std::vector<std::string>& TextureArray() const { return textureArray_; }
  int mapCounter() const { return mapCounter_; }
  const std::shared_ptr<WordPictureList>& WordsArray() const { return wordsArray_; }
  const LessonContent& content() const { return content_; }

  // The picture used in place of a word picture that cannot be loaded.
  static std::shared_ptr<platform::Picture> standInPicture();

 private:
  void failedPicture(const std::string& path, const std::string& why);
  void showScene(const std::shared_ptr<Container>& scene);

  platform::Services& services_;
  std::uint64_t holdTimer_ = 0;  // the running hold of presses after a scene change
  SceneFactories factories_;
  bool started_ = false;
  int sceneShown_ = Splash;  // the scene on display
  // Before the settings record, which points to it, and so gone after it.
  std::unique_ptr<Learners> learners_;
  std::unique_ptr<Globals> globals_;
  LessonContent content_;
  std::vector<std::shared_ptr<Container>> sceneList_;
  std::shared_ptr<Container> collector_;
  std::vector<std::string> textureArray_;
  int mapCounter_ = 0;
  std::shared_ptr<WordPictureList> wordsArray_;
  // Decodes report back through this token, so a decode that finishes after
  // the root is gone does nothing.
  std::shared_ptr<AppRoot*> alive_;
};

}  // namespace lumeno
