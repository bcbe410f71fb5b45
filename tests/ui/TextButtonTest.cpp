// The buttons the kit draws at run time and the question asked before a
// reset: the kit's feedback and a click on a text button; the question's
// answers, and that no press on it reaches what lies below.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/Stage.h"
#include "platform/testing/TestPlatform.h"
#include "ui/ConfirmBox.h"
#include "ui/PngSizeDecoder.h"
#include "ui/TextButton.h"

namespace lumeno::testing {
namespace {

using platform::PointerAction;

class TextButtonTest : public ::testing::Test {
 protected:
  platform::testing::TestPlatform p;
  Stage stage{p.window, p.renderer2D};
  std::shared_ptr<Container> layer = std::make_shared<Container>();

  void SetUp() override {
    p.sound.files["sounds/click.mp3"] = 0.1;
    p.sound.files["sounds/clickerx.mp3"] = 0.1;
    stage.addChild(layer);
  }
  void pointer(PointerAction action, Point at) { stage.onPointer(platform::PointerEvent{action, at.x, at.y}); }
  void clickAt(Point at) {
    pointer(PointerAction::Move, at);
    pointer(PointerAction::Down, at);
    pointer(PointerAction::Up, at);
  }
};

TEST_F(TextButtonTest, ItHasTheKitsFeedbackAndAClickCallsItsAction) {
  auto button = std::make_shared<TextButton>(p.services, "Reset", 120, 40, 0xEF5B5B);
  layer->addChild(button);
  button->setPosition(100, 100);
  int clicks = 0;
  button->onClick = [&] { ++clicks; };
  pointer(PointerAction::Move, {160, 120});
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.03);
  pointer(PointerAction::Down, {160, 120});
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.03 * 0.95);
  pointer(PointerAction::Up, {160, 120});
  EXPECT_DOUBLE_EQ(button->scaleX(), 1);
  EXPECT_EQ(clicks, 1);
  p.scheduler.runUntilIdle();
  EXPECT_EQ(p.sound.playedPaths(), (std::vector<std::string>{"sounds/click.mp3", "sounds/clickerx.mp3"}));
  pointer(PointerAction::Move, {400, 400});
  EXPECT_DOUBLE_EQ(button->scaleX(), 1);
  // A press on its label is a press on the button: the label takes no pointer.
  clickAt({160, 118});
  EXPECT_EQ(clicks, 2);
}

TEST_F(TextButtonTest, ALongLabelShrinksToFitTheBar) {
  TextButton shortOne(p.services, "OK", 120, 40, 0);
  TextButton longOne(p.services, "A rather long name for a learner", 120, 40, 0);
  EXPECT_GT(shortOne.textSize(), longOne.textSize());
  EXPECT_GE(longOne.textSize(), 10);
  longOne.setLabel("OK");
  EXPECT_EQ(longOne.textSize(), shortOne.textSize());
  EXPECT_EQ(longOne.label(), "OK");
}

TEST_F(TextButtonTest, TheQuestionRunsItsActionOnlyOnYesAndKeepsEveryPressToItself) {
  // Something below that would react to a press.
  auto below = std::make_shared<Shape>();
  below->fillRect(0, 0, 800, 480, 0x000000);
  int pressedBelow = 0;
  below->addListener(EventType::Press, [&](Event&) { ++pressedBelow; });
  layer->addChild(below);
  auto box = std::make_shared<ConfirmBox>(p.services);
  layer->addChild(box);
  EXPECT_FALSE(box->isOpen());
  clickAt({20, 20});
  EXPECT_EQ(pressedBelow, 1) << "a closed box takes nothing";

  int done = 0;
  const auto centre = [](const DisplayObject& o) {
    const Rect r = o.boundsIn(nullptr);
    return Point{r.x + r.width / 2, r.y + r.height / 2};
  };
  box->ask("Forget everything?", "Reset", "Keep it", [&] { ++done; });
  ASSERT_TRUE(box->isOpen());
  EXPECT_EQ(box->question(), "Forget everything?");
  EXPECT_EQ(box->yesButton().label(), "Reset");
  EXPECT_EQ(box->noButton().label(), "Keep it");
  clickAt(centre(box->noButton()));
  EXPECT_FALSE(box->isOpen());
  box->ask("Forget everything?", "Reset", "Keep it", [&] { ++done; });
  clickAt({400, 240});  // on the panel, beside the buttons: it stays
  EXPECT_TRUE(box->isOpen());
  clickAt({20, 20});  // beside the panel: keep
  EXPECT_FALSE(box->isOpen());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(pressedBelow, 1) << "no press reached below while it was open";
  box->ask("Forget everything?", "Reset", "Keep it", [&] { ++done; });
  clickAt(centre(box->yesButton()));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(box->isOpen());
}

}  // namespace
}  // namespace lumeno::testing
