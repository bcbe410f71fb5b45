// Clicks on the shown form: the country list opening and closing, the lifts
// on "AND", and the type-ahead over the country list.
#include <gtest/gtest.h>

#include "signup/SignupRig.h"

namespace lumeno::testing {
namespace {

// Drives the form with simulated clicks and typing, then reads back how far the whole form has
// moved, whether the country list is open, and which name the list has selected and scrolled to.
// Each test builds its own SignupRig and calls fiveMinutes() before it touches the form. The order
// of the clicks matters: each one is judged against the list and the lift that the click before it
// left behind.
struct LiftCase {
  std::string system;
  // The form's y after a click on that field; negative is up.
  double liftForCountry, liftForMessage;
};

TEST(SignupClicks, TheCountryAndMessageFieldsLiftTheFormOnlyOnAnd) {
  const LiftCase cases[] = {{"AND", -180, -90}, {"PC", 0, 0}, {"IOS", 0, 0}};
  for (const LiftCase& c : cases) {
    SCOPED_TRACE(c.system);
    SignupRig rig({.system = c.system});
    rig.fiveMinutes();
    const auto& p = rig.parts();

    rig.click(*p.countryField);
    EXPECT_TRUE(rig.listOpen()) << "on every system";
    EXPECT_DOUBLE_EQ(rig.form->y(), c.liftForCountry);
    // The whole form moves: backdrop, form and close control together.
    EXPECT_DOUBLE_EQ(p.rectangle->y(), 240 - 2500);
    // The lift is put on the outer form alone, so the children keep their own y: at a lift of -180
    // the backdrop is still at -2260 and TheForm at 0.
    EXPECT_DOUBLE_EQ(p.TheForm->y(), 0);

    rig.click(*p.messageField);
    EXPECT_DOUBLE_EQ(rig.form->y(), c.liftForMessage);
    EXPECT_TRUE(rig.listOpen()) << "the message field leaves the list as it was";

    rig.click(*p.nameField);
    EXPECT_DOUBLE_EQ(rig.form->y(), 0);
    EXPECT_FALSE(rig.listOpen());

    // Lifts the form again on "AND", so that the backdrop click has something to undo.
    rig.click(*p.messageField);
    rig.clickAt(5, 5);  // the backdrop
    EXPECT_DOUBLE_EQ(rig.form->y(), 0);
  }
}

TEST(SignupClicks, ClicksInsideTheOpenListKeepItOpenAndAnItemClosesIt) {
  SignupRig rig;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.click(*p.countryField);
  ASSERT_TRUE(rig.listOpen());
  ASSERT_TRUE(p.dropDownList->hasScrollBar());

  // The scroll bar's lower arrow, at the bottom of the bar on the right.
  const double arrowX = p.dropDownList->boxWidth() - 1 - ScrollList::BarWidth / 2;
  const double arrowY = p.dropDownList->boxHeight() - 1 - ScrollList::BarWidth / 2;
  rig.clickLocal(*p.dropDownList, arrowX, arrowY);
  EXPECT_TRUE(rig.listOpen());
  EXPECT_EQ(p.dropDownList->firstVisibleIndex(), 1);
  EXPECT_DOUBLE_EQ(rig.form->y(), -180) << "still lifted";
  EXPECT_EQ(p.countryField->text(), "") << "scrolling chooses nothing";

  // Rows count from the topmost visible one: with the list scrolled by 1, row 2 is item 3.
  rig.clickListRow(2);  // the rows now show Albania, Algeria, American Samoa
  EXPECT_FALSE(rig.listOpen());
  EXPECT_DOUBLE_EQ(rig.form->y(), 0);
  EXPECT_EQ(p.countryField->text(), "American Samoa");
  EXPECT_EQ(p.dropDownList->selectedIndex(), 3);
}

TEST(SignupClicks, ChoosingFromTheListFillsTheFieldWithoutStartingTheTypeAhead) {
  SignupRig rig;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.click(*p.countryField);
  rig.clickListRow(1);
  EXPECT_EQ(p.countryField->text(), "Albania");
  EXPECT_EQ(p.dropDownList->selectedIndex(), 1);
  // The type-ahead would have scrolled the list to put the match on top.
  EXPECT_EQ(p.dropDownList->firstVisibleIndex(), 0);
  EXPECT_FALSE(rig.listOpen());
}

struct TypeAheadCase {
  std::string typed;
  int selected;  // -1: none
  std::string label;
};

TEST(SignupClicks, TypingIntoTheCountryFieldSelectsTheFirstNameThatStartsWithIt) {
  // The index is the place in TheCountries, counted from 0, and the lowest match wins: "uni" stops
  // at 222, and only the longer "united s" gets on to 224.
  const TypeAheadCase cases[] = {
      {"ge", 80, "Georgia"},            // before Germany
      {"GE", 80, "Georgia"},            // case does not matter
      {"uni", 222, "United Arab Emirates"},
      {"united s", 224, "United States"},
      {"a", 0, "Afghanistan"},
      {"congo,", 49, "Congo, the Democratic Republic of the"},
      {"cote d'", 52, "Cote d'Ivoire"},
      {"zz", -1, ""},
      {"Zimbabwe and more", -1, ""},    // longer than any name that matches
  };
  for (const TypeAheadCase& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    SignupRig rig;
    rig.fiveMinutes();
    const auto& p = rig.parts();
    rig.type(*p.countryField, c.typed);
    EXPECT_EQ(p.countryField->text(), c.typed) << "the field keeps what was typed";
    EXPECT_EQ(p.dropDownList->selectedIndex(), c.selected);
    EXPECT_EQ(p.dropDownList->selectedLabel(), c.label);
    if (c.selected >= 0) {
      // The list scrolls no further than its last full page, so a late match may not reach the
      // top: with 239 names the highest first index is 239 less the number of rows.
      const int lastFirst = p.dropDownList->length() - p.dropDownList->rowCount();
      EXPECT_EQ(p.dropDownList->firstVisibleIndex(), std::min(c.selected, lastFirst)) << "scrolled to it";
    }
  }
}

TEST(SignupClicks, EachKeystrokeSearchesAgainAndAnEmptyFieldSelectsTheFirstName) {
  SignupRig rig;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.type(*p.countryField, "u");
  EXPECT_EQ(p.dropDownList->selectedLabel(), "Uganda");
  rig.stage.onTextInput("n");
  EXPECT_EQ(p.dropDownList->selectedLabel(), "United Arab Emirates");
  rig.stage.onTextInput("q");
  EXPECT_EQ(p.dropDownList->selectedIndex(), -1) << "no match clears the selection";
  // Two Backspaces take "unq" back to "u", and the search runs anew on what is left.
  rig.key(lumeno::platform::Key::Backspace);
  rig.key(lumeno::platform::Key::Backspace);
  EXPECT_EQ(p.dropDownList->selectedLabel(), "Uganda");
  rig.key(lumeno::platform::Key::Backspace);
  EXPECT_EQ(p.countryField->text(), "");
  // An empty text is the start of every name, so index 0 matches.
  EXPECT_EQ(p.dropDownList->selectedLabel(), "Afghanistan");
  EXPECT_EQ(p.dropDownList->firstVisibleIndex(), 0);
}

TEST(SignupClicks, TheTypedMatchCanBeChosenFromTheOpenList) {
  SignupRig rig({.system = "PC"});
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.type(*p.countryField, "ge");
  ASSERT_TRUE(rig.listOpen());
  // Row 0 is Georgia only because the search scrolled index 80 to the top; in an unscrolled list
  // it would be Afghanistan.
  rig.clickListRow(0);
  EXPECT_EQ(p.countryField->text(), "Georgia");
  EXPECT_FALSE(rig.listOpen());
}

}  // namespace
}  // namespace lumeno::testing
