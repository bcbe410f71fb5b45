#pragma once
// The single shared settings record. StartApp creates it and hands the same
// object (by reference) to every scene and to the newsletter form, so every
// holder sees the same later changes.

#include <functional>
#include <string>

#include "content/Learners.h"
#include "content/ProgressSink.h"
#include "platform/Files.h"
#include "platform/MissingFileLog.h"
#include "platform/Services.h"

namespace lumeno {

struct Globals {
  explicit Globals(platform::Services& services)
      : failedPictures("word picture", "it shows blank", services.files.installFolder()), platform(services) {}

  // Platform tag: "AND", "IOS" or "PC". "IOS": the menu's quit hides the menu;
  // "AND": the newsletter form lifts itself while a lower field is edited.
  std::string system = "AND";
  // Pronunciation dialect: "S", "A" or "C" (the speech engine reads it each
  // time it plays a token list; the menu shows a badge for "A" and "C").
  std::string dialect = "S";
  // The root's scene switch: 0 menu, 1..9 lessons, 10 splash, 11 menu ending,
  // 12 the reading room.
  std::function<void(int)> NavigateScenes;
  // The scene the switch last left (-1: none yet), set before the next one
  // shows: the menu gives the keyboard back to the button of the lesson
  // that the learner comes back from.
  int sceneLeft = -1;
  // False until the 190th word picture has been decoded; set true once.
  bool startGame = false;
  // The letter style the learner chose last, in any lesson: every lesson's
  // board is shown in it, on every visit, until the learner switches again.
  bool scriptLetters = false;

  // Word pictures (maps/) that cannot be loaded, whoever reads them (the
  // preload, lesson 6's hint): each file is logged once for each reason, and
  // a missing folder once for all of its files.
  platform::MissingFileLog failedPictures;

  // The learners of this computer, each with their own record; set by the
  // root at start-up (null in scenes made without one).
  Learners* learners = nullptr;
  // What the lessons tell the record of the learner learning now; a sink
  // that keeps nothing while there are no learners.
  ProgressSink& progress() const { return learners ? learners->progress() : ProgressSink::none(); }

  // The app's contact with the operating system (window, GPU, sound, files...).
  platform::Services& platform;
};

}  // namespace lumeno
