// The explore click and the find quiz as a table of states, walked on the
// letters lesson and on the vowel-marks lesson: each step is one thing the
// learner does, followed by what the lesson must then say, write and show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/LettersLesson.h"
#include "lessons/VowelMarksLesson.h"

namespace lumeno::testing {
namespace {

struct LessonCase {
  const char* name;
  int number;
};

class FindQuizTest : public FindQuizFixture, public ::testing::WithParamInterface<LessonCase> {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    if (GetParam().number == 1)
      lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters);
    else
      lesson = StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList);
  }
  int total() { return int(lesson->Alef_Bet_Letters.size()); }
};

// What a step does.
enum class Act {
  Explore,       // press the block named `item`
  PressEmpty,    // press where no block is drawn
  QuizButton,    // click the quiz button
  Right,         // press a block of the asked name
  Wrong,         // press a block of another name
  AllButLast,    // answer right until the last question is asked
  RestartQuiz,   // start_Q while a quiz runs (what the quiz button and review call)
  Review,        // click ReviewLessonSPR
};
// The progress fill after the step, as a share of the item count.
enum class Fill { Zero, OneItem, TwoItems, Counter, Full };
enum class Tune { Playing, StartedAgain, Silent };

struct Step {
  const char* what;
  Act act;
  const char* item = "";
  // The text; "{q}" stands for the name asked after the step.
  const char* text = "";
  // What the reader says; "find {q}" and "please {q}" stand for the question
  // recordings of the name asked after the step, "own2 {i}" and "own {i}" for
  // the item's own recordings.
  std::vector<const char*> says;
  Fill fill = Fill::Zero;
  bool click = false;  // the one-shot click sound plays
  bool endPanel = false;
  Tune music = Tune::Playing;
};

std::string filled(std::string pattern, const std::string& key, const std::string& value) {
  for (std::size_t at; (at = pattern.find(key)) != std::string::npos;) pattern.replace(at, key.size(), value);
  return pattern;
}

