// The sign-up form by keyboard: Tab's order through the fields and buttons,
// typing where the focus is, the country list by Up, Down and Enter, Enter
// to send, Escape, and the e-mail's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signup/SignupForm.h"
#include "signup/SignupRig.h"

namespace lumeno::testing {
namespace {

using platform::Key;

class FormKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { rig.fiveMinutes(); }
  void tap(Key k, bool shift = false) {
    platform::KeyEvent e;
    e.key = k;
    e.shift = shift;
    rig.stage.onKey(e);
    e.down = false;
    rig.stage.onKey(e);
  }
  std::string focus() const {
    const DisplayObject* f = rig.stage.keyFocus();
    return f ? f->name() : "-";
  }
  std::vector<std::string> tabs(int n, bool backwards = false) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      tap(Key::Tab, backwards);
      seen.push_back(focus());
    }
    return seen;
  }
  void typed(const std::string& text) { rig.stage.onTextInput(text); }
  const EmailAddressCollector::Parts& parts() { return rig.parts(); }

  SignupRig rig;
};

// The fields as the form reads, its choices, its button, the close control,
// round to the first; the scene below is never reached.
TEST_F(FormKeysTest, TabGoesThroughTheFormAsItReads) {
  ASSERT_TRUE(rig.form->isShown());
  EXPECT_EQ(tabs(10), (std::vector<std::string>{"nameField", "emailField", "messageField", "countryField",
                                                "maleButton", "femaleButton", "newsletterBox", "submit", "circle",
                                                "nameField"}));
  EXPECT_EQ(tabs(2, true), (std::vector<std::string>{"circle", "submit"}));
}

// What is typed after Tab lands in the field Tab went to.
TEST_F(FormKeysTest, TypingGoesIntoTheFieldTabReached) {
  tap(Key::Tab);
  typed("Dana");
  tap(Key::Tab);
  typed("z");
  EXPECT_EQ(parts().nameField->text(), "Dana");
  EXPECT_EQ(parts().emailField->text(), "z");
}

// The country field: typing shows the list with the first match; Down and
// Up move the choice (opening the list when it is closed); Enter puts the
// country into the field and closes the list without sending; Tab away
// closes it too.
TEST_F(FormKeysTest, TheCountryListGoesByUpDownAndEnter) {
  tabs(4);
  ASSERT_EQ(focus(), "countryField");
  typed("ge");
  EXPECT_TRUE(rig.listOpen());
  EXPECT_EQ(parts().dropDownList->selectedLabel(), "Georgia");
  tap(Key::Down);
  EXPECT_EQ(parts().dropDownList->selectedLabel(), "Germany");
  tap(Key::Up);
  tap(Key::Up);
  EXPECT_EQ(parts().dropDownList->selectedLabel(), "Gambia");
  tap(Key::Enter);
  EXPECT_EQ(parts().countryField->text(), "Gambia");
  EXPECT_FALSE(rig.listOpen());
  EXPECT_TRUE(rig.platform.http.requests.empty()) << "choosing a country sends nothing";
  EXPECT_EQ(parts().status_txt->text(), "");

  tap(Key::Down);
  EXPECT_TRUE(rig.listOpen());
  tap(Key::Tab);
  EXPECT_FALSE(rig.listOpen());
  EXPECT_EQ(focus(), "maleButton");
}

// Enter and Space on a choice or a box press it; Enter in a field (not the
// message, where it starts a new line) sends, with the checks of the
// button; the form goes once it is sent.
TEST_F(FormKeysTest, KeysChooseAndEnterSends) {
  tabs(5);
  tap(Key::Space);
  EXPECT_TRUE(parts().maleButton->chosen());
  tabs(2);
  tap(Key::Enter);
  EXPECT_FALSE(parts().newsletterBox->ticked());
  tabs(3);  // the button, the close control, round to the name
  ASSERT_EQ(focus(), "nameField");
  tap(Key::Enter);
  EXPECT_EQ(parts().status_txt->text(), SignupForm::NoName);
  typed("Dana");
  tabs(1);
  typed("dana-at-example");
  tap(Key::Enter);
  EXPECT_EQ(parts().status_txt->text(), SignupForm::BadEmail);
  EXPECT_TRUE(rig.platform.http.requests.empty());
  tabs(1);
  typed("one\n");
  tap(Key::Enter);
  EXPECT_EQ(parts().messageField->text(), "one\n\n") << "Enter is a new line in the message";
  EXPECT_TRUE(rig.platform.http.requests.empty());
  parts().emailField->setText("dana@example.org");
  tabs(5);
  ASSERT_EQ(focus(), "submit");
  tap(Key::Enter);
  ASSERT_EQ(rig.platform.http.requests.size(), 1u);
}

// Escape closes the open list first, then the form; the close control by
// keys is the same.
TEST_F(FormKeysTest, EscapeClosesTheListThenTheForm) {
  tabs(4);
  tap(Key::Down);
  ASSERT_TRUE(rig.listOpen());
  tap(Key::Escape);
  EXPECT_FALSE(rig.listOpen());
  EXPECT_TRUE(rig.form->isShown());
  tap(Key::Escape);
  EXPECT_FALSE(rig.form->isShown());
  EXPECT_EQ(rig.stage.focus(), nullptr) << "no typing into a form that is gone";
  EXPECT_EQ(rig.counterFile(), "4");
}

// The e-mail must look like an address: one @ with something before it, a
// dot inside the domain, no space; spaces around it are no fault (and are
// not sent).
TEST_F(FormKeysTest, TheEmailMustHaveTheShapeOfAnAddress) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"dana@example.org", true},     {"d.levi+news@mail.example.co.il", true},
      {"  dana@example.org ", true},  {"dana-at-example", false},
      {"dana@example", false},        {"@example.org", false},
      {"dana@@example.org", false},   {"da@na@example.org", false},
      {"dana levi@example.org", false}, {"dana@.example.org", false},
      {"dana@example.org.", false},   {"dana@example..org", false},
      {"dana@", false},
  };
  for (const auto& [email, ok] : cases) EXPECT_EQ(SignupForm::looksLikeEmail(email), ok) << email;

  rig.type(*parts().nameField, "Dana");
  rig.type(*parts().emailField, "  dana@example.org ");
  rig.click(*parts().submit);
  ASSERT_EQ(rig.platform.http.requests.size(), 1u);
  const auto& fields = rig.platform.http.requests[0].fields;
  EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"userEmail", "dana@example.org"}));
}

}  // namespace
}  // namespace lumeno::testing
