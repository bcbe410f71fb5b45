// The form against its tables, written out here and in fixtures/ as the form's
// description gives them (not read from the form's code): every part of the
// layout in the order it is added, with its place, size and text format, and
// the whole country list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "signup/Countries.h"
#include "signup/SignupRig.h"

namespace lumeno::testing {
namespace {

// The four text formats, all "Arial".
const TextFormat F1{"Arial", 20, 0x003399, false, TextAlign::Right, 0};
const TextFormat F3{"Arial", 20, 0x003399, false, TextAlign::Center, 5};
const TextFormat F4{"Arial", 25, 0xFF0000, false, TextAlign::Center, 0};
const TextFormat Input{"Arial", 20, 0x000000, false, TextAlign::Left, 0};

enum class Kind { Text, Input, Radio, Check, Submit, Holder };

struct LayoutRow {
  const char* part;  // a name for failures
  Kind kind;
  double x, y;
  double width, height;  // 0: not given by the table (a label's height)
  double scale;          // for the controls drawn at a scale
  const char* content;   // text, input name, or control label
  const TextFormat* format;
};

// The layout of TheForm, in form pixels, in the order the parts are added.
const LayoutRow Layout[] = {
    {"introduction", Kind::Text, 0, 10, 600, 240, 1, nullptr, &F3},
    {"status line", Kind::Text, 100, 410, 300, 120, 1, "", &F4},
    {"Name label", Kind::Text, 75, 140, 100, 0, 1, "Name:", &F1},
    {"Name star", Kind::Text, 55, 140, 100, 0, 1, "*", &F4},
    {"name input", Kind::Input, 180, 140, 220, 28, 1, "nameField", &Input},
    {"Email label", Kind::Text, 75, 180, 100, 0, 1, "Email:", &F1},
    {"Email star", Kind::Text, 55, 180, 100, 0, 1, "*", &F4},
    {"e-mail input", Kind::Input, 180, 180, 220, 28, 1, "emailField", &Input},
    {"Message label", Kind::Text, 75, 220, 100, 0, 1, "Message:", &F1},
    {"message input", Kind::Input, 180, 220, 220, 56, 1, "messageField", &Input},
    {"Male button", Kind::Radio, 190, 343, 0, 0, 2, "Male", nullptr},
    {"Female button", Kind::Radio, 270, 343, 0, 0, 2, "Female", nullptr},
    {"newsletter box", Kind::Check, 190, 382, 0, 0, 2, "Join Our Newsletter", nullptr},
    {"Gender label", Kind::Text, 75, 338, 100, 0, 1, "Gender:", &F1},
    {"Newsletter label", Kind::Text, 25, 380, 150, 0, 1, "Newsletter:", &F1},
    {"Country label", Kind::Text, 75, 288, 100, 0, 1, "Country:", &F1},
    {"country input", Kind::Input, 180, 291, 200, 28, 1, "countryField", &Input},
    {"submit button", Kind::Submit, 150, 450, 200, 30, 1, "Submit Form", &F3},
    {"list holder", Kind::Holder, 385, 170, 0, 0, 2, "dontClose", nullptr},
};

// A radio button or check box: its label and its scale.
template <class Control>
void expectLabelledControl(const std::shared_ptr<DisplayObject>& part, const LayoutRow& row) {
  auto control = std::dynamic_pointer_cast<Control>(part);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->label(), row.content);
  EXPECT_DOUBLE_EQ(control->scaleX(), row.scale);
  EXPECT_DOUBLE_EQ(control->scaleY(), row.scale);
}

TEST(SignupFormTables, EveryPartOfTheLayoutInItsPlaceAndOrder) {
  SignupRig rig({.system = "PC"});
  rig.fiveMinutes();
  const auto& children = rig.parts().TheForm->children();
  ASSERT_EQ(children.size(), std::size(Layout));
  for (std::size_t i = 0; i < std::size(Layout); ++i) {
    const LayoutRow& row = Layout[i];
    SCOPED_TRACE(row.part);
    const auto& part = children[i];
    EXPECT_DOUBLE_EQ(part->x(), row.x);
    EXPECT_DOUBLE_EQ(part->y(), row.y);
    switch (row.kind) {
      case Kind::Text:
      case Kind::Input: {
        auto field = std::dynamic_pointer_cast<TextField>(part);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->format(), *row.format);
        EXPECT_DOUBLE_EQ(field->width(), row.width);
        if (row.height > 0) {
          EXPECT_DOUBLE_EQ(field->height(), row.height);
        }
        if (row.kind == Kind::Input) {
          ASSERT_NE(std::dynamic_pointer_cast<InputField>(part), nullptr);
          EXPECT_EQ(field->name(), row.content);
          EXPECT_EQ(field->multiline(), std::string(row.content) == "messageField") << "only the message has lines";
        } else {
          EXPECT_FALSE(field->selectable());
          if (row.content) {
            EXPECT_EQ(field->text(), row.content);
          }
        }
        break;
      }
      case Kind::Radio:
        expectLabelledControl<RadioButton>(part, row);
        break;
      case Kind::Check:
        expectLabelledControl<CheckBox>(part, row);
        if (auto box = std::dynamic_pointer_cast<CheckBox>(part)) {
          EXPECT_TRUE(box->ticked()) << "ticked at first";
        }
        break;
      case Kind::Submit: {
        auto button = std::dynamic_pointer_cast<Shape>(part);
        ASSERT_NE(button, nullptr);
        EXPECT_DOUBLE_EQ(button->width(), row.width);
        EXPECT_DOUBLE_EQ(button->height(), row.height);
        ASSERT_EQ(button->numChildren(), 1);
        auto label = std::dynamic_pointer_cast<TextField>(button->childAt(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.content);
        EXPECT_EQ(label->format(), *row.format);
        EXPECT_DOUBLE_EQ(label->x(), 0);
        EXPECT_DOUBLE_EQ(label->y(), 2);
        EXPECT_DOUBLE_EQ(label->width(), row.width);
        EXPECT_FALSE(label->selectable());
        break;
      }
      case Kind::Holder: {
        auto holder = std::dynamic_pointer_cast<Container>(part);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->name(), row.content);
        EXPECT_DOUBLE_EQ(holder->scaleX(), row.scale);
        EXPECT_DOUBLE_EQ(holder->scaleY(), row.scale);
        break;
      }
    }
  }
  // The two radio buttons are one group: choosing one un-chooses the other.
  const auto& p = rig.parts();
  EXPECT_EQ(p.maleButton->group(), p.femaleButton->group());

