// Lesson 3, the vowel marks: the explanation panel each mark opens, which
// presses close it, and the quiz button that goes while a quiz runs and
// comes back with every visit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/VowelMarksLesson.h"

namespace lumeno::testing {
namespace {

class Lesson3Test : public FindQuizFixture {
 protected:
  std::shared_ptr<VowelMarksLesson> marks = StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList);

  void SetUp() override {
    FindQuizFixture::SetUp();
    lesson = marks;
  }
  // The names of the info panels that show.
  std::vector<std::string> openPanels() {
    std::vector<std::string> open;
    for (const auto& panel : marks->VoulsExplanations)
      if (panel->visible()) open.push_back(panel->name());
    return open;
  }
  void pressOn(const DisplayObject& control) {
    clickAt(centreOf(control));
    frames(40);  // no double click with the next press
  }
};

TEST_F(Lesson3Test, TheFourteenPanelsComeLastHiddenAtOneSpot) {
  const std::vector<std::string> order = {
      "Chataf_kamaz_infoSPR", "Chataf_patach_infoSPR", "Chataf_segol_infoSPR", "Chirik_Chaser_infoSPR",
      "Chirik_male_infoSPR",  "Cholam_chaser_infoSPR", "Cholam_male_infoSPR",  "Kamaz_infoSPR",
      "Kubutz_infoSPR",       "Patach_infoSPR",        "Segol_infoSPR",        "Shva_infoSPR",
      "Zere_infoSPR",         "shuruk_infoSPR"};
  const auto& children = marks->UI->children();
  ASSERT_GE(children.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto& panel = children[children.size() - order.size() + i];
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(panel->name(), order[i]);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->x(), 85);
    EXPECT_EQ(panel->y(), 65);
    EXPECT_EQ(panel->scaleX(), 0.45);
    EXPECT_EQ(panel->scaleY(), 0.45);
  }
  EXPECT_EQ(comp().textF->x(), 410);
  EXPECT_EQ(comp().textF->scaleX(), 0.95);
}

TEST_F(Lesson3Test, ClickingShurukOpensItsPanelAndSpeaksIt) {
  enter();
  pressBlock("shuruk");
  EXPECT_EQ(openPanels(), std::vector<std::string>{"shuruk_infoSPR"});
  EXPECT_EQ(spoken(), (std::vector<std::string>{"sounds/shuruk2.mp3", "sounds/shuruk.mp3"}));
  EXPECT_EQ(text(), "Letter Name:\nshuruk");
  pressBlock("Chirik_Chaser");
  EXPECT_EQ(openPanels(), std::vector<std::string>{"Chirik_Chaser_infoSPR"}) << "only the second shows";
  EXPECT_EQ(text(), "Letter Name:\nChirik Chaser");
}

TEST_F(Lesson3Test, HelpAndCreditPressesKeepThePanelAndEveryOtherPressClosesIt) {
  enter();
  pressBlock("Zere");
  pressOn(*comp()[Ui::Help_Btn]);
  pressOn(*comp()[Ui::star1_Btn]);
  EXPECT_EQ(openPanels(), std::vector<std::string>{"Zere_infoSPR"}) << "those presses are consumed";
  pressOn(*comp()[Ui::Ktav_Btn]);
  EXPECT_TRUE(openPanels().empty()) << "a press on the letter-style button";
  EXPECT_FALSE(comp()[Ui::Help3Panel]->visible());
  EXPECT_FALSE(comp()[Ui::CreditPanel]->visible());
  pressBlock("Zere");
  clickAt(emptySpot());
  EXPECT_TRUE(openPanels().empty()) << "a press on empty space";
}

TEST_F(Lesson3Test, TheQuizOpensNoPanelAndHidesTheQuizButtonUntilTheNextVisit) {
  enter();
  pressOn(*comp()[Ui::start_quiz_Btn]);
  EXPECT_FALSE(comp()[Ui::start_quiz_Btn]->visible());
  spoken();
  pressBlock(asked());
  pressBlock(blockNotNamed(asked()));
  EXPECT_TRUE(openPanels().empty());
  // An abandoned quiz: the next visit offers the quiz again.
  leave();
  enter();
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible());
  EXPECT_FALSE(marks->Quiz_Mode);
  pressOn(*comp()[Ui::start_quiz_Btn]);
  for (int answers = 0; answers < 14 && !endPanelShown(); ++answers) {
    pressBlock(asked());
    spoken();
  }
  ASSERT_TRUE(endPanelShown());
  EXPECT_FALSE(comp()[Ui::start_quiz_Btn]->visible()) << "not after the end either";
  pressOn(*comp()[Ui::ReviewLessonSPR]);
  EXPECT_FALSE(comp()[Ui::start_quiz_Btn]->visible());
  EXPECT_EQ(marks->QuestionCounter, 0);
  EXPECT_EQ(spoken(), (std::vector<std::string>{Drums, find(asked())}));
  leave();
  enter();
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible()) << "shown at every entry";
}

TEST_F(Lesson3Test, APanelOpenedInTheFullScreenViewShowsAndClosesThere) {
  enter();
  pressOn(*comp()[Ui::FullScreen]);
  pressBlock("Kamaz");
  EXPECT_EQ(openPanels(), std::vector<std::string>{"Kamaz_infoSPR"});
  clickAt(emptySpot({-3, 16}));
  EXPECT_TRUE(openPanels().empty());
  pressBlock("Kamaz");
  pressOn(*comp()[Ui::SmallScreen]);
  EXPECT_TRUE(openPanels().empty()) << "the view restores the panels closed";
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible());
}

}  // namespace
}  // namespace lumeno::testing
