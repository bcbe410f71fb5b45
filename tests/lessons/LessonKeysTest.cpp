// The lessons by keyboard: what Tab reaches in a lesson's toolbar, that
// Enter and Space press what it reaches, and Escape's order of effects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/LettersLesson.h"

namespace lumeno::testing {
namespace {

using platform::Key;

class LessonKeysTest : public FindQuizFixture {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters);
  }
  LessonFrame& frame() { return lesson->frame; }
  // Tab until the focus is on `name` (at most once round).
  void tabTo(const std::string& name) {
    for (int i = 0; i < 30 && focusName() != name; ++i) tapKey(Key::Tab);
    ASSERT_EQ(focusName(), name);
  }
};

// Tab goes through the toolbar's buttons in the order the toolbar lays them
// out, leaving out what is hidden (the music's off button while it plays,
// the small-screen button, the end-of-lesson panel's buttons), round the
// end; the full-screen view leaves only its own button, the end-of-lesson
// panel adds its two.
TEST_F(LessonKeysTest, TabGoesThroughTheShownToolbarInItsOrder) {
  enter();
  const std::vector<std::string> toolbar = {"Help_Btn",  "Ashuri_Btn",   "Ktav_Btn",  "snd1_Btn", "start_quiz_Btn",
                                            "star1_Btn", "HomeMenu_Btn", "Orvel_Btn", "FullScreen"};
  std::vector<std::string> round = toolbar;
  round.push_back(toolbar.front());
  EXPECT_EQ(tabWalk(10), round);
  EXPECT_EQ(tabWalk(2, true), (std::vector<std::string>{"FullScreen", "Orvel_Btn"}));

  frame().showEndOfLesson();
  stage.setKeyFocus(nullptr);
  std::vector<std::string> withPanel = {"Help_Btn", "Ashuri_Btn", "Ktav_Btn", "snd2_Btn", "start_quiz_Btn", "star1_Btn",
                                        "HomeMenu_Btn", "Orvel_Btn", "FullScreen", "ReviewLessonSPR", "nextLessonSPR"};
  EXPECT_EQ(tabWalk(11), withPanel) << "the goal stopped the music: its on button shows";

  frame().hideEndOfLesson();
  tabTo("FullScreen");
  tapKey(Key::Enter);
  ASSERT_TRUE(frame().isFullScreen());
  EXPECT_EQ(tabWalk(2), (std::vector<std::string>{"SmallScreen", "SmallScreen"}));
  tapKey(Key::Space);
  EXPECT_FALSE(frame().isFullScreen());
}

// Enter on a button does what its click (or press) does.
TEST_F(LessonKeysTest, EnterOnAButtonDoesWhatThePointerDoes) {
  enter();
  tabTo("Help_Btn");
  tapKey(Key::Enter);
  EXPECT_TRUE(comp()[Ui::Help1Panel]->visible());
  tabTo("start_quiz_Btn");
  tapKey(Key::Enter);
  EXPECT_TRUE(lesson->Quiz_Mode);
  EXPECT_EQ(text(), FindQuizLesson::questionText(asked()));
  tabTo("HomeMenu_Btn");
  tapKey(Key::Enter);
  EXPECT_EQ(navigations, (std::vector<int>{0}));
}

// Escape, pressed again and again, closes the open panel first, then ends
// the full-screen view, then goes home; each case starts from a fresh visit.
TEST_F(LessonKeysTest, EscapeClosesThePanelThenEndsTheViewThenGoesHome) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    // After each Escape: a panel shown, the view on, the scenes asked for.
    std::vector<std::tuple<bool, bool, std::vector<int>>> after;
  };
  const std::vector<Case> cases = {
      {"nothing open", [] {}, {{false, false, {0}}}},
      {"the help panel", [this] { frame().showHelp(); }, {{false, false, {}}, {false, false, {0}}}},
      {"the credits in the full-screen view",
       [this] {
         frame().showCredit();
         frame().fullScreen();
       },
       // In the view the panel is hidden with the toolbar; ending the view
       // shows it again, and the next Escape closes it.
       {{true, false, {}}, {false, false, {}}, {false, false, {0}}}},
      {"the full-screen view", [this] { frame().fullScreen(); }, {{false, false, {}}, {false, false, {0}}}},
  };
  for (const Case& c : cases) {
    navigations.clear();
    enter();
    c.setUp();
    for (const auto& [panel, view, scenes] : c.after) {
      tapKey(Key::Escape);
      EXPECT_EQ(frame().panelShown(), panel) << c.name;
      EXPECT_EQ(frame().isFullScreen(), view) << c.name;
      EXPECT_EQ(navigations, scenes) << c.name;
    }
    stage.removeChild(lesson.get());
    frames(40);
  }
}

}  // namespace
}  // namespace lumeno::testing