TEST_P(FindQuizTest, ExploreThenAQuizToItsEndAndAReview) {
  // The first item of each table and one with an underscore.
  const bool letters = GetParam().number == 1;
  const char* first = letters ? "Alef" : "Chataf_kamaz";
  const char* underscored = letters ? "Chaf_sofit" : "Chirik_Chaser";
  const char* shownName = letters ? "Letter Name:\nChaf sofit" : "Vowel mark:\nChirik chaser";
  const char* firstShown = letters ? "Letter Name:\nAlef" : "Vowel mark:\nChataf kamaz";
  const std::vector<Step> steps = {
      {"explore an item", Act::Explore, underscored, shownName, {"own2 {i}", "own {i}"}, Fill::OneItem},
      {"the same item again counts once", Act::Explore, underscored, shownName, {"own2 {i}", "own {i}"},
       Fill::OneItem},
      {"another item", Act::Explore, first, firstShown, {"own2 {i}", "own {i}"}, Fill::TwoItems},
      {"empty space empties the text", Act::PressEmpty, "", "", {}, Fill::TwoItems},
      {"the quiz starts", Act::QuizButton, "", "Find \"{q}\"", {"drums", "find {q}"}, Fill::Zero, false, false,
       Tune::StartedAgain},
      {"a right answer", Act::Right, "", "Find \"{q}\"", {"praise", "drums", "find {q}"}, Fill::Counter, true},
      {"a wrong answer asks again", Act::Wrong, "", "Find \"{q}\"\nplease...", {"drums", "please {q}"},
       Fill::Counter, true},
      {"empty space keeps the question written", Act::PressEmpty, "", "Find \"{q}\"\nplease...", {},
       Fill::Counter},
      {"a restart asks from the first question", Act::RestartQuiz, "", "Find \"{q}\"", {"drums", "find {q}"},
       Fill::Zero, false, false, Tune::StartedAgain},
      {"right answers up to the last question", Act::AllButLast, "", "Find \"{q}\"", {"praise", "drums", "find {q}"},
       Fill::Counter, true},
      {"the last right answer ends the lesson", Act::Right, "", "", {"congratulations"}, Fill::Full, true, true,
       Tune::Silent},
      {"the last name again repeats the ending", Act::Right, "", "", {"congratulations"}, Fill::Full, true, true,
       Tune::Silent},
      {"another name after the end asks for the last again", Act::Wrong, "", "Find \"{q}\"\nplease...",
       {"drums", "please {q}"}, Fill::Full, true, true, Tune::Silent},
      {"review starts a new quiz with the music the learner left on", Act::Review, "", "Find \"{q}\"",
       {"drums", "find {q}"}, Fill::Zero, false, false, Tune::StartedAgain},
  };
  enter();
  ASSERT_EQ(musicPlaying(), 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int clicksBefore = started(Click);
    const int musicBefore = started(Music);
    const int counterBefore = lesson->QuestionCounter;
    switch (step.act) {
      case Act::Explore:
        pressBlock(step.item);
        break;
      case Act::PressEmpty:
        clickAt(emptySpot());
        break;
      case Act::QuizButton:
        clickAt(centreOf(*comp()[Ui::start_quiz_Btn]));
        break;
      case Act::Right: {
        render::Object3D* block = blockNamed(asked());
        // After the end, the end panel may cover every block of the last
        // name; it is taken away so that the press reaches one (the
        // ending shows it again).
        if (block && !onBoard(faceCentre(*lesson, *block)))
          for (const auto& c : {comp()[Ui::gonextSPR], comp()[Ui::ReviewLessonSPR], comp()[Ui::nextLessonSPR]})
            c->setVisible(false);
        pressBlock(block);
        break;
      }
      case Act::Wrong:
        pressBlock(blockNotNamed(asked()));
        break;
      case Act::AllButLast:
        for (int answers = 0; answers < total() && lesson->QuestionCounter + 1 < total(); ++answers) {
          spoken();
          pressBlock(asked());
        }
        break;
      case Act::RestartQuiz:
        lesson->start_Q();
        break;
      case Act::Review:
        clickAt(centreOf(*comp()[Ui::ReviewLessonSPR]));
        break;
    }
    const std::vector<std::string> said = spoken();
    const std::string q = lesson->Quiz_Mode ? asked() : "";
    std::vector<std::string> expected;
    for (const char* s : step.says) {
      std::string e = s;
      if (e == "drums") e = Drums;
      else if (e == "praise") e = Praise;
      else if (e == "congratulations") e = Congratulations;
      else if (e == "find {q}") e = find(q);
      else if (e == "please {q}") e = please(q);
      else if (e == "own2 {i}") e = own2(step.item);
      else if (e == "own {i}") e = own(step.item);
      expected.push_back(e);
    }
    EXPECT_EQ(said, expected);
    EXPECT_EQ(text(), filled(step.text, "{q}", shown(q)));
    double fill = 0;
    switch (step.fill) {
      case Fill::Zero: fill = 0; break;
      case Fill::OneItem: fill = 1.0 / total(); break;
      case Fill::TwoItems: fill = 2.0 / total(); break;
      case Fill::Counter: fill = double(lesson->QuestionCounter) / total(); break;
      case Fill::Full: fill = 1; break;
    }
    EXPECT_NEAR(progress(), fill, 1e-12);
    // The buttons' own press feedback clicks too.
    if (step.act != Act::QuizButton && step.act != Act::Review) {
      EXPECT_EQ(started(Click) > clicksBefore, step.click);
    }
    EXPECT_EQ(endPanelShown(), step.endPanel);
    if (!step.endPanel) {
      EXPECT_TRUE(endPanelHidden());
    }
    switch (step.music) {
      case Tune::Playing:
        EXPECT_EQ(musicPlaying(), 1);
        EXPECT_EQ(started(Music), musicBefore);
        break;
      case Tune::StartedAgain:
        EXPECT_EQ(musicPlaying(), 1);
        EXPECT_EQ(started(Music), musicBefore + 1);
        EXPECT_EQ(channelOf(Music)->startSeconds, 0);
        break;
      case Tune::Silent:
        EXPECT_EQ(musicPlaying(), 0);
        break;
    }
    if (step.act == Act::Wrong || step.act == Act::PressEmpty) {
      EXPECT_EQ(lesson->QuestionCounter, counterBefore) << "the question stays";
    }
  }
}

TEST_P(FindQuizTest, EveryQuizAsksEachItemOnceAndShufflesTheBoardApartFromTheQuestions) {
  enter();
  EXPECT_EQ(lesson->QuestionsList, lesson->Alef_Bet_Letters) << "explore mode keeps the table order";
  std::vector<std::string> board;
  for (std::size_t i = 1; i < objects().size(); ++i) board.push_back(objects()[i]->Name);
  EXPECT_EQ(board, lesson->Alef_Bet_Letters) << "the explore board is in table order";
  std::vector<std::vector<std::string>> questionOrders, boardOrders;
  for (int quiz = 0; quiz < 3; ++quiz) {
    lesson->start_Q();
    auto questions = lesson->QuestionsList;
    std::vector<std::string> shown;
    for (std::size_t i = 1; i < objects().size(); ++i) shown.push_back(objects()[i]->Name);
    EXPECT_NE(shown, questions) << "the board is shuffled on its own";
    questionOrders.push_back(questions);
    boardOrders.push_back(shown);
    auto sorted = questions;
    std::sort(sorted.begin(), sorted.end());
    auto table = lesson->Alef_Bet_Letters;
    std::sort(table.begin(), table.end());
    EXPECT_EQ(sorted, table) << "each item once";
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, table) << "each item on the board once";
  }
  EXPECT_NE(questionOrders[0], questionOrders[1]);
  EXPECT_NE(boardOrders[1], boardOrders[2]);
}

