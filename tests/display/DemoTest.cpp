// The demonstration form driven through the stage: the paths the sign-up
// form will take through the tree (type-ahead, choosing from the list,
// validation, a consumed press) with every control in one layer that is
// stretched to the window.
#include <gtest/gtest.h>

#include "DisplayDemo.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

class DemoTest : public StageFixture {
 protected:
  void clickOn(const DisplayObject& o, double x, double y) {
    const Point p = o.localToGlobal(Point{x, y});
    move(p.x, p.y);
    clickAt(p.x, p.y);
  }
};

TEST_F(DemoTest, TypeAheadChoosingValidationAndAConsumedPress) {
  demo::DisplayDemo d(stage, text);
  // Typing selects the first country that starts with the text and scrolls to it.
  clickOn(*d.country, 5, 5);
  ASSERT_EQ(stage.focus(), d.country.get());
  stage.onTextInput("g");
  stage.onTextInput("e");
  EXPECT_EQ(d.countries->selectedLabel(), "Georgia");
  EXPECT_EQ(d.countries->firstVisibleIndex(), d.countries->selectedIndex());
  stage.onTextInput("r");
  EXPECT_EQ(d.countries->selectedLabel(), "Germany");

  // Choosing from the list puts the name into the field without typing.
  int typed = 0;
  d.country->addListener(EventType::Change, [&](Event&) { ++typed; });
  clickOn(*d.countries, 40, 1 + 20 * 2 + 10);  // the third row shown
  EXPECT_EQ(d.country->text(), d.countries->selectedLabel());
  EXPECT_EQ(typed, 0);

  // Submitting without a name.
  clickOn(*d.submit, 100, 15);
  EXPECT_EQ(d.status->text(), "Please enter your name");
  clickOn(*d.name, 5, 5);
  stage.onTextInput("Dana");
  clickOn(*d.submit, 100, 15);
  EXPECT_EQ(d.status->text(), "Thank you, Dana");

  // The close control consumes its press: the window does not see it.
  int windowPresses = 0;
  stage.addListener(EventType::Press, [&](Event&) { ++windowPresses; });
  clickOn(*d.close, 50, 50);
  EXPECT_EQ(d.closeClicks, 1);
  EXPECT_EQ(windowPresses, 0);
  clickOn(*d.submit, 100, 15);
  EXPECT_EQ(windowPresses, 1);
}

TEST_F(DemoTest, TheLayerStretchesWithTheWindow) {
  demo::DisplayDemo d(stage, text);
  EXPECT_DOUBLE_EQ(d.layer->width(), 800);
  EXPECT_DOUBLE_EQ(d.layer->height(), 480);
  window.widthValue = 1200;
  window.heightValue = 600;
  stage.onResize(1200, 600);
  EXPECT_NEAR(d.layer->width(), 1200, 1e-9);
  EXPECT_NEAR(d.layer->height(), 600, 1e-9);
  // Controls still work where they are drawn now.
  clickOn(*d.female, 6, 8);
  EXPECT_TRUE(d.female->chosen());
  stage.drawFrame();
  EXPECT_GT(renderer.calls.size(), 50u);
}

}  // namespace
}  // namespace lumeno::testing
