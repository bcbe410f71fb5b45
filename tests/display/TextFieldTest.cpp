// Text layout against the test rasterizer, whose characters are 0.5 x size
// wide and whose lines are 1.15 x size high; a field's text sits 2 pixels
// inside its box.
#include <gtest/gtest.h>

#include "display/TextField.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

using Kind = platform::testing::FakeRenderer2D::Call::Kind;

class TextFieldTest : public StageFixture {
 protected:
  std::shared_ptr<TextField> field(double size, double leading = 0) {
    auto f = std::make_shared<TextField>(text);
    TextFormat format;
    format.size = size;
    format.leading = leading;
    f->setFormat(format);
    return f;
  }
  std::vector<platform::testing::FakeRenderer2D::Call> textureCalls() const {
    std::vector<platform::testing::FakeRenderer2D::Call> out;
    for (const auto& c : renderer.calls)
      if (c.kind == Kind::Texture) out.push_back(c);
    return out;
  }
};

TEST_F(TextFieldTest, AutoSizeAnchoredLeftFitsTheLines) {
  struct Case {
    const char* text;
    double size, leading;
    double width, height;
  };
  const Case cases[] = {
      {"Hello", 20, 0, 5 * 10 + 4, 23 + 4},
      {"", 20, 0, 4, 23 + 4},                          // an empty field keeps one line
      {"a\nbbb", 20, 5, 3 * 10 + 4, 2 * 23 + 5 + 4},  // the leading lies between lines
      {"trailing   ", 10, 0, 8 * 5 + 4, 11.5 + 4},    // trailing spaces do not count
  };
  for (const Case& c : cases) {
    auto f = field(c.size, c.leading);
    f->setPosition(30, 40);
    f->setAutoSize(AutoSize::Left);
    f->setText(c.text);
    EXPECT_DOUBLE_EQ(f->width(), c.width) << c.text;
    EXPECT_DOUBLE_EQ(f->height(), c.height) << c.text;
    EXPECT_DOUBLE_EQ(f->x(), 30) << "anchored at the left";
  }
}

TEST_F(TextFieldTest, WordWrapBreaksAtSpacesAndInsideOverlongWords) {
  // Box 104 wide: 100 pixels for text, 10 characters at size 20.
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
      {"aaaaaaaaaa bb", {"aaaaaaaaaa ", "bb"}},  // exactly full
      {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},
      {"x abcdefghijklmnopqrstuvwxyz", {"x ", "abcdefghij", "klmnopqrst", "uvwxyz"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world", {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world"}},  // by code points
  };
  for (const Case& c : cases) {
    auto f = field(20);
    f->setWordWrap(true);
    f->setMultiline(true);
    f->setWidth(104);
    f->setText(c.text);
    std::vector<std::string> got;
    for (int i = 0; i < f->numLines(); ++i) got.push_back(f->lineText(i));
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST_F(TextFieldTest, TheLessonFieldWrapsAt400AndGrowsDownwards) {
  // Bold 24 with 5 pixels of leading, self-sizing, wrapping at 400 pixels
  // (33 characters of 12 pixels fit in the 396 inside the gutters).
  auto f = field(24, 5);
  f->setAutoSize(AutoSize::Left);
  f->setWordWrap(true);
  f->setMultiline(true);
  f->setWidth(400);
  f->setText("Find \"Chaf sofit\" among the letters on the board please");
  ASSERT_EQ(f->numLines(), 2);
  EXPECT_EQ(f->lineText(0), "Find \"Chaf sofit\" among the ");
  EXPECT_DOUBLE_EQ(f->width(), 400);
  EXPECT_DOUBLE_EQ(f->height(), 2 * 27.6 + 5 + 4);
  f->setWidth(700);  // lessons 6 to 8 widen it
  EXPECT_EQ(f->numLines(), 1);
}

TEST_F(TextFieldTest, AlignmentPlacesEachLineInTheBox) {
  struct Case {
    TextAlign align;
    double x;
  };
  // "ab" at size 20 is 20 wide; the box is 104 (100 inside the gutters).
  for (const Case c : {Case{TextAlign::Left, 2}, Case{TextAlign::Center, 2 + 40}, Case{TextAlign::Right, 2 + 80}}) {
    stage.removeChildren();
    auto f = field(20);
    TextFormat format = f->format();
    format.align = c.align;
    f->setFormat(format);
    f->setWidth(104);
    f->setPosition(100, 10);
    f->setText("ab");
    stage.addChild(f);
    stage.drawFrame();
    const auto calls = textureCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].transform.tx, 100 + c.x);
    EXPECT_DOUBLE_EQ(calls[0].transform.ty, 12);
  }
}

