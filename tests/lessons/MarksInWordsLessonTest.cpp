// Lesson 4, the vowel marks inside words: a quiz from the entry, answered by
// any block of the asked mark, a written question that empty space keeps,
// the letter style of all 49 blocks, and the view refitted on resizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/MarksInWordsLesson.h"

namespace lumeno::testing {
namespace {

// These tests drive lesson 4 the way a learner does: enter() puts the lesson on and starts a quiz,
// presses go to blocks by name or by pointer, and the results are read from the text field, the
// question counter, the progress and the list of recordings. SetUp swaps in a MarksInWordsLesson
// whose questions are the marks of content.NikudList. Reading spoken() also empties it, so many
// tests call it and drop the result just before a press, to leave what that press caused. Board
// loops start at index 1, since object 0 is not a word block.
class Lesson4Test : public FindQuizFixture {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    lesson = StandaloneLesson::create<MarksInWordsLesson>(globals, content.NikudList);
  }
  // Makes `mark` the question asked now (the first of the list).
  void ask(const std::string& mark) {
    // Changes the list and the counter alone. The written question stays the old one until the
    // lesson writes again, for instance after a wrong answer.
    auto& q = lesson->QuestionsList;
    // The mark must be in the list, or find returns the end, which cannot be swapped. Swapping
    // rather than inserting keeps the same set of questions.
    std::iter_swap(q.begin(), std::find(q.begin(), q.end(), mark));
    lesson->QuestionCounter = 0;
  }
  // Between the second and the third word of the upper line.
  Point gap() { return emptySpot({0.5, 13.5}); }
};

TEST_F(Lesson4Test, EveryEntryAsksAtOnceBeforeTheBoardIsDrawn) {
  // Holds back the GPU context until answerRequest(), which opens the gap between the entry and
  // the board that this test looks into.
  p.gpu.manualAnswers = true;
  enter();
  ASSERT_TRUE(objects().empty()) << "no context yet";
  EXPECT_TRUE(lesson->Quiz_Mode);
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(text(), question(asked()));
  EXPECT_EQ(spoken(), (std::vector<std::string>{Drums, find(asked())}));
  EXPECT_EQ(progress(), 0);
  EXPECT_TRUE(endPanelHidden());
  // Sorted copies compare the marks without their order: nothing missing, nothing asked twice.
  auto sorted = lesson->QuestionsList;
  std::sort(sorted.begin(), sorted.end());
  auto marks = content.NikudList;
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(sorted, marks);
  p.gpu.answerRequest();
  settle();
  // 49 blocks and the object at index 0.
  EXPECT_EQ(objects().size(), 50u);
  const auto first = lesson->QuestionsList;
  leave();
  // The second entry gets its context without being told, so its board comes from enter() alone.
  p.gpu.manualAnswers = false;
  enter();
  EXPECT_NE(lesson->QuestionsList, first) << "a new order";
  EXPECT_EQ(text(), question(asked()));
}

TEST_F(Lesson4Test, AnyKamazAnswersTheKamazQuestionAndTheLetterAboveOneDoesNot) {
  enter();
  std::vector<render::Object3D*> kamaz;
  for (std::size_t i = 1; i < objects().size(); ++i)
    if (objects()[i]->Name == "Kamaz") kamaz.push_back(objects()[i].get());
  ASSERT_EQ(kamaz.size(), 5u);
  // A right answer moves the counter to 1, so ask() has to put Kamaz first again in each of the
  // five rounds.
  for (render::Object3D* block : kamaz) {
    SCOPED_TRACE(block->Index);
    ask("Kamaz");
    spoken();
    pressBlock(block);
    EXPECT_EQ(lesson->QuestionCounter, 1);
    EXPECT_EQ(spoken(), (std::vector<std::string>{Praise, Drums, find(asked())}));
  }
  // Shin stands over the first Kamaz.
  ask("Kamaz");
  pressBlock(objects()[1].get());
  EXPECT_EQ(objects()[1]->Name, "Shin");
  EXPECT_EQ(lesson->QuestionCounter, 0);
  // The whole line is written anew from the list, which is why it names Kamaz although ask() wrote
  // nothing.
  EXPECT_EQ(text(), question("Kamaz") + "\nplease...");
  EXPECT_EQ(spoken(), (std::vector<std::string>{Drums, please("Kamaz")}));
}

TEST_F(Lesson4Test, EmptySpaceAndControlsKeepTheWrittenQuestion) {
  enter();
  spoken();
  // This local hides the fixture's question() for the rest of the test.
  const std::string question = text();
  pressBlock(blockNamed(asked()));
  ASSERT_NE(text(), question);
  const std::string next = text();
  spoken();
  // Taken before the press on empty space, so the same block can be checked after the selection
  // has gone.
  render::Object3D* answered = lesson->lastClicked.get();
  ASSERT_TRUE(answered && answered->Selected);
  // A control over this point would take the press, and the test would no longer be about empty
  // space.
  ASSERT_TRUE(onBoard(gap()));
  clickAt(gap());
  EXPECT_EQ(text(), next);
  EXPECT_FALSE(answered->Selected) << "the selection comes off";
  EXPECT_TRUE(spoken().empty());
  clickAt(centreOf(*comp()[Ui::Ktav_Btn]));
  EXPECT_EQ(text(), next);
  pressBlock(blockNotNamed(asked()));
  EXPECT_EQ(text(), next + "\nplease...");
  clickAt(gap());
  EXPECT_EQ(text(), next + "\nplease...") << "the repeated question stays too";
}

TEST_F(Lesson4Test, AllFourteenMarksCanBeFoundAndTheEndLeadsToLessonFive) {
  enter();
  // The bound ends the loop even if the end panel never comes, and the assertion after it then
  // reports that.
  for (int answers = 0; answers < 14 && !endPanelShown(); ++answers) {
    // Emptied before the press rather than after it, so the last press leaves its list for the
    // check below the loop.
    spoken();
    pressBlock(asked());
    // One answer gives 1/14, about 0.071, thirteen give 13/14, and the fourteenth fills the bar.
    EXPECT_NEAR(progress(), answers + 1 < 14 ? (answers + 1) / 14.0 : 1.0, 1e-12);
  }
  ASSERT_TRUE(endPanelShown());
  EXPECT_EQ(spoken(), std::vector<std::string>{Congratulations});
  EXPECT_EQ(musicPlaying(), 0);
  clickAt(centreOf(*comp()[Ui::ReviewLessonSPR]));
  EXPECT_TRUE(endPanelHidden());
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(objects().size(), 50u) << "the same words built again";
  EXPECT_EQ(spoken(), (std::vector<std::string>{Drums, find(asked())}));
  for (int answers = 0; answers < 14 && !endPanelShown(); ++answers) answerRight();
  ASSERT_TRUE(endPanelShown());
  clickAt(centreOf(*comp()[Ui::nextLessonSPR]));
  EXPECT_EQ(navigations, std::vector<int>{5});
}

// The two lines of words are nearly as wide as the view: the full-screen
// view must still show every block whole, and the question with them.
TEST_F(Lesson4Test, TheFullScreenViewShowsEveryBlockWhole) {
  enter();
  clickAt(centreOf(*comp()[Ui::FullScreen]));
  ASSERT_TRUE(comp()[Ui::SmallScreen]->visible());
  EXPECT_TRUE(comp().textF->visible());
  const render::ViewFit& fit = lesson->renderer.lastFit();
  double nearest = 1e9;  // the smallest margin between a corner and the view's edge
  for (std::size_t i = 1; i < objects().size(); ++i) {
    const render::Object3D& block = *objects()[i];
    for (const glm::dvec3& corner : block.BoundingBox) {
      // The corners are in the block's own space: modelToWorld places them in the scene, and
      // drawnAt gives the window point.
      const Point at = drawnAt(*lesson, glm::dvec3(block.modelToWorld * glm::dvec4(corner, 1.0)));
      // Distances to the left, right, top and bottom edge. A corner outside the view makes one of
      // them negative, so the minimum catches it.
      nearest = std::min({nearest, at.x - fit.x, fit.x + fit.width - at.x, at.y - fit.y, fit.y + fit.height - at.y});
      EXPECT_TRUE(at.x >= fit.x && at.x <= fit.x + fit.width && at.y >= fit.y && at.y <= fit.y + fit.height)
          << block.Name << " (block " << block.Index << ") is cut off at (" << at.x << ", " << at.y << ")";
    }
  }
  EXPECT_GT(nearest, 0);
  // The view still brings the words nearer than the normal one.
  const double wide = drawnAt(*lesson, glm::dvec3(1, 0, -28)).x - drawnAt(*lesson, glm::dvec3(0, 0, -28)).x;
  // Both widths measure the same step, one unit of x at depth -28, so the larger one in pixels
  // belongs to the nearer view.
  clickAt(centreOf(*comp()[Ui::SmallScreen]));
  const double normal = drawnAt(*lesson, glm::dvec3(1, 0, -28)).x - drawnAt(*lesson, glm::dvec3(0, 0, -28)).x;
  EXPECT_GT(wide, normal);
}

TEST_F(Lesson4Test, TheScriptStyleReachesLettersAndMarksAlikeAndStaysOnANewQuiz) {
  enter();
  clickAt(centreOf(*comp()[Ui::Ktav_Btn]));
  // The script picture of a block is stored under its name with a 2 added, for letters and marks
  // alike.
  for (std::size_t i = 1; i < objects().size(); ++i)
    EXPECT_EQ(objects()[i]->texture, lesson->blocks.texture(objects()[i]->Name + "2")) << objects()[i]->Name;
  lesson->start_Q();
  for (std::size_t i = 1; i < objects().size(); ++i)
    EXPECT_EQ(objects()[i]->texture, lesson->blocks.texture(objects()[i]->Name + "2")) << "after a new quiz";
}

TEST_F(Lesson4Test, TheStyleChosenInAnotherLessonShowsFromTheStart) {
  // Set before enter(), so the first board already has to follow it; no style button is pressed
  // here.
  globals.scriptLetters = true;  // the learner chose the script letters elsewhere
  enter();
  for (std::size_t i = 1; i < objects().size(); ++i)
    EXPECT_EQ(objects()[i]->texture, lesson->blocks.texture(objects()[i]->Name + "2")) << objects()[i]->Name;
}

TEST_F(Lesson4Test, AResizeRefitsTheViewAndTheToolbar) {
  enter();
  // A copy, so the refit cannot change the old values it is compared with.
  const render::ViewFit before = lesson->renderer.lastFit();
  windowSize(640, 600);
  const render::ViewFit& fit = lesson->renderer.lastFit();
  EXPECT_NE(fit.width, before.width);
  const Rect home = comp()[Ui::HomeMenu_Btn]->boundsIn(nullptr);
  EXPECT_LE(home.x + home.width, 640);
  EXPECT_GE(home.y, fit.y) << "the toolbar moved with the view";
  spoken();
  pressBlock(asked());
  EXPECT_EQ(lesson->QuestionCounter, 1) << "a press lands on the block drawn under it";
}

TEST_F(Lesson4Test, WithoutQuestionsTheWordsStandAndAPressOnlyClicks) {
  // Replaces the lesson from SetUp before it was ever entered.
  lesson = StandaloneLesson::create<MarksInWordsLesson>(globals, std::vector<std::string>{});
  enter();
  EXPECT_EQ(objects().size(), 50u);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("lesson 4") != l.npos; }));
  EXPECT_EQ(text(), "");
  const int clicks = started(Click);
  pressBlock("Kamaz");
  EXPECT_EQ(started(Click), clicks + 1);
  EXPECT_TRUE(spoken().empty());
  // No questions must not count as all questions answered.
  EXPECT_FALSE(endPanelShown());
}

}  // namespace
}  // namespace lumeno::testing
