// Editing an input field through the stage: focus, typing in any script,
// the editing keys, paste, and the change events that typing sends.
#include <gtest/gtest.h>

#include "display/InputField.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

using platform::Key;

// The field holds one line at (180, 140), 220 x 28. Its listener counts every Change in `changes`,
// so a test can tell edits made by typing from text set by code.
class InputFieldTest : public StageFixture {
 protected:
  void SetUp() override {
    input = std::make_shared<InputField>(text);
    TextFormat format;
    format.size = 20;  // characters 10 wide
    input->setFormat(format);
    input->setBackground(0xFFFFFF);
    input->setPosition(180, 140);
    input->setWidth(220);
    input->setHeight(28);
    // The lambda captures the fixture, not the shared pointer: a listener kept by the field that
    // owned the field would keep it alive for good.
    input->addListener(EventType::Change, [this](Event& e) {
      ++changes;
      EXPECT_EQ(e.target, input.get());
    });
    stage.addChild(input);
    // This shape covers (0, 0) to (100, 100), clear of the field, so that a click at (50, 50)
    // lands on something other than the field.
    stage.addChild(box("elsewhere", 0, 0, 100, 100));
  }
  // The point is 3 pixels right of where the text starts (x 182), so with text in the field the
  // caret goes before the first character.
  void focusInput() { clickAt(185, 150); }
  void type(const std::string& s) { stage.onTextInput(s); }

  std::shared_ptr<InputField> input;
  int changes = 0;
};

TEST_F(InputFieldTest, APressFocusesAndStartsTextInputAPressElsewhereEndsIt) {
  EXPECT_EQ(stage.focus(), nullptr);
  focusInput();
  EXPECT_EQ(stage.focus(), input.get());
  EXPECT_TRUE(window.textInput);
  type("abc");
  clickAt(50, 50);
  EXPECT_EQ(stage.focus(), nullptr);
  EXPECT_FALSE(window.textInput);
  type("zzz");  // nobody has the focus
  EXPECT_EQ(input->text(), "abc");
}

TEST_F(InputFieldTest, TypingAndEditingKeys) {
  // The members are filled by position, so a key press has to give an empty `text` before its key;
  // `ctrl` and `shift` follow in that order.
  struct Op {
    enum { Type, Press } kind;
    std::string text;
    Key key = Key::Other;
    bool ctrl = false, shift = false;
  };
  // `changes` counts edits that altered the text, not characters: "Shalom" arrives as one text
  // input and counts once, while caret moves and keys without effect count nothing.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::string expected;
    int changes;
  };
  // In the shift-arrow case the caret goes from 4 to 2 with "cd" selected; typing "X" replaces
  // both in a single edit, which makes 2 changes with the first typing.
  const std::vector<Case> cases = {
      {"typing", {{Op::Type, "Shalom"}}, "Shalom", 1},
      {"non-ASCII text input", {{Op::Type, "h\xC3\xA9"}, {Op::Type, "\xD7\xA9\xD7\x9C"}}, "h\xC3\xA9\xD7\xA9\xD7\x9C", 2},
      {"backspace removes one character, not one byte",
       {{Op::Type, "ab\xC3\xA9"}, {Op::Press, "", Key::Backspace}}, "ab", 2},
      {"arrows then insert", {{Op::Type, "ac"}, {Op::Press, "", Key::Left}, {Op::Type, "b"}}, "abc", 2},
      {"home and delete", {{Op::Type, "xabc"}, {Op::Press, "", Key::Home}, {Op::Press, "", Key::Delete}}, "abc", 2},
      {"delete at the end changes nothing", {{Op::Type, "abc"}, {Op::Press, "", Key::Delete}}, "abc", 1},
      {"backspace at the start changes nothing",
       {{Op::Type, "abc"}, {Op::Press, "", Key::Home}, {Op::Press, "", Key::Backspace}}, "abc", 1},
      {"shift-arrows select, typing replaces",
       {{Op::Type, "abcd"}, {Op::Press, "", Key::Left, false, true}, {Op::Press, "", Key::Left, false, true},
        {Op::Type, "X"}},
       "abX", 2},
      {"select all and backspace", {{Op::Type, "abcd"}, {Op::Press, "", Key::A, true}, {Op::Press, "", Key::Backspace}},
       "", 2},
      {"enter in a one-line field", {{Op::Type, "ab"}, {Op::Press, "", Key::Enter}}, "ab", 1},
      {"a line break typed into one line becomes a space", {{Op::Type, "a\nb"}}, "a b", 1},
      {"invalid UTF-8 typed", {{Op::Type, "a\xFF"}}, "a\xEF\xBF\xBD", 1},
  };
  for (const Case& c : cases) {
    // One field serves all the cases, so the text and then the count are reset before the click
    // puts the caret into the empty field.
    input->setText("");
    changes = 0;
    focusInput();
    for (const Op& op : c.ops) {
      if (op.kind == Op::Type)
        type(op.text);
      else
        key(op.key, op.ctrl, op.shift);
    }
    EXPECT_EQ(input->text(), c.expected) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
  }
}