TEST_F(TextFieldTest, TextIsRenderedOnlyWhenTextOrFormatChange) {
  auto f = field(20);
  f->setText("Hello");
  stage.addChild(f);
  stage.drawFrame();
  const long uploads = renderer.textureUploadCount();
  EXPECT_EQ(text.renders, 1);
  for (int i = 0; i < 5; ++i) platform::runFrame(stage);
  EXPECT_EQ(renderer.textureUploadCount(), uploads);
  EXPECT_EQ(text.renders, 1);

  f->setPosition(50, 50);  // moving needs no new texture
  f->setText("Hello");     // nor does the same text again
  stage.drawFrame();
  EXPECT_EQ(text.renders, 1);

  f->setText("World");
  stage.drawFrame();
  EXPECT_EQ(text.renders, 2);
  TextFormat red = f->format();
  red.color = 0xFF0000;
  f->setFormat(red);
  stage.drawFrame();
  ASSERT_EQ(text.renders, 3);
  EXPECT_EQ(text.rendered.back().rgb, 0xFF0000u);
  EXPECT_EQ(text.rendered.back().text, "World");
  EXPECT_EQ(renderer.textures.size(), 1u) << "one line, one texture, updated in place";
}

TEST_F(TextFieldTest, TextInAStretchedLayerIsRenderedAtItsSizeOnScreen) {
  auto layer = group("layer", 0, 0);
  layer->setScale(2);
  auto f = field(12);
  f->setText("Male");
  f->setPosition(10, 10);
  layer->addChild(f);
  stage.addChild(layer);
  stage.drawFrame();
  ASSERT_EQ(text.rendered.size(), 1u);
  EXPECT_DOUBLE_EQ(text.rendered[0].style.size, 24);
  const auto calls = textureCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_DOUBLE_EQ(calls[0].transform.a, 1) << "drawn one texel to one pixel";
  EXPECT_DOUBLE_EQ(calls[0].transform.tx, 24);  // (10 + 2) * 2
}

TEST_F(TextFieldTest, InvalidUtf8ShowsReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      // One replacement per maximal ill-formed part, as Unicode recommends
      // (the same rule as the speech engine's decoding).
      {"a\xFF" "b", "a" + fffd + "b"},
      {"\xE2\x82", fffd},                                // truncated
      {"\xC0\xAF" "x", fffd + fffd + "x"},               // overlong
      {"\xED\xA0\x80", fffd + fffd + fffd},              // a surrogate
      {"\x80\x80" "ok", fffd + fffd + "ok"},             // stray continuation bytes
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // valid text stays
      {"line\r\nnext\rlast", "line\nnext\nlast"},
  };
  for (const Case& c : cases) {
    auto f = field(20);
    f->setText(c.in);
    EXPECT_EQ(f->text(), c.out);
  }
  auto f = field(20);
  f->setText("x\xFFy");
  stage.addChild(f);
  stage.drawFrame();
  ASSERT_FALSE(text.rendered.empty());
  EXPECT_EQ(text.rendered.back().text, "x" + fffd + "y");
}

TEST_F(TextFieldTest, TextIsClippedToTheBoxAndDrawnOverItsBackground) {
  auto f = field(20);
  f->setBackground(0xFFFFFF);
  f->setPosition(10, 20);
  f->setWidth(50);
  f->setHeight(30);
  f->setText("long text that does not fit\nand a second line\nand a third");
  stage.addChild(f);
  stage.drawFrame();
  ASSERT_GE(renderer.calls.size(), 3u);
  EXPECT_EQ(renderer.calls[0].kind, Kind::Rect);
  EXPECT_EQ(renderer.calls[0].rgb, 0xFFFFFFu);
  EXPECT_EQ(renderer.calls[1].kind, Kind::Clip);
  EXPECT_DOUBLE_EQ(renderer.calls[1].x, 10);
  EXPECT_DOUBLE_EQ(renderer.calls[1].width, 50);
  EXPECT_DOUBLE_EQ(renderer.calls[1].height, 30);
  EXPECT_EQ(renderer.calls.back().kind, Kind::ClearClip);
  // Lines 2 (top 2 + 23 = 25) shows in part; line 3 (top 48) lies below the box.
  EXPECT_EQ(textureCalls().size(), 2u);
}

}  // namespace
}  // namespace lumeno::testing
