// A pointed line drawn for real (SDL window, GL ES renderer, SDL_ttf with the
// built-in David CLM face) with the marks on, in the Sephardi and the
// Ashkenazi reading, read back from the frame: each mark in its colour under
// the letter the engine reads it under, and none where the reading has none.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reading/PageText.h"
#include "reading/ReadingPage.h"
#include "speech/CodePoints.h"
#include "support/RealStageFixture.h"

namespace lumeno::testing {
namespace {

using platform::Picture;

// be-re-shit (its first sheva sounded in both readings), ba-ra (a qamats
// read o only in the Ashkenazi reading), va-te-hi (its sheva under the
// doubled tav sounded where the tav with dagesh reads apart: Ashkenazi).
const std::string Line = utf8("05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA 0020 05D1 05BC 05B8 05E8 05B8 05D0 0020 05D5 05B7 05EA 05BC 05B0 05D4 05B4 05D9");

bool near(std::uint32_t argb, std::uint32_t rgb, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class ReadingPixelTest : public RealStageFixture {
 protected:
  void SetUp() override {
    RealStageFixture::SetUp();
    if (HasFatalFailure()) return;
    page = std::make_shared<ReadingPage>(*text);
    page->setLetterSize(52);
    page->setArea(Rect{0, 0, 800, 200});
    stage->addChild(page);
  }
  void TearDown() override {
    RealStageFixture::TearDown();
    page.reset();
  }
  // A frame drawn whole, whatever the last one showed.
  const Picture& frame() {
    stage->invalidate();
    return RealStageFixture::frame();
  }
  // How many pixels of the box show the colour.
  int count(const Rect& box, std::uint32_t rgb) const {
    int n = 0;
    for (int y = int(box.y); y < int(box.bottom()); ++y)
      for (int x = int(box.x); x < int(box.right()); ++x)
        if (near(shot.getPixel32(x, y), rgb, 40)) ++n;
    return n;
  }
  // The syllable's letters (where its point is), and the room below them
  // (where its small letter goes).
  Rect letters(std::size_t word, std::size_t syllable) const { return page->syllableBox(word, syllable); }
  Rect below(std::size_t word, std::size_t syllable) const {
    const Rect r = page->syllableBox(word, syllable);
    return Rect{r.x - 4, r.bottom(), r.width + 8, 0.62 * page->letterSize()};
  }

  std::shared_ptr<ReadingPage> page;
};

TEST_F(ReadingPixelTest, EachReadingMarksItsOwnShevasAndQamatsesInTheirColours) {
  const std::uint32_t E = ReadingPage::ShevaMark, O = ReadingPage::QamatsMark;
  const struct {
    const char* dialect;
    // Per syllable of the three words: the mark colour, or 0 for none.
    std::vector<std::vector<std::uint32_t>> marks;
  } cases[] = {
      {"S", {{E, 0, 0, 0}, {0, 0}, {0, 0, 0}}},
      {"A", {{E, 0, 0, 0}, {O, O}, {0, E, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialect);
    page->setText(std::make_shared<PageText>(Line, c.dialect));
    page->setMarking(true);
    frame();
    ASSERT_EQ(page->layout().lines.size(), 1u);
    for (std::size_t w = 0; w < c.marks.size(); ++w) {
      ASSERT_EQ(page->text()->words()[w].syllables.size(), c.marks[w].size()) << w;
      for (std::size_t s = 0; s < c.marks[w].size(); ++s) {
        SCOPED_TRACE("word " + std::to_string(w) + ", syllable " + std::to_string(s));
        const Rect point = letters(w, s), label = below(w, s);
        // Within the letters' own box, 3 pixels in from its sides: what a
        // neighbour's small letter may reach is left out.
        const Rect inside{point.x + 3, point.y, point.width - 6, point.height};
        if (c.marks[w][s] == E || c.marks[w][s] == O) {
          const std::uint32_t other = c.marks[w][s] == E ? O : E;
          EXPECT_GE(count(point, c.marks[w][s]), 6);   // the point itself
          EXPECT_GE(count(label, c.marks[w][s]), 10);  // its small e or o
          EXPECT_EQ(count(point, other) + count(label, other), 0);
        } else {
          EXPECT_EQ(count(inside, E) + count(inside, O), 0);
        }
      }
    }
    // The marked point lies below its letter's body: the colour stands in
    // the lower part of the line's letters, or under them.
    const Rect first = page->syllableBox(0, 0);
    EXPECT_EQ(count(Rect{first.x, first.y, first.width, first.height * 0.55}, E), 0);
    // Off: the same line in ink alone.
    page->setMarking(false);
    frame();
    EXPECT_EQ(count(Rect{0, 0, 800, 200}, E) + count(Rect{0, 0, 800, 200}, O), 0);
  }
}

TEST_F(ReadingPixelTest, TheLitSyllableHasItsBoxBehindItsLettersOnly) {
  page->setText(std::make_shared<PageText>(Line, "S"));
  page->setLit(ReadingSession::Lit{0, 1});  // re
  frame();
  const Rect re = page->syllableBox(0, 1), be = page->syllableBox(0, 0);
  EXPECT_GT(count(re, ReadingPage::LitBox), int(re.width * re.height * 0.3));
  EXPECT_EQ(count(Rect{be.x + 6, be.y, be.width - 6, be.height}, ReadingPage::LitBox), 0);
  // Letters are drawn in ink over the box.
  EXPECT_GT(count(re, ReadingPage::Ink), 20);
}

}  // namespace
}  // namespace lumeno::testing