TEST_F(InputFieldTest, SettingTextFromCodeSendsNoChange) {
  input->setText("Georgia");
  focusInput();
  input->setText("Germany");
  EXPECT_EQ(changes, 0);
  // The click left the caret at 0, so 7, the length of "Germany", shows that setting the text
  // moves the caret to its end.
  EXPECT_EQ(input->caretIndex(), 7u);
  type("!");
  EXPECT_EQ(input->text(), "Germany!");
  EXPECT_EQ(changes, 1);
}

TEST_F(InputFieldTest, PasteCutAndCopyGoThroughTheClipboard) {
  focusInput();
  window.clipboard = "two\r\nlines";
  key(Key::V, true);
  EXPECT_EQ(input->text(), "two lines");
  EXPECT_EQ(changes, 1);
  // Home and three shifted steps select "two". Copying leaves the text and the count alone;
  // cutting is an edit and brings the count to 2.
  key(Key::Home);
  key(Key::Right, false, true);
  key(Key::Right, false, true);
  key(Key::Right, false, true);
  key(Key::C, true);
  EXPECT_EQ(window.clipboard, "two");
  key(Key::X, true);
  EXPECT_EQ(input->text(), " lines");
  EXPECT_EQ(changes, 2);
  key(Key::V);  // without Ctrl, V is only a key; letters arrive as text input
  EXPECT_EQ(input->text(), " lines");
}

TEST_F(InputFieldTest, APressPlacesTheCaretAtTheNearestCharacter) {
  input->setText("abcdef");
  // Characters are 10 wide from x = 180 + 2: a press at 182 + 26 is nearer
  // to the boundary after "abc" (30) than after "ab" (20).
  press(182 + 26, 150);
  release(182 + 26, 150);
  EXPECT_EQ(input->caretIndex(), 3u);
  type("-");
  EXPECT_EQ(input->text(), "abc-def");
  // Dragging selects.
  press(182 + 1, 150);
  // The press 1 pixel into the text anchors at boundary 0, and 21 pixels is nearest to boundary 2
  // (20), so the selection is "ab".
  move(182 + 21, 150);
  release(182 + 21, 150);
  EXPECT_EQ(input->selectedText(), "ab");
}

TEST_F(InputFieldTest, TenThousandCharactersKeepTheFieldWorking) {
  focusInput();
  std::string many;
  for (int i = 0; i < 10000; ++i) many.push_back(static_cast<char>('a' + i % 26));
  window.clipboard = many;
  key(Key::V, true);
  type("\xD7\x90");  // one more, in Hebrew
  // 10000 single-byte letters and one Hebrew letter of two bytes make 10002; `size()` counts
  // bytes. The whole paste is one Change and the typed letter the second.
  ASSERT_EQ(input->text().size(), 10002u);
  EXPECT_EQ(changes, 2);
  stage.drawFrame();
  // Only the part in view is rendered: the box shows 21 or 22 characters.
  ASSERT_FALSE(text.rendered.empty());
  EXPECT_LT(text.rendered.back().text.size(), 40u);
  EXPECT_EQ(text.rendered.back().text.substr(text.rendered.back().text.size() - 2), "\xD7\x90");
  // The caret is at the end and in view.
  const Point caret = input->caretPosition();
  EXPECT_GE(caret.x, 0);
  EXPECT_LE(caret.x, 220);
  key(Key::Backspace);
  key(Key::Home);
  type("<");
  EXPECT_EQ(input->text().substr(0, 2), "<a");
  // Backspace takes the two-byte letter away whole and "<" adds one byte: 10002 - 2 + 1.
  EXPECT_EQ(input->text().size(), 10001u);
  stage.drawFrame();
  EXPECT_EQ(text.rendered.back().text.substr(0, 3), "<ab");
}

