// The tree drawn for real (SDL window, event loop, GL ES renderer, SDL_ttf)
// under Xvfb on the software GL, read back from the frame before it is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "display/Image.h"
#include "display/InputField.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "support/RealStageFixture.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TtfTextRasterizer.h"

namespace lumeno::testing {
namespace {

using platform::Picture;

struct Rgb {
  int r, g, b;
};

Rgb at(const Picture& p, int x, int y) {
  const std::uint32_t argb = p.getPixel32(x, y);
  return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

class PixelTest : public RealStageFixture {};

TEST_F(PixelTest, APictureAtAScaleCoversItsScaledRectangle) {
  auto picture = std::make_shared<Picture>(2, 2);
  picture->setPixel32(0, 0, 0xFFFF0000);
  picture->setPixel32(1, 0, 0xFF00FF00);
  picture->setPixel32(0, 1, 0xFF0000FF);
  picture->setPixel32(1, 1, 0xFFFFFFFF);
  auto image = std::make_shared<Image>(picture, Smoothing::Pixelated);
  image->setPosition(10, 10);
  image->setScale(20);  // 40 x 40 from (10, 10)
  stage->addChild(image);
  const Picture& p = frame();
  struct Case {
    int x, y;
    Rgb expected;
  };
  const Case cases[] = {{15, 15, {255, 0, 0}},  {45, 15, {0, 255, 0}},  {15, 45, {0, 0, 255}},
                        {45, 45, {255, 255, 255}}, {10, 10, {255, 0, 0}}, {49, 49, {255, 255, 255}},
                        {50, 30, {0, 0, 0}},       {30, 50, {0, 0, 0}},   {9, 9, {0, 0, 0}}};
  for (const Case& c : cases) {
    const Rgb got = at(p, c.x, c.y);
    EXPECT_EQ(got.r, c.expected.r) << c.x << "," << c.y;
    EXPECT_EQ(got.g, c.expected.g) << c.x << "," << c.y;
    EXPECT_EQ(got.b, c.expected.b) << c.x << "," << c.y;
  }
}

// Atlas pages that empty go back whole, so text and pictures of ever new
// sizes do not pile up pages; a picture placed afterwards shows as before.
TEST_F(PixelTest, AtlasPagesThatEmptyAreGivenBackAndPicturesStillShow) {
  ASSERT_EQ(renderer->atlasPageCount(), 0) << "no picture of an earlier test is left";
  std::vector<std::shared_ptr<Image>> images;
  for (int i = 0; i < 10; ++i) {  // 400 x 400, four to a page of 1024 x 1024
    auto picture = std::make_shared<Picture>(400, 400);  // transparent: nothing shows
    images.push_back(std::make_shared<Image>(picture));
    images.back()->setScale(0.05);
    images.back()->setPosition(20 * i, 0);
    stage->addChild(images.back());
  }
  frame();
  EXPECT_EQ(renderer->atlasPageCount(), 3);
  for (const auto& image : images) stage->removeChild(image.get());
  images.clear();
  EXPECT_EQ(renderer->atlasPageCount(), 0);

  auto red = std::make_shared<Picture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) red->setPixel32(x, y, 0xFFFF0000);
  auto image = std::make_shared<Image>(red, Smoothing::Pixelated);
  image->setPosition(100, 100);
  image->setScale(10);
  stage->addChild(image);
  const Picture& p = frame();
  EXPECT_EQ(renderer->atlasPageCount(), 1);
  const Rgb got = at(p, 110, 110);
  EXPECT_EQ(got.r, 255);
  EXPECT_EQ(got.g, 0);
}

TEST_F(PixelTest, ASmoothedPictureBlendsByCoverageWithoutDarkFringes) {
  // An opaque red texel beside a clear one, smoothed at scale 20: halfway
  // between the texel centres the red covers half the pixel, so half of full
  // red shows over black. Blending the filtered colour with straight alpha
  // would show a quarter.
  auto picture = std::make_shared<Picture>(2, 1);
  picture->setPixel32(0, 0, 0xFFFF0000);
  picture->setPixel32(1, 0, 0x00000000);
  auto image = std::make_shared<Image>(picture, Smoothing::Smooth);
  image->setPosition(100, 100);
  image->setScale(20);
  stage->addChild(image);
  // A half-clear white picture over black shows middle grey.
  auto veil = std::make_shared<Picture>(1, 1);
  veil->setPixel32(0, 0, 0x80FFFFFF);
  auto grey = std::make_shared<Image>(veil);
  grey->setPosition(300, 100);
  grey->setScale(10);
  stage->addChild(grey);
  const Picture& p = frame();
  EXPECT_NEAR(at(p, 120, 110).r, 128, 12);
  EXPECT_EQ(at(p, 120, 110).g, 0);
  EXPECT_EQ(at(p, 105, 110).r, 255);  // left of the first texel's centre
  EXPECT_NEAR(at(p, 305, 105).r, 128, 2);
  EXPECT_NEAR(at(p, 305, 105).g, 128, 2);
}

TEST_F(PixelTest, ATextFieldShowsItsTextInItsColourInsideItsBox) {
  auto field = std::make_shared<TextField>(*text);
  TextFormat format;
  format.size = 40;
  format.color = 0x00FF00;
  field->setFormat(format);
  field->setAutoSize(AutoSize::Left);
  field->setText("Hello");
  field->setPosition(100, 200);
  stage->addChild(field);
  const Picture& p = frame();
  const int x0 = 100, y0 = 200, x1 = 100 + int(std::ceil(field->width())), y1 = 200 + int(std::ceil(field->height()));
  int green = 0, full = 0, outside = 0, other = 0;
  int left = 800, right = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb c = at(p, x, y);
      if (c.r == 0 && c.g == 0 && c.b == 0) continue;
      const bool inBox = x >= x0 && x < x1 && y >= y0 && y < y1;
      if (!inBox) ++outside;
      if (c.r > 10 || c.b > 10) ++other;
      if (c.g > 128) {
        ++green;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      if (c.g > 245) ++full;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(other, 0) << "only shades of the text colour";
  EXPECT_GT(green, 400);
  EXPECT_GT(full, 100) << "glyph stems are solid";
  // The ink spans about the measured width ("Hello" at 40 pixels: some 95).
  EXPECT_NEAR(right - left, field->textWidth(), 8);
  EXPECT_GT(field->textWidth(), 80);
  EXPECT_LT(field->textWidth(), 110);
}

// Pointed Hebrew typed into a right-aligned field that wraps: every line is
// drawn whole inside the box (a line's trailing space, which right-to-left
// text would put at its left, is not drawn, so nothing is pushed past the
// right edge), and the caret at the end of the text stands at the left end of
// the last line's ink, where the next letter will go.
TEST_F(PixelTest, HebrewInAnInputFieldIsDrawnWholeAndTheCaretStandsWhereTheNextLetterGoes) {
  auto field = std::make_shared<InputField>(*text);
  TextFormat format;
  format.font = std::string(platform::PointedFamily);
  format.size = 30;
  format.color = 0x00FF00;
  format.align = TextAlign::Right;
  field->setFormat(format);
  field->setMultiline(true);
  field->setWordWrap(true);
  field->setPosition(100, 100);
  field->setWidth(300);
  field->setHeight(200);
  stage->addChild(field);
  stage->setFocus(field);
  field->handleTextInput(
      "\u05E9\u05C1\u05B4\u05D9\u05E8 \u05D4\u05B7\u05BC\u05DE\u05B7\u05BC\u05E2\u05B2\u05DC\u05D5\u05B9\u05EA "
      "\u05D1\u05BC\u05B0\u05E9\u05C1\u05D5\u05BC\u05D1 \u05D9\u05B0\u05D4\u05D5\u05B8\u05D4 \u05D0\u05B6\u05EA "
      "\u05E9\u05C1\u05B4\u05D9\u05D1\u05B7\u05EA");
  ASSERT_GE(field->numLines(), 2) << "the text wraps";
  const Picture& p = frame();
  const platform::FontStyle style{format.font, format.size, false};
  const double step = field->lineStep();
  int lastLeft = 0;
  for (int i = 0; i < field->numLines(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    std::string line = field->lineText(i);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The line's ink as the rasterizer draws it alone.
    const Picture alone = text->renderLine(style, line, 0x00FF00);
    int aloneLeft = alone.width(), aloneRight = -1;
    for (int y = 0; y < alone.height(); ++y)
      for (int x = 0; x < alone.width(); ++x)
        if ((alone.getPixel32(x, y) >> 24) > 128) {
          aloneLeft = std::min(aloneLeft, x);
          aloneRight = std::max(aloneRight, x);
        }
    ASSERT_GE(aloneRight, aloneLeft);
    // The same line's ink in the frame.
    int left = 800, right = -1;
    const int top = 100 + int(TextField::Gutter + i * step);
    for (int y = top; y < top + int(step); ++y)
      for (int x = 90; x < 420; ++x)
        if (at(p, x, y).g > 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_LE(right, 400 - int(TextField::Gutter)) << "inside the box";
    EXPECT_NEAR(right - left, aloneRight - aloneLeft, 2) << "drawn whole, nothing cut off";
    EXPECT_GE(right, 400 - int(TextField::Gutter) - 3) << "against the right edge";
    lastLeft = left;
  }
  const Point caret = field->caretPosition();
  EXPECT_NEAR(100 + caret.x, lastLeft, 6) << "the caret stands at the end of the text, on its left";
  EXPECT_NEAR(caret.y, TextField::Gutter + (field->numLines() - 1) * step, 1e-9);
}

TEST_F(PixelTest, AFrameWithUnchangedTextUploadsNoTexture) {
  for (int i = 0; i < 10; ++i) {
    auto field = std::make_shared<TextField>(*text);
    field->setAutoSize(AutoSize::Left);
    field->setText("Field " + std::to_string(i));
    field->setPosition(10, 10 + 30 * i);
    stage->addChild(field);
    auto picture = std::make_shared<Picture>(16, 16);
    stage->addChild(std::make_shared<Image>(picture));
  }
  frame();
  const long uploads = renderer->textureUploadCount();
  EXPECT_GE(uploads, 20);
  frame();
  frame();
  EXPECT_EQ(renderer->textureUploadCount(), uploads);
}

// Text follows the window's scale to a new pixel size at every resize; the
// rasterizer keeps only the most recently used fonts open, and a size whose
// font was closed renders as before when it comes back.
TEST_F(PixelTest, TextAtManySizesKeepsFewFontsOpenAndASizeThatComesBackLooksTheSame) {
  platform::TtfTextRasterizer own;
  const platform::FontStyle body{"Arial", 20, false};
  const Picture first = own.renderLine(body, "Bet with Kamaz", 0xFFFFFF);
  const double firstWidth = own.measureWidth(body, "Bet with Kamaz");
  for (int size = 8; size < 208; ++size) {
    own.measureWidth({"Arial", double(size), size % 3 == 0}, "Help");
    EXPECT_LE(own.openFontCount(), platform::TtfTextRasterizer::MaxOpenFonts);
  }
  const Picture again = own.renderLine(body, "Bet with Kamaz", 0xFFFFFF);
  EXPECT_EQ(again.width(), first.width());
  EXPECT_EQ(again.height(), first.height());
  EXPECT_TRUE(again.rgba() == first.rgba()) << "the same pixels";
  EXPECT_EQ(own.measureWidth(body, "Bet with Kamaz"), firstWidth);
  // The fonts in use stay open: a line at the same size again opens none.
  const std::size_t open = own.openFontCount();
  own.renderLine(body, "Bet", 0xFFFFFF);
  EXPECT_EQ(own.openFontCount(), open);
}

TEST_F(PixelTest, ADiscIsRoundWithASmoothEdge) {
  auto shape = std::make_shared<Shape>();
  shape->fillDisc(400, 240, 30, 0xFF0000);
  stage->addChild(shape);
  const Picture& p = frame();
  int inside = 0, partial = 0;
  for (int y = 200; y < 280; ++y)
    for (int x = 360; x < 440; ++x) {
      const Rgb c = at(p, x, y);
      const double d = std::hypot(x + 0.5 - 400, y + 0.5 - 240);
      if (d < 29) {
        EXPECT_EQ(c.r, 255) << x << "," << y;
      }
      if (d > 31) {
        EXPECT_EQ(c.r, 0) << x << "," << y;
      }
      if (c.r > 127) ++inside;
      if (c.r > 0 && c.r < 255) ++partial;
      EXPECT_EQ(c.g, 0);
    }
  EXPECT_NEAR(inside, 3.14159265 * 30 * 30, 0.03 * 3.14159265 * 30 * 30);
  EXPECT_GT(partial, 40) << "the rim is smoothed";
}

TEST_F(PixelTest, ARoundRectangleFillsItsBoxButItsCorners) {
  auto shape = std::make_shared<Shape>();
  shape->fillRoundRect(300, 200, 200, 80, 20, 0x00FF00);
  stage->addChild(shape);
  const Picture& p = frame();
  for (const auto& [x, y] : {std::pair{310, 240}, {400, 202}, {400, 277}, {489, 240}, {306, 206}, {493, 273}})
    EXPECT_EQ(at(p, x, y).g, 255) << x << "," << y;  // the edges and the inside of each corner's disc
  for (const auto& [x, y] : {std::pair{301, 201}, {498, 201}, {301, 278}, {498, 278}, {299, 240}, {400, 281}})
    EXPECT_EQ(at(p, x, y).g, 0) << x << "," << y;  // the cut corners and outside
}

}  // namespace
}  // namespace lumeno::testing