  // The country list opens in its holder, at (0, 20), 80 high, named dontClose.
  rig.click(*p.countryField);
  ASSERT_EQ(p.countryListHolder->numChildren(), 1);
  const auto& list = p.countryListHolder->childAt(0);
  EXPECT_EQ(list, p.dropDownList);
  EXPECT_EQ(list->name(), "dontClose");
  EXPECT_DOUBLE_EQ(list->x(), 0);
  EXPECT_DOUBLE_EQ(list->y(), 20);
  EXPECT_DOUBLE_EQ(list->height(), 80);
}

std::vector<std::string> fixtureCountries() {
  std::ifstream in(LUMENO_SOURCE_DIR "/tests/signup/fixtures/countries.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.push_back(line);
  return names;
}

TEST(SignupFormTables, TheWholeCountryListInItsOrder) {
  const std::vector<std::string> expected = fixtureCountries();
  ASSERT_EQ(expected.size(), 239u) << "the fixture";
  ASSERT_EQ(TheCountries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(TheCountries[i], expected[i]) << i;

  // The form's list shows them all, labelled with the names, in that order.
  SignupRig rig;
  rig.fiveMinutes();
  const ScrollList& list = *rig.parts().dropDownList;
  ASSERT_EQ(list.length(), static_cast<int>(expected.size()));
  for (int i = 0; i < list.length(); ++i) EXPECT_EQ(list.itemLabel(i), expected[static_cast<std::size_t>(i)]) << i;
}

}  // namespace
}  // namespace lumeno::testing
