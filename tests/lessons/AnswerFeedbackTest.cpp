// How a block shows the verdict on an answer, in the lessons that ask for
// letters and marks (the psalms have theirs in their own test): a right and a
// wrong answer look different, in colour and in motion, so that a learner who
// cannot tell the colours apart still sees which it was; a wrong block then
// looks as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "lessons/FindQuizFixture.h"
#include "lessons/LettersLesson.h"
#include "lessons/MarksInWordsLesson.h"
#include "lessons/VowelMarksLesson.h"

namespace lumeno::testing {
namespace {

// Relative luminance of a colour (components 0 to 1, as given to the shader).
double luminance(const glm::dvec4& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(const glm::dvec4& a, const glm::dvec4& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
double apart(const glm::dvec4& a, const glm::dvec4& b) { return glm::length(glm::dvec3(a) - glm::dvec3(b)); }

// What a verdict did to its block over the frames after the press.
struct Seen {
  glm::dvec4 colour;      // right after the press
  double across = 0;      // the largest sideways move of the drawing
  double upDown = 0;      // the largest move up or down
  glm::dvec4 afterwards;  // once the frames are over
  glm::dvec3 offsetAfterwards{0};
};

struct LessonCase {
  const char* name;
  int number;
};

class AnswerFeedbackTest : public FindQuizFixture, public ::testing::WithParamInterface<LessonCase> {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    switch (GetParam().number) {
      case 1: lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters); break;
      case 3: lesson = StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList); break;
      default: lesson = StandaloneLesson::create<MarksInWordsLesson>(globals, content.NikudList); break;
    }
  }
  Seen pressAndWatch(render::Object3D* block) {
    pressBlock(block);
    Seen seen;
    seen.colour = drawnColour(*block);
    for (int frame = 0; frame < 90; ++frame) {
      frames(1);
      const glm::dvec3 off = drawnOffset(*block);
      seen.across = std::max(seen.across, std::abs(off.x));
      seen.upDown = std::max(seen.upDown, std::abs(off.y));
    }
    seen.afterwards = drawnColour(*block);
    seen.offsetAfterwards = drawnOffset(*block);
    return seen;
  }
};

TEST_P(AnswerFeedbackTest, RightAndWrongDifferInColourAndInMotionAndAWrongBlockLooksAsBeforeAfterwards) {
  enter();
  if (!lesson->Quiz_Mode) lesson->start_Q();
  spoken();
  render::Object3D* wrong = blockNotNamed(asked());
  render::Object3D* right = blockNamed(asked());
  ASSERT_TRUE(wrong && right);
  const glm::dvec4 usual = drawnColour(*wrong);
  const double size = wrong->size();

  const Seen no = pressAndWatch(wrong);
  spoken();
  const Seen yes = pressAndWatch(right);

  EXPECT_GT(apart(no.colour, usual), 0.3) << "a wrong block changes colour";
  EXPECT_GT(apart(yes.colour, usual), 0.3) << "a right block changes colour";
  EXPECT_GT(apart(yes.colour, no.colour), 0.3) << "and not to the same one";
  EXPECT_GE(contrast(yes.colour, no.colour), 3) << "told apart by brightness alone";
  EXPECT_GT(no.across, 0.05 * size) << "a wrong block shakes";
  EXPECT_LT(no.upDown, 1e-9);
  EXPECT_GT(yes.upDown, 0.2 * size) << "a right block hops";
  EXPECT_LT(yes.across, 1e-9);
  for (const Seen* seen : {&no, &yes}) {
    EXPECT_LT(apart(seen->afterwards, usual), 1e-9) << "the usual look again";
    EXPECT_LT(glm::length(seen->offsetAfterwards), 1e-9) << "drawn at its place again";
  }
}

INSTANTIATE_TEST_SUITE_P(Lessons, AnswerFeedbackTest,
                         ::testing::Values(LessonCase{"Letters", 1}, LessonCase{"VowelMarks", 3},
                                           LessonCase{"MarksInWords", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumeno::testing
