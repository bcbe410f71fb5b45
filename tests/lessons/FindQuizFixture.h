#pragma once
// The lessons of the explore click and the find quiz (the letters, the vowel
// marks, the marks in words) on the test backends: every recording their
// names call for loads, a press lands where a block's face is drawn, and what
// the lesson's reader says is heard to its end.
//
// The recording names are written here from the naming rule of the content
// (the name in lower case, "2.mp3" and ".mp3", "find_" ... ".mp3",
// "find_" ... "_please.mp3"), not taken from the lesson.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/LessonContent.h"
#include "lessons/FindQuizLesson.h"

namespace lumeno::testing {

class FindQuizFixture : public BoardFixture {
 protected:
  const LessonContent content = LessonContent::builtIn();
  std::shared_ptr<FindQuizLesson> lesson;

  static std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  }
  // A name as the learner reads it: spaces for underscores, the first letter
  // capital and the rest small ("Chirik_Chaser" is "Chirik chaser").
  static std::string shown(const std::string& n) {
    std::string s = lower(n);
    std::replace(s.begin(), s.end(), '_', ' ');
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
  }
  // The written question: Find "Chirik chaser".
  static std::string question(const std::string& n) { return "Find \"" + shown(n) + "\""; }
  static std::string own2(const std::string& n) { return "sounds/" + lower(n) + "2.mp3"; }
  static std::string own(const std::string& n) { return "sounds/" + lower(n) + ".mp3"; }
  static std::string find(const std::string& n) { return "sounds/find_" + lower(n) + ".mp3"; }
  static std::string please(const std::string& n) { return "sounds/find_" + lower(n) + "_please.mp3"; }
  static constexpr const char* Drums = "sounds/drums.mp3";
  static constexpr const char* Praise = "sounds/thats_wright2.mp3";
  static constexpr const char* Congratulations = "sounds/congratulations.mp3";
  static constexpr const char* Click = "sounds/clickerx.mp3";
  static constexpr const char* Music = "sounds/s.mp3";

  void SetUp() override {
    BoardFixture::SetUp();
    std::vector<std::string> paths = {Drums, Praise, Congratulations, Click, Music, "sounds/click.mp3"};
    for (const auto* table : {&content.Alef_Bet_Letters, &content.NikudList})
      for (const auto& n : *table)
        for (const auto& path : {own2(n), own(n), find(n), please(n)}) {
          paths.push_back(path);
          paths.push_back("sounds/A/" + path.substr(std::string("sounds/").size()));  // the Ashkenazi take
        }
    recordings(paths);
  }

  void enter() {
    stage.addChild(lesson);
    settle();
  }
  void leave() {
    clickAt(centreOf(*lesson->comp[Ui::HomeMenu_Btn]));
    stage.removeChild(lesson.get());
    frames(40);
  }
  UserInterface& comp() { return lesson->comp; }
  std::vector<std::shared_ptr<render::Object3D>>& objects() { return lesson->objects(); }
  std::string text() { return comp().textF->text(); }
  double progress() { return comp().progressFill->scaleX(); }

  // Whether a press at `at` reaches the board: inside the window, and no
  // control is drawn there.
  bool onBoard(Point at) {
    if (at.x < 0 || at.y < 0 || at.x >= p.window.widthValue || at.y >= p.window.heightValue) return false;
    DisplayObject* hit = stage.hitTest(at);
    return !hit || hit == &stage;
  }
  // The first block (from object 1 on) that `wanted` accepts, preferring one
  // that no control covers; nullptr when none is accepted.
  template <class Wanted>
  render::Object3D* firstBlock(Wanted wanted) {
    render::Object3D* covered = nullptr;
    for (std::size_t i = 1; i < objects().size(); ++i) {
      render::Object3D* block = objects()[i].get();
      if (!wanted(*block)) continue;
      if (onBoard(faceCentre(*lesson, *block))) return block;
      if (!covered) covered = block;
    }
    return covered;
  }
  render::Object3D* blockNamed(const std::string& name) {
    return firstBlock([&](const render::Object3D& b) { return b.Name == name; });
  }
  render::Object3D* blockNotNamed(const std::string& name) {
    return firstBlock([&](const render::Object3D& b) { return b.Name != name; });
  }
  // Presses and releases the pointer at the middle of the block's drawn face.
  void pressBlock(const render::Object3D* block) {
    ASSERT_NE(block, nullptr);
    clickAt(faceCentre(*lesson, *block));
  }
  void pressBlock(const std::string& name) { pressBlock(blockNamed(name)); }
  const std::string& asked() { return lesson->QuestionsList.at(std::size_t(lesson->QuestionCounter)); }
  // As a learner answers: once the question has been asked to its end, a
  // press on a block of its name.
  void answerRight() {
    spoken();
    pressBlock(asked());
  }
  // The colour a block is drawn in now, and how far its drawing stands from
  // its place.
  static glm::dvec4 drawnColour(const render::Object3D& b) { return *b.MaterialColor; }
  static glm::dvec3 drawnOffset(const render::Object3D& b) {
    return glm::dvec3(b.modelToWorld[3]) - glm::dvec3(b.posX, b.posY, b.posZ);
  }

  // Everything the lesson's reader says from now until it falls silent, each
  // recording heard to its end.
  std::vector<std::string> spoken() {
    std::vector<std::string> said;
    settle();
    for (int guard = 0; guard < 50 && lesson->TextReader.is_Playing; ++guard) {
      auto channel = std::dynamic_pointer_cast<platform::testing::FakeChannel>(lesson->TextReader.sndChannel);
      if (!channel) break;
      said.push_back(channel->path);
      channel->finish();
      settle();
    }
    return said;
  }
  // Playbacks of `path` started so far (loads on their way included).
  int started(const std::string& path) {
    settle();
    return int(std::count_if(p.sound.channels.begin(), p.sound.channels.end(),
                             [&](const auto& c) { return c->path == path; }));
  }
  int musicPlaying() {
    return int(std::count_if(p.sound.channels.begin(), p.sound.channels.end(),
                             [](const auto& c) { return c->path == Music && c->isPlaying(); }));
  }
  bool endPanelShown() {
    return comp()[Ui::gonextSPR]->visible() && comp()[Ui::ReviewLessonSPR]->visible() &&
           comp()[Ui::nextLessonSPR]->visible();
  }
  bool endPanelHidden() {
    return !comp()[Ui::gonextSPR]->visible() && !comp()[Ui::ReviewLessonSPR]->visible() &&
           !comp()[Ui::nextLessonSPR]->visible();
  }
  // A point of the view where no block is drawn: by default the empty end
  // of the letters' last row (the marks lesson has nothing left of x = 0).
  Point emptySpot(glm::dvec2 world = {-7.2, 11.7}) { return drawnAt(*lesson, glm::dvec3(world, -28)); }
};

}  // namespace lumeno::testing
