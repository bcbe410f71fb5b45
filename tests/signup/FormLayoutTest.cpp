// The form once it is up: its parts, the fitting to the window, the close
// control and the presses it keeps from the scene below.
#include <gtest/gtest.h>

#include "display/TextField.h"
#include "signup/Countries.h"
#include "signup/SignupRig.h"

namespace lumeno::testing {
namespace {

// Checks the form's geometry and its hold on input, from the hidden state through showing,
// resizing and closing. The form is built when the rig adds it but stays hidden until
// fiveMinutes(), so most tests call that first and then read the parts. The fitting tests compare
// TheForm and the close control with sizes worked out from the 600 x 520 content, while the
// backdrop is expected to keep its first place. The last tests follow focus, listeners and presses
// to see what the form holds back while shown and gives up once hidden.
TEST(SignupForm, ShowingPutsBackdropFormAndCloseControlOnTopOfEachOtherAboveTheScene) {
  SignupRig rig;
  EXPECT_TRUE(rig.form->isBuilt()) << "built when first added";
  EXPECT_FALSE(rig.form->visible());
  rig.fiveMinutes();
  const auto& p = rig.parts();
  ASSERT_EQ(rig.form->numChildren(), 3);
  EXPECT_EQ(rig.form->childAt(0), p.rectangle);
  EXPECT_EQ(rig.form->childAt(1), p.TheForm);
  EXPECT_EQ(rig.form->childAt(2), p.circle);
  EXPECT_EQ(rig.root->childAt(1), rig.form) << "still the root's top child";

  // The backdrop: 5000 x 5000 in #DFDFDF, centred on the 800 x 480 window.
  EXPECT_DOUBLE_EQ(p.rectangle->x(), 400 - 2500);
  // Down the window the backdrop runs from -2260 to 2740, and across it from -2100 to 2900, so it
  // reaches well past every edge of 800 x 480.
  EXPECT_DOUBLE_EQ(p.rectangle->y(), 240 - 2500);
  EXPECT_DOUBLE_EQ(p.rectangle->width(), 5000);
  EXPECT_DOUBLE_EQ(p.rectangle->height(), 5000);
  // A click anywhere on the window lands on the form, not on the scene.
  EXPECT_NE(rig.stage.hitTest({5, 5}), rig.scene.get());
  EXPECT_NE(rig.stage.hitTest({795, 475}), rig.scene.get());

  // The close control: a 60-pixel disc resized to 40 x 40.
  EXPECT_NEAR(p.circle->scaleX(), 40.0 / 60.0, 1e-9);
  EXPECT_NEAR(p.circle->scaleY(), 40.0 / 60.0, 1e-9);
}

TEST(SignupForm, TheIntroductionNamesTheProductAndTheFieldsStartEmpty) {
  SignupRig rig;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  EXPECT_EQ(p.intro->text(),
            "We thank you for selecting Lumeno Hebrew App.\n"
            "To continue using the App please register now, Thank You.\n"
            "Privacy Policy: Your Information is not shared with\n"
            "any entity outside of Orvel, Inc.");
  EXPECT_EQ(p.intro->format().align, TextAlign::Center);
  EXPECT_EQ(p.intro->format().leading, 5);
  EXPECT_EQ(p.intro->format().color, 0x003399u);
  EXPECT_EQ(p.status_txt->format().color, 0xFF0000u);
  EXPECT_EQ(p.status_txt->format().size, 25);
  EXPECT_EQ(p.nameField->format().size, 20);
  EXPECT_EQ(p.nameField->background(), std::optional<std::uint32_t>(0xFFFFFF));
  for (auto* field : {p.nameField.get(), p.emailField.get(), p.messageField.get(), p.countryField.get()})
    EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(p.nameField->multiline());
  EXPECT_TRUE(p.messageField->multiline());
  EXPECT_FALSE(p.maleButton->chosen());
  EXPECT_FALSE(p.femaleButton->chosen());
  EXPECT_TRUE(p.newsletterBox->ticked()) << "the newsletter box starts ticked";
  EXPECT_EQ(p.maleButton->label(), "Male");
  EXPECT_EQ(p.femaleButton->label(), "Female");
  EXPECT_EQ(p.newsletterBox->label(), "Join Our Newsletter");
  EXPECT_FALSE(rig.listOpen()) << "the list is closed at first";
  EXPECT_EQ(p.dropDownList->length(), static_cast<int>(CountryCount));
  EXPECT_EQ(p.dropDownList->name(), "dontClose");
  EXPECT_EQ(p.countryListHolder->name(), "dontClose");
}

TEST(SignupForm, TheCountryListHoldsTheNamesInListOrder) {
  ASSERT_EQ(TheCountries.size(), 239u);
  EXPECT_EQ(TheCountries.front(), "Afghanistan");
  EXPECT_EQ(TheCountries.back(), "Zimbabwe");
  // The type-ahead cases in FormClicksTest.cpp use the indexes 80, 222, 49 and 52 as well, so
  // adding or removing a name before them shifts the numbers in both files.
  EXPECT_EQ(TheCountries[80], "Georgia");
  EXPECT_EQ(TheCountries[81], "Germany");
  EXPECT_EQ(TheCountries[222], "United Arab Emirates");
  EXPECT_EQ(TheCountries[49], "Congo, the Democratic Republic of the");
  EXPECT_EQ(TheCountries[52], "Cote d'Ivoire");
  EXPECT_EQ(TheCountries[74], "France Metropolitan");
  EXPECT_EQ(TheCountries[198], "St. Helena");
}

// The form's content spans the layout: 600 wide (the introduction, x 0 to
// 600) and 520 high (the introduction's top at 10 to the status line's bottom
// at 410 + 120), so its aspect is 600 : 520.
struct FitCase {
  int windowWidth, windowHeight;
  double x, y, width, height;  // the form on the window
  // A tenth of the fitted width and a third of the fitted height: 554 / 10 = 55.4 and 480 / 3 =
  // 160. The form's own x and y are not added, which is why the first two cases share one place
  // although their forms start at 123 and 523.
  double closeX, closeY;
};

TEST(SignupForm, TheFormKeepsItsAspectAndFillsTheWindowsHeightOrWidth) {
  const FitCase cases[] = {
      // Wider than the form: full height, width 480 * 600 / 520 = 553.8 -> 554.
      {800, 480, 123, 0, 554, 480, 55.4, 160},
      {1600, 480, 523, 0, 554, 480, 55.4, 160},
      // Taller: full width, height 480 * 520 / 600 = 416, centred.
      {480, 1000, 0, 292, 480, 416, 48, 416.0 / 3},
      // Height 1000 * 520 / 600 = 866.7 -> 867; (1000 - 867) / 2 = 66.5 -> 67.
      {1000, 1000, 0, 67, 1000, 867, 100, 867.0 / 3},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
    SignupRig rig({.width = c.windowWidth, .height = c.windowHeight});
    // Read before the form is shown and fitted: these are form pixels, the same for every window
    // size.
    EXPECT_DOUBLE_EQ(rig.form->formContentWidth(), 600);
    EXPECT_DOUBLE_EQ(rig.form->formContentHeight(), 520);
    rig.fiveMinutes();
    const auto& form = *rig.parts().TheForm;
    EXPECT_DOUBLE_EQ(form.x(), c.x);
    EXPECT_DOUBLE_EQ(form.y(), c.y);
    EXPECT_NEAR(form.width(), c.width, 1e-9);
    EXPECT_NEAR(form.height(), c.height, 1e-9);
    // The fitted size is rounded to whole pixels, so the two scales differ a little: at 1000 x
    // 1000 they are 1000 / 600 = 1.66667 and 867 / 520 = 1.66731. A tolerance much below 1e-3
    // would fail on that rounding.
    EXPECT_NEAR(form.scaleX(), form.scaleY(), 1e-3) << "not distorted";
    EXPECT_NEAR(rig.parts().circle->x(), c.closeX, 1e-9);
    EXPECT_NEAR(rig.parts().circle->y(), c.closeY, 1e-9);
  }
}

TEST(SignupForm, EveryResizeFitsTheFormAgainButTheBackdropStaysWhereItWasCentred) {
  SignupRig rig;
  rig.fiveMinutes();
  rig.resize(480, 1000);
  const auto& form = *rig.parts().TheForm;
  EXPECT_DOUBLE_EQ(form.y(), 292);
  EXPECT_NEAR(form.width(), 480, 1e-9);
  rig.resize(1600, 480);
  EXPECT_DOUBLE_EQ(form.x(), 523);
  EXPECT_NEAR(form.height(), 480, 1e-9);
  // Still 400 - 2500, from the 800 wide window the form was shown in; centring again for 1600
  // would give 800 - 2500 = -1700.
  EXPECT_DOUBLE_EQ(rig.parts().rectangle->x(), -2100);
  EXPECT_DOUBLE_EQ(rig.parts().rectangle->y(), -2260);
}

TEST(SignupForm, AResizeWhileTheListIsOpenFitsAsWithTheListClosed) {
  SignupRig rig({.system = "PC"});
  rig.fiveMinutes();
  rig.click(*rig.parts().countryField);
  ASSERT_TRUE(rig.listOpen());
  rig.resize(1600, 480);
  const auto& form = *rig.parts().TheForm;
  // The open list is a child inside TheForm, yet the divisors must stay the closed form's 600 and
  // 520. Counting the list into the content would change the scale whenever a resize came while it
  // was open.
  EXPECT_DOUBLE_EQ(form.scaleX(), 554.0 / 600);
  EXPECT_DOUBLE_EQ(form.scaleY(), 480.0 / 520);
}

TEST(SignupForm, TheCloseControlHidesTheFormAndTheWindowStopsListening) {
  SignupRig rig;
  rig.fiveMinutes();
  // Typing gives the field the focus, so that closing has a focus and a text input to end.
  rig.type(*rig.parts().nameField, "Dana");
  EXPECT_NE(rig.stage.focus(), nullptr);
  rig.click(*rig.parts().circle);
  EXPECT_FALSE(rig.form->visible());
  EXPECT_FALSE(rig.stage.hasListener(EventType::Click));
  EXPECT_EQ(rig.stage.focus(), nullptr) << "typing does not go on into the hidden form";
  EXPECT_FALSE(rig.platform.window.textInput);
  EXPECT_EQ(rig.stage.hitTest({5, 5}), rig.scene.get()) << "the scene is reachable again";
  EXPECT_EQ(rig.parts().nameField->text(), "Dana") << "closing keeps what was typed";
}

TEST(SignupForm, PressesOnTheShownFormDoNotReachTheSceneBelow) {
  SignupRig rig;
  int scenePresses = 0;
  // The listener is on the stage, so it counts the presses the form lets through. The count is not
  // reset: it must still be 1 after three more clicks on the shown form.
  rig.stage.addListener(EventType::Press, [&](Event&) { ++scenePresses; });
  rig.clickAt(5, 5);
  EXPECT_EQ(scenePresses, 1) << "hidden, the form lets everything through";
  rig.fiveMinutes();
  rig.clickAt(5, 5);
  rig.click(*rig.parts().nameField);
  // The name field was clicked but nothing was typed, so the check for a name answers, which
  // proves that the click arrived although its press was held back.
  rig.click(*rig.parts().submit);
  EXPECT_EQ(scenePresses, 1);
  EXPECT_EQ(rig.parts().status_txt->text(), "Please enter your name") << "the form's own clicks still work";
}

}  // namespace
}  // namespace lumeno::testing
