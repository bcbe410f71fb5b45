// Lesson 3, the vowel marks: the explanation panel each mark opens, which
// presses close it, and the quiz button that goes while a quiz runs and
// comes back with every visit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/TextField.h"
#include "lessons/FindQuizFixture.h"
#include "lessons/VowelMarksLesson.h"

namespace lumeno::testing {
namespace {

// Drives the vowel marks lesson through simulated presses and checks what is then visible, written
// and spoken. The same lesson object is held twice: as marks, for the members only this lesson
// has, and as the fixture's lesson, which the shared helpers work on. Most tests enter first,
// press blocks or buttons, then compare the whole list of open panels, so a panel left open by
// mistake fails as surely as one that is missing. The quiz tests answer fourteen questions to
// reach the end panel, and leave before they enter again.
class Lesson3Test : public FindQuizFixture {
 protected:
  std::shared_ptr<VowelMarksLesson> marks = StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList);

  void SetUp() override {
    FindQuizFixture::SetUp();
    // The lesson is already built by the member initializer when this runs; the fixture's own
    // set-up comes first, then its pointer is aimed at the same object.
    lesson = marks;
  }
  // The names of the info panels that show.
  std::vector<std::string> openPanels() {
    // Names come out in the order of VoulsExplanations, not in the order of the presses.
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
  // Plain byte order, in which capitals sort before small letters, so shuruk stands after Zere.
  const std::vector<std::string> order = {
      "Chataf_kamaz_infoSPR", "Chataf_patach_infoSPR", "Chataf_segol_infoSPR", "Chirik_Chaser_infoSPR",
      "Chirik_male_infoSPR",  "Cholam_chaser_infoSPR", "Cholam_male_infoSPR",  "Kamaz_infoSPR",
      "Kubutz_infoSPR",       "Patach_infoSPR",        "Segol_infoSPR",        "Shva_infoSPR",
      "Zere_infoSPR",         "shuruk_infoSPR"};
  const auto& children = marks->UI->children();
  // The index below is an unsigned subtraction: with fewer children than names it would wrap round
  // to a huge number, so the test must stop here.
  ASSERT_GE(children.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Counts back from the end of the child list. With 20 children, i = 0 reads child 6 and i = 13
    // reads child 19, the last.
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
  EXPECT_EQ(text(), "Vowel mark:\nShuruk") << "a mark, its name written as any other";
  pressBlock("Chirik_Chaser");
  EXPECT_EQ(openPanels(), std::vector<std::string>{"Chirik_Chaser_infoSPR"}) << "only the second shows";
  EXPECT_EQ(text(), "Vowel mark:\nChirik chaser");
}

// The vowel panel, the help and the credits lie over each other: opening one
// closes the others, so none is ever cut by another.
TEST_F(Lesson3Test, TheVowelPanelTheHelpAndTheCreditsNeverShowTogether) {
  enter();
  // Gathers all three kinds of panel in one list, so a match with a single name proves both that
  // this one shows and that the others are hidden.
  auto shown = [this] {
    std::vector<std::string> open = openPanels();
    if (comp()[Ui::Help3Panel]->visible()) open.push_back("help");
    if (comp()[Ui::CreditPanel]->visible()) open.push_back("credits");
    return open;
  };
  pressBlock("Zere");
  EXPECT_EQ(shown(), std::vector<std::string>{"Zere_infoSPR"});
  pressOn(*comp()[Ui::Help_Btn]);
  EXPECT_EQ(shown(), std::vector<std::string>{"help"}) << "the help opens whole";
  pressOn(*comp()[Ui::star1_Btn]);
  EXPECT_EQ(shown(), std::vector<std::string>{"credits"});
  pressOn(*comp()[Ui::star1_Btn]);
  EXPECT_TRUE(shown().empty()) << "a second press closes the credits";
  pressOn(*comp()[Ui::Help_Btn]);
  pressBlock("Zere");  // under the help
  EXPECT_TRUE(shown().empty()) << "a press on the help over the board closes it";
  pressBlock("Kamaz");
  EXPECT_EQ(shown(), std::vector<std::string>{"Kamaz_infoSPR"});
  pressOn(*comp()[Ui::star1_Btn]);
  EXPECT_EQ(shown(), std::vector<std::string>{"credits"}) << "the credits close the block's panel";
  pressBlock("Kamaz");
  EXPECT_EQ(shown(), std::vector<std::string>{"Kamaz_infoSPR"}) << "and a block's panel the credits";
  pressOn(*comp()[Ui::Ktav_Btn]);
  EXPECT_TRUE(shown().empty()) << "a press on the letter-style button";
  pressBlock("Zere");
  clickAt(emptySpot());
  EXPECT_TRUE(shown().empty()) << "a press on empty space";
}

// The question never runs under the title badge: a long name is written
// smaller, at every window size, in a face as wide as the app's bold one.
TEST_F(Lesson3Test, TheQuestionEndsBeforeTheTitleBadgeAtEveryWindowSize) {
  p.text.charWidth = 0.62;
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{800, 480}, Size{1024, 768}, Size{1280, 600}, Size{640, 600}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    windowSize(size.width, size.height);
    enter();
    clickAt(centreOf(*comp()[Ui::start_quiz_Btn]));
    // Run twice for each question, once as asked and once after a wrong answer, since the text may
    // differ. The argument only labels a failure; the measuring is done on the field itself.
    auto fits = [&](const std::string& what) {
      // The field's box is wider than its lines: where the longest line ends.
      const TextField& field = *comp().textF;
      const Rect box = field.boundsIn(nullptr);
      // Window pixels per unscaled unit of the field. A field of width 190 at scale 0.95 is 200
      // units wide; if its box covers 400 pixels, this gives 400 * 0.95 / 190 = 2.
      const double toWindow = box.width * field.scaleX() / field.width();
      const double end = box.x + (field.textWidth() + 2 * TextField::Gutter) * toWindow;
      const Rect badge = comp()[Ui::LessonNum03]->boundsIn(nullptr);
      EXPECT_LE(end, badge.x) << what;
      // Without a lower limit, shrinking the text to nothing would pass the check above.
      EXPECT_GE(comp().textF->scaleX(), 0.6) << what << ": still readable";
    };
    for (std::size_t answers = 0; answers < 14; ++answers) {
      spoken();
      // Read before the wrong press, so that the text and the block to avoid come from the same
      // question.
      const std::string mark = asked();
      fits(text());
      EXPECT_EQ(text(), question(mark));
      pressBlock(blockNotNamed(mark));
      fits(text());
      answerRight();
    }
    ASSERT_TRUE(endPanelShown());
    // Each size gets a visit of its own, with the window set before the lesson is entered.
    leave();
  }
}

TEST_F(Lesson3Test, TheQuizOpensNoPanelAndHidesTheQuizButtonUntilTheNextVisit) {
  enter();
  pressOn(*comp()[Ui::start_quiz_Btn]);
  EXPECT_FALSE(comp()[Ui::start_quiz_Btn]->visible());
  spoken();
  pressBlock(asked());
  // One right and one wrong answer: outside a quiz either press would open the panel of its mark.
  pressBlock(blockNotNamed(asked()));
  EXPECT_TRUE(openPanels().empty());
  // An abandoned quiz: the next visit offers the quiz again.
  leave();
  enter();
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible());
  EXPECT_FALSE(marks->Quiz_Mode);
  pressOn(*comp()[Ui::start_quiz_Btn]);
  // The bound ends the loop even if the end panel never comes, and the assertion after it then
  // reports the failure.
  for (int answers = 0; answers < 14 && !endPanelShown(); ++answers) {
    pressBlock(asked());
    spoken();
  }
  ASSERT_TRUE(endPanelShown());
  EXPECT_FALSE(comp()[Ui::start_quiz_Btn]->visible()) << "not after the end either";
  // This press starts the quiz over without a new visit: the counter is back at 0 and a first
  // question is spoken, yet the quiz button stays hidden.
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
  // The Kamaz panel was opened again just before, so there is an open panel for the change of view
  // to close.
  pressOn(*comp()[Ui::SmallScreen]);
  EXPECT_TRUE(openPanels().empty()) << "the view restores the panels closed";
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible());
}

}  // namespace
}  // namespace lumeno::testing