TEST_P(FindQuizTest, AVisitAfterAQuizIsBackInExploreModeWithTheRunsCountKept) {
  enter();
  pressBlock(lesson->Alef_Bet_Letters[0]);
  pressBlock(lesson->Alef_Bet_Letters[1]);
  lesson->start_Q();
  pressBlock(asked());
  leave();
  enter();
  EXPECT_FALSE(lesson->Quiz_Mode);
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(lesson->QuestionsList, lesson->Alef_Bet_Letters);
  EXPECT_EQ(progress(), 0) << "the fill shows 0 until the next explore click";
  EXPECT_EQ(text(), "");
  EXPECT_EQ(objects()[1]->Name, lesson->Alef_Bet_Letters[0]) << "the board is in table order again";
  pressBlock(lesson->Alef_Bet_Letters[2]);
  EXPECT_NEAR(progress(), 3.0 / total(), 1e-12) << "the count of the whole run";
  for (const auto& item : lesson->Alef_Bet_Letters) pressBlock(item);
  EXPECT_NEAR(progress(), 1, 1e-12);
}

TEST_P(FindQuizTest, APressSelectsTheBlockUntilAnotherPressAndTheReleaseGivesItsFullSize) {
  enter();
  render::Object3D& a = *objects()[1];
  render::Object3D& b = *objects()[2];
  const double fullScale = a.modelToWorld[0][0];
  const Point at = faceCentre(*lesson, a);
  moveTo(at);
  press(at);
  EXPECT_TRUE(a.Selected);
  EXPECT_NEAR(a.modelToWorld[0][0], 0.9 * fullScale, 1e-12) << "pressed";
  release(at);
  EXPECT_NEAR(a.modelToWorld[0][0], fullScale, 1e-12);
  EXPECT_TRUE(a.Selected) << "the selection stays after the release";
  pressBlock(&b);
  EXPECT_FALSE(a.Selected);
  EXPECT_TRUE(b.Selected);
  clickAt(emptySpot());
  EXPECT_FALSE(b.Selected) << "empty space takes the selection off";
}

// The learner must always see what is asked: the toolbar, the panels and
// empty space leave the question written, and the full-screen view keeps it.
TEST_P(FindQuizTest, TheQuestionStaysWrittenWhateverElseIsPressedAndInTheFullScreenView) {
  enter();
  lesson->start_Q();
  spoken();
  const std::string q = question(asked());
  ASSERT_EQ(text(), q);
  struct Press {
    const char* what;
    std::function<void()> act;
  };
  auto on = [this](const UserInterface::Control& c) {
    return [this, c] {
      clickAt(centreOf(*c));
      frames(40);  // no double click with the next press
    };
  };
  auto music = [this] {
    const auto& button = comp()[Ui::snd1_Btn]->visible() ? comp()[Ui::snd1_Btn] : comp()[Ui::snd2_Btn];
    clickAt(centreOf(*button));
    frames(40);
  };
  for (const Press& press : {Press{"script letters", on(comp()[Ui::Ktav_Btn])}, Press{"block letters", on(comp()[Ui::Ashuri_Btn])},
                             Press{"music off", music}, Press{"music on", music}, Press{"help", on(comp()[Ui::Help_Btn])},
                             Press{"help closed", on(comp()[Ui::Help_Btn])}, Press{"credits", on(comp()[Ui::star1_Btn])},
                             Press{"empty space", [this] { clickAt(emptySpot()); }}}) {
    SCOPED_TRACE(press.what);
    press.act();
    EXPECT_EQ(text(), q);
    EXPECT_TRUE(comp().textF->visible());
  }
  clickAt(centreOf(*comp()[Ui::FullScreen]));
  EXPECT_TRUE(comp().textF->visible()) << "the full-screen view keeps the question";
  EXPECT_EQ(text(), q);
  answerRight();
  EXPECT_TRUE(comp().textF->visible());
  EXPECT_EQ(text(), question(asked())) << "the next question, in the full-screen view";
  clickAt(centreOf(*comp()[Ui::SmallScreen]));
  EXPECT_TRUE(comp().textF->visible());
  EXPECT_EQ(text(), question(asked()));
}

// A verdict and the next question's prompt play as one list; until the
// prompt starts, a press on the board is no answer to a question not yet
// asked (the second click of a double click).
TEST_P(FindQuizTest, ADoubleClickOnARightAnswerAnswersItOnce) {
  enter();
  lesson->start_Q();
  spoken();
  render::Object3D* right = blockNamed(asked());
  pressBlock(right);
  ASSERT_EQ(lesson->QuestionCounter, 1);
  const std::string next = asked();
  const int clicks = started(Click);
  pressBlock(right);
  pressBlock(blockNamed(next));
  clickAt(emptySpot());
  EXPECT_EQ(lesson->QuestionCounter, 1) << "nothing answered during the praise";
  EXPECT_EQ(started(Click), clicks) << "and nothing pressed";
  EXPECT_EQ(text(), question(next));
  EXPECT_EQ(spoken(), (std::vector<std::string>{Praise, Drums, find(next)})) << "the praise and the question go on";
  // Once the question is asked, a press answers it.
  pressBlock(blockNotNamed(next));
  EXPECT_EQ(text(), question(next) + "\nplease...");
}

INSTANTIATE_TEST_SUITE_P(Lessons, FindQuizTest,
                         ::testing::Values(LessonCase{"Letters", 1}, LessonCase{"VowelMarks", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumeno::testing
