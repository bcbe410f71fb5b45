// Lesson 1, the letters: what it adds to the explore click and the find
// quiz: its toolbar's quiz button, the way on to lesson 2, and boards built
// again for quizzes and reviews without piling up textures or handlers, in
// the full-screen view too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/LettersLesson.h"

namespace lumeno::testing {
namespace {

class Lesson1Test : public FindQuizFixture {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters);
  }
  LessonFrame& frame() { return lesson->frame; }
  void answerEveryQuestion() {
    for (std::size_t answers = 0; answers < lesson->QuestionsList.size() && !endPanelShown(); ++answers) {
      pressBlock(asked());
      spoken();
    }
    ASSERT_TRUE(endPanelShown());
  }
};

TEST_F(Lesson1Test, ClickingNunSofitSpeaksItAndWritesItsNameWithASpace) {
  enter();
  pressBlock("Nun_sofit");
  EXPECT_EQ(text(), "Letter Name:\nNun sofit");
  EXPECT_EQ(spoken(), (std::vector<std::string>{"sounds/nun_sofit2.mp3", "sounds/nun_sofit.mp3"}));
  EXPECT_EQ(started(Click), 0) << "explore clicks play no click sound";
}

TEST_F(Lesson1Test, TheQuizButtonStaysAndStartsANewQuizEveryTime) {
  enter();
  clickAt(centreOf(*comp()[Ui::start_quiz_Btn]));
  spoken();
  pressBlock(asked());
  EXPECT_EQ(lesson->QuestionCounter, 1);
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible());
  const auto before = lesson->QuestionsList;
  frames(40);
  clickAt(centreOf(*comp()[Ui::start_quiz_Btn]));
  EXPECT_EQ(lesson->QuestionCounter, 0) << "from its first question";
  EXPECT_NE(lesson->QuestionsList, before) << "shuffled anew";
  EXPECT_EQ(spoken(), (std::vector<std::string>{Drums, find(asked())}));
}

TEST_F(Lesson1Test, TheEndOfTheQuizLeadsOnToLessonTwo) {
  enter();
  lesson->start_Q();
  spoken();
  answerEveryQuestion();
  ASSERT_TRUE(endPanelShown());
  clickAt(centreOf(*comp()[Ui::nextLessonSPR]));
  EXPECT_EQ(navigations, std::vector<int>{2});
  EXPECT_FALSE(lesson->isRunning()) << "cleaned up before leaving";
  EXPECT_EQ(musicPlaying(), 0);
}

// The style the learner chose stays on every board: a quiz's new board, a
// later visit, another lesson, until the learner switches back.
TEST_F(Lesson1Test, TheScriptStyleStaysOnANewQuizALaterVisitAndAnotherLesson) {
  const auto shownIn = [&](board::LetterStyle style) {
    for (std::size_t i = 1; i < objects().size(); ++i)
      if (objects()[i]->texture != lesson->blocks.texture(objects()[i]->Name, style)) return false;
    return true;
  };
  enter();
  ASSERT_TRUE(shownIn(board::LetterStyle::Block));
  clickAt(centreOf(*comp()[Ui::Ktav_Btn]));
  ASSERT_TRUE(shownIn(board::LetterStyle::Script));
  lesson->start_Q();
  EXPECT_TRUE(shownIn(board::LetterStyle::Script)) << "the quiz's new board";
  leave();
  enter();
  EXPECT_TRUE(shownIn(board::LetterStyle::Script)) << "the next visit";
  EXPECT_TRUE(globals.scriptLetters) << "what every lesson's next board is shown in";
  clickAt(centreOf(*comp()[Ui::Ashuri_Btn]));
  lesson->start_Q();
  EXPECT_TRUE(shownIn(board::LetterStyle::Block)) << "switched back, the new board too";
  EXPECT_FALSE(globals.scriptLetters);
}

TEST_F(Lesson1Test, RestartsAndReviewsInTheFullScreenViewPileUpNothing) {
  enter();
  clickAt(centreOf(*comp()[Ui::FullScreen]));
  ASSERT_TRUE(frame().isFullScreen());
  lesson->start_Q();
  frame().ScriptLetters();  // both styles' textures exist from here on
  frame().NormalLetters();
  const int resources = context()->liveResourceCount();
  const std::size_t contexts = p.gpu.contexts.size();
  for (int i = 0; i < 20; ++i) {
    lesson->start_Q();
    frame().ScriptLetters();
    frame().NormalLetters();
  }
  EXPECT_EQ(context()->liveResourceCount(), resources);
  EXPECT_EQ(p.gpu.contexts.size(), contexts) << "rebuilt on the same context";
  spoken();
  // One press, one answer: a handler added again by a rebuild would click twice.
  const int clicks = started(Click);
  pressBlock(blockNotNamed(asked()));
  EXPECT_EQ(started(Click), clicks + 1);
  EXPECT_EQ(spoken(), (std::vector<std::string>{Drums, please(asked())}));
  // The view's camera is kept by every rebuild; ending the view restores the standard one.
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4 - 6 * 0.894427, 1e-5);
  // The end panel shown in the view goes with a review there.
  answerEveryQuestion();
  ASSERT_TRUE(comp()[Ui::gonextSPR]->visible());
  clickAt(centreOf(*comp()[Ui::ReviewLessonSPR]));
  EXPECT_FALSE(comp()[Ui::gonextSPR]->visible());
  EXPECT_FALSE(comp()[Ui::ReviewLessonSPR]->visible());
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(context()->liveResourceCount(), resources);
  clickAt(centreOf(*comp()[Ui::SmallScreen]));
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4, 1e-9);
  EXPECT_TRUE(comp()[Ui::start_quiz_Btn]->visible());
  EXPECT_FALSE(comp()[Ui::gonextSPR]->visible()) << "the view restores the panel hidden";
}

TEST_F(Lesson1Test, APressOnAControlOverABlockOnlyTakesTheSelectionOff) {
  enter();
  pressBlock("Alef");
  spoken();
  ASSERT_TRUE(objects()[1]->Selected);
  // The credit panel covers the top left letters: press one through it.
  clickAt(centreOf(*comp()[Ui::star1_Btn]));
  ASSERT_TRUE(comp()[Ui::CreditPanel]->visible());
  render::Object3D& zain = *blockNamed("Zain");  // the top row's eighth, at its left end
  const Point at = faceCentre(*lesson, zain);
  ASSERT_FALSE(onBoard(at)) << "the panel lies over Zain";
  clickAt(at);
  EXPECT_FALSE(comp()[Ui::CreditPanel]->visible()) << "the press closes the panel";
  EXPECT_FALSE(objects()[1]->Selected) << "the selection comes off";
  EXPECT_FALSE(zain.Selected) << "the block under the panel is not picked";
  EXPECT_EQ(text(), "") << "the text empties";
  EXPECT_TRUE(spoken().empty());
}

}  // namespace
}  // namespace lumeno::testing
