// The ready-made controls of the sign-up form: radio buttons, the check box
// and the scrolling list, driven through the stage as the learner would.
#include <gtest/gtest.h>

#include "display/controls/CheckBox.h"
#include "display/controls/RadioButton.h"
#include "display/controls/ScrollList.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

class ControlsTest : public StageFixture {};

TEST_F(ControlsTest, RadioButtonsOfOneGroupChooseOneAtATime) {
  auto group = std::make_shared<RadioButtonGroup>();
  auto male = std::make_shared<RadioButton>(text, group, "Male");
  auto female = std::make_shared<RadioButton>(text, group, "Female");
  // As in the form: at scale 2 at (190, 343) and (270, 343).
  male->setPosition(190, 343);
  male->setScale(2);
  female->setPosition(270, 343);
  female->setScale(2);
  stage.addChild(male);
  stage.addChild(female);
  int changes = 0;
  female->addListener(EventType::Change, [&](Event&) { ++changes; });
  bool stageSawClick = false;
  stage.addListener(EventType::Click, [&](Event&) { stageSawClick = true; });

  EXPECT_EQ(group->chosen(), nullptr);
  clickAt(190 + 2 * 8, 343 + 2 * 8);  // the dot of "Male"
  EXPECT_TRUE(male->chosen());
  EXPECT_EQ(group->chosen(), male.get());
  EXPECT_TRUE(stageSawClick) << "the click goes on to the window";

  // The label is part of the button: x 270 + 2 * 24 lies on "Female".
  clickAt(270 + 2 * 24, 343 + 2 * 8);
  EXPECT_TRUE(female->chosen());
  EXPECT_FALSE(male->chosen());
  EXPECT_EQ(changes, 1);
  clickAt(270 + 2 * 24, 343 + 2 * 8);  // choosing it again changes nothing
  EXPECT_EQ(changes, 1);

  group->unchooseAll();
  EXPECT_EQ(group->chosen(), nullptr);
  EXPECT_FALSE(female->chosen());
  male->setChosen(true);
  EXPECT_EQ(group->chosen(), male.get());
  EXPECT_EQ(male->label(), "Male");
}

TEST_F(ControlsTest, ACheckBoxTicksAndClearsOnClicks) {
  auto box = std::make_shared<CheckBox>(text, "Join Our Newsletter", true);
  box->setPosition(190, 382);
  box->setScale(2);
  stage.addChild(box);
  int changes = 0;
  box->addListener(EventType::Change, [&](Event&) { ++changes; });
  EXPECT_TRUE(box->ticked());
  clickAt(190 + 16, 382 + 16);
  EXPECT_FALSE(box->ticked());
  clickAt(190 + 16, 382 + 16);
  EXPECT_TRUE(box->ticked());
  EXPECT_EQ(changes, 2);
  box->setTicked(false);
  EXPECT_FALSE(box->ticked());
  EXPECT_EQ(changes, 2) << "code sends no Change";
  EXPECT_EQ(box->label(), "Join Our Newsletter");
}

class ScrollListTest : public StageFixture {
 protected:
  void SetUp() override {
    // 80 high: three whole rows of 20 inside the 1-pixel frame.
    list = std::make_shared<ScrollList>(text, 160, 80);
    list->setPosition(100, 100);
    for (const char* name : {"Afghanistan", "Albania", "Algeria", "American Samoa", "Andorra", "Angola",
                             "Anguilla", "Antarctica", "Georgia", "Germany"})
      list->addItem(name);
    stage.addChild(list);
  }
  // The window point of row `row`'s label.
  Point rowPoint(int row) const { return Point{130, 111.0 + row * 20}; }
  std::shared_ptr<ScrollList> list;
};

TEST_F(ScrollListTest, AClickSelectsAnItemAndReportsItBeforeTheWindowSeesTheClick) {
  ASSERT_EQ(list->rowCount(), 3);
  std::vector<std::string> log;
  list->addListener(EventType::Change, [&](Event&) { log.push_back("change " + list->selectedLabel()); });
  stage.addListener(EventType::Click, [&](Event& e) {
    log.push_back("window click, selected " + list->selectedLabel() + ", item " +
                  std::to_string(list->itemIndexOf(e.target)));
  });
  const Point p = rowPoint(1);
  clickAt(p.x, p.y);
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"change Albania", "window click, selected Albania, item 1"}));
}

TEST_F(ScrollListTest, ScrollingToAnItemAndClearingTheSelection) {
  struct Case {
    int scrollTo;
    int first;
  };
  // The view stays full: the last first row is 10 - 3 = 7.
  for (const Case c : {Case{5, 5}, Case{9, 7}, Case{0, 0}, Case{-1, 0}, Case{10, 0}}) {
    list->scrollToIndex(c.scrollTo);
    EXPECT_EQ(list->firstVisibleIndex(), c.first) << "scroll to " << c.scrollTo;
  }
  list->scrollToIndex(8);
  const Point p = rowPoint(0);
  clickAt(p.x, p.y);
  EXPECT_EQ(list->selectedLabel(), "Antarctica");  // row 0 shows item 7
  list->clearSelection();
  EXPECT_EQ(list->selectedIndex(), -1);
  EXPECT_EQ(list->selectedLabel(), "");
  list->setSelectedIndex(8);  // as the type-ahead does
  EXPECT_EQ(list->selectedLabel(), "Georgia");
}

TEST_F(ScrollListTest, TheScrollBarScrollsByRowsPagesAndDragging) {
  ASSERT_TRUE(list->hasScrollBar());
  // The bar is 14 wide at the right inside the frame: arrows at its ends.
  const double barX = 100 + 160 - 1 - 14 + 7;
  const double topArrowY = 100 + 1 + 7, bottomArrowY = 100 + 80 - 1 - 7;
  clickAt(barX, bottomArrowY);
  EXPECT_EQ(list->firstVisibleIndex(), 1);
  clickAt(barX, bottomArrowY);
  clickAt(barX, topArrowY);
  EXPECT_EQ(list->firstVisibleIndex(), 1);
  clickAt(barX, topArrowY);
  clickAt(barX, topArrowY);
  EXPECT_EQ(list->firstVisibleIndex(), 0) << "not past the top";
  // The track below the thumb pages down by a view of rows.
  clickAt(barX, bottomArrowY - 10);
  EXPECT_EQ(list->firstVisibleIndex(), 3);
  // Dragging the thumb to the bottom of the track, past the list's edge and
  // even outside the window, shows the last rows; the release ends the drag.
  list->scrollToIndex(0);
  press(barX, 100 + 1 + 14 + 3);
  move(barX, 100 + 300);
  EXPECT_EQ(list->firstVisibleIndex(), 7);
  release(barX, 5000);
  move(barX, 100 + 20);
  EXPECT_EQ(list->firstVisibleIndex(), 7);
  // Clicks on the bar select nothing.
  EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(ScrollListTest, AShortListHasNoScrollBarAndEmptyRowsSelectNothing) {
  list->setItems({"One"});
  EXPECT_FALSE(list->hasScrollBar());
  const Point p = rowPoint(2);
  clickAt(p.x, p.y);
  EXPECT_EQ(list->selectedIndex(), -1);
  clickAt(rowPoint(0).x, rowPoint(0).y);
  EXPECT_EQ(list->selectedLabel(), "One");
}

}  // namespace
}  // namespace lumeno::testing
