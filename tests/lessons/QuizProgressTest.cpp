// What the find quizzes of lessons 1, 3 and 4 tell the learner's record, from
// scripted runs: each visit, each whole quiz with the time of each answer
// from the end of its spoken question, the wrong answers, and the finish.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/LettersLesson.h"
#include "lessons/MarksInWordsLesson.h"
#include "support/RecordingLearner.h"
#include "lessons/VowelMarksLesson.h"

namespace lumeno::testing {
namespace {

class QuizProgressTest : public FindQuizFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    const int n = GetParam();
    if (n == 1) lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters);
    if (n == 3) lesson = StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList);
    if (n == 4) lesson = StandaloneLesson::create<MarksInWordsLesson>(globals, content.NikudList);
  }
  void TearDown() override {
    if (lesson && lesson->parent()) stage.removeChild(lesson.get());
    FindQuizFixture::TearDown();
  }
  // Lessons 1 and 3 start their quiz from the quiz button, lesson 4 at entry.
  void startQuiz() {
    if (GetParam() != 4) clickAt(centreOf(*comp()[Ui::start_quiz_Btn]));
    settle();
  }
  void wait(double seconds) { p.system.steadyNow += seconds; }

  RecordingLearner learner{globals, p};
};

TEST_P(QuizProgressTest, AWholeQuizIsKeptWithTheTimeOfEachAnswer) {
  p.system.dateTimeNow = "2027-01-04T09:30";
  enter();
  EXPECT_EQ(learner.lesson(GetParam()).opened, 1);
  EXPECT_EQ(learner.lesson(GetParam()).lastOpened, "2027-01-04T09:30");
  startQuiz();
  const int questions = int(lesson->QuestionsList.size());
  std::vector<double> expected;
  double total = 0;
  for (int q = 0; q < questions; ++q) {
    // The question is spoken to its end, then the learner takes a while.
    spoken();
    const double thinking = 0.5 + 0.25 * (q % 4);
    wait(thinking);
    total += thinking;
    if (q == 1) {
      pressBlock(blockNotNamed(asked()));  // wrong: asked again, and the time runs on
      spoken();
      wait(2);
      total += 2;
      expected.push_back(thinking + 2);
    } else {
      expected.push_back(thinking);
    }
    ASSERT_TRUE(learner.lesson(GetParam()).quizzes.empty()) << "kept only when finished";
    pressBlock(asked());
  }
  ASSERT_TRUE(endPanelShown());
  const auto& kept = learner.lesson(GetParam());
  ASSERT_EQ(kept.quizzes.size(), 1u);
  const auto& run = kept.quizzes[0];
  EXPECT_EQ(run.answerSeconds, expected);
  EXPECT_EQ(run.wrongAnswers, 1);
  EXPECT_DOUBLE_EQ(run.seconds, total);
  EXPECT_TRUE(kept.finished);
  EXPECT_EQ(kept.finishes, 1);
  // The quiz stays on after its end; pressing on keeps nothing more.
  pressBlock(blockNamed(lesson->QuestionsList.back()));
  pressBlock(blockNotNamed(lesson->QuestionsList.back()));
  EXPECT_EQ(learner.lesson(GetParam()).quizzes.size(), 1u);
  EXPECT_EQ(learner.lesson(GetParam()).finishes, 1);
}

TEST_P(QuizProgressTest, AnAnswerGivenWhileTheQuestionIsStillSpokenTookNoTime) {
  enter();
  startQuiz();
  wait(3);  // the question has not ended
  pressBlock(asked());
  spoken();
  wait(1);
  pressBlock(asked());
  // A quiz left before its end is not kept; the next visit's quiz is new.
  leave();
  enter();
  startQuiz();
  for (int q = 0, n = int(lesson->QuestionsList.size()); q < n; ++q) {
    spoken();
    pressBlock(asked());
  }
  const auto& runs = learner.lesson(GetParam()).quizzes;
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].answerSeconds, std::vector<double>(lesson->QuestionsList.size(), 0.0));
  EXPECT_EQ(learner.lesson(GetParam()).opened, 2);
}

INSTANTIATE_TEST_SUITE_P(Lessons, QuizProgressTest, ::testing::Values(1, 3, 4),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param); });

}  // namespace
}  // namespace lumeno::testing
