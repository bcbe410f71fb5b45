#pragma once
// How AppRoot makes the scenes of its registry and the newsletter form. Each
// function takes the constructor arguments of its registry slot. The app's own
// set is defaultSceneFactories(); tests pass their own to watch what the root
// builds and shows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/LessonContent.h"
#include "content/WordPictureList.h"
#include "display/Container.h"

namespace lumeno {

struct Globals;

struct SceneFactories {
  using Scene = std::shared_ptr<Container>;
  using Names = std::vector<std::string>;

  // 0: the main menu (Globals).
  std::function<Scene(Globals&)> mainMenu;
  // Starts the menu's ending (scene 11); given the object mainMenu made.
  std::function<void(Container& menu)> playEnding;
  // 1 to 4: the letter lessons (Globals, the letter-name table) and the vowel
  // lessons (Globals, the vowel-mark table).
  std::function<Scene(Globals&, const Names& letters)> lesson1;
  std::function<Scene(Globals&, const Names& letters)> lesson2;
  std::function<Scene(Globals&, const Names& vowels)> lesson3;
  std::function<Scene(Globals&, const Names& vowels)> lesson4;
  // 5: free building (Globals, a new combined block list).
  std::function<Scene(Globals&, BlockList blocks)> lesson5;
  // 6 to 8: word building (Globals, a new combined block list, the word list,
  // its own scene number).
  std::function<Scene(Globals&, BlockList blocks, const Names& words, int sceneNumber)> lesson6;
  // 9: the psalms (Globals, the shared word-picture list, the merged list).
  std::function<Scene(Globals&, std::shared_ptr<WordPictureList> pictures, const Names& merged)> lesson9;
  // 12: the reading room (Globals). Optional: without it, scene 12 is refused.
  std::function<Scene(Globals&)> readingRoom;
  // 10: the splash (Globals, the letter-name table).
  std::function<Scene(Globals&, const Names& letters)> splash;
  // The newsletter form (Globals, the product title).
  std::function<Scene(Globals&, const std::string& productTitle)> newsletterForm;
};

// The app's real scenes (made in src/app, the one place that knows them all).
SceneFactories defaultSceneFactories();

}  // namespace lumeno