TEST_F(InputFieldTest, AMultilineFieldTakesEnterAndMovesByLines) {
  input->setMultiline(true);
  input->setWordWrap(true);
  input->setHeight(56);  // two lines of 23 fit
  focusInput();
  type("first");
  key(Key::Enter);
  type("second");
  key(Key::Enter);
  type("third");
  EXPECT_EQ(input->text(), "first\nsecond\nthird");
  // The longest line, "second", is 60 wide in a field of 220, so wrapping adds no lines and the
  // three come from the two Enters.
  EXPECT_EQ(input->numLines(), 3);
  // The caret line is in view: the first line scrolled away.
  EXPECT_DOUBLE_EQ(input->caretPosition().y, 2 + 23);
  key(Key::Up);
  key(Key::Up);
  EXPECT_EQ(input->caretIndex(), 5u);  // end of "first", at x 50
  EXPECT_DOUBLE_EQ(input->caretPosition().y, 2);
  // Moving by lines keeps the caret's x of 50: five characters into "second", which starts at
  // index 6, gives 11.
  key(Key::Down);
  EXPECT_EQ(input->caretIndex(), 11u);  // "first\nsecon|d"
}

// Hebrew runs from the right: the caret, a press, the arrows and the drawn
// line follow the text as it is drawn. (The test rasterizer draws a line of
// Hebrew without Latin letters right to left, characters 10 wide.)
TEST_F(InputFieldTest, InHebrewTheCaretAPressAndTheArrowsFollowTheTextFromTheRight) {
  const std::string shin = "\xD7\xA9", lamed = "\xD7\x9C", vav = "\xD7\x95", mem = "\xD7\x9D";
  const std::string word = shin + lamed + vav + mem;  // four letters, 40 wide
  TextFormat format;
  format.size = 20;
  format.align = TextAlign::Right;
  input->setFormat(format);
  focusInput();
  type(word);
  // The box is 220 wide: the word's drawn text stands from 178 to 218.
  struct Place {
    std::size_t index;
    double x;
  };
  for (const Place& at : {Place{0, 218}, Place{2, 208}, Place{6, 188}, Place{8, 178}}) {
    input->setSelection(at.index, at.index);
    EXPECT_DOUBLE_EQ(input->caretPosition().x, at.x) << "before byte " << at.index;
  }
  // A press takes the nearest place as drawn: at the left end is the end.
  for (const Place& at : {Place{8, 179}, Place{6, 187}, Place{2, 211}, Place{0, 217}}) {
    press(180 + at.x, 150);
    release(180 + at.x, 150);
    frames(40);  // no double click with what follows
    EXPECT_EQ(input->caretIndex(), at.index) << "a press at " << at.x;
  }
  // The arrows move the way they point: Left goes on to the next letter.
  input->setSelection(0, 0);
  key(Key::Left);
  EXPECT_EQ(input->caretIndex(), 2u);
  key(Key::Left);
  key(Key::Right);
  EXPECT_EQ(input->caretIndex(), 2u);
  // A space typed after the word stands at its left; the word is drawn as
  // before, without the space, against the right edge.
  input->setSelection(8, 8);
  type(" ");
  EXPECT_DOUBLE_EQ(input->caretPosition().x, 168);
  stage.drawFrame();
  ASSERT_FALSE(text.rendered.empty());
  EXPECT_EQ(text.rendered.back().text, word);
  // Latin text still runs from the left.
  input->setText("abc");
  input->setSelection(0, 0);
  const double first = input->caretPosition().x;
  input->setSelection(1, 1);
  EXPECT_DOUBLE_EQ(input->caretPosition().x, first + 10);
}

}  // namespace
}  // namespace lumeno::testing
