// Where the words of a page go: lines break between words only, right to
// left for Hebrew, at three column widths; and where each letter of a word
// lies, for the syllable boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/PageLayout.h"
#include "speech/CodePoints.h"

using lumeno::PageLayout;
using lumeno::TextDirection;
using lumeno::WordShape;
using lumeno::testing::utf8;

namespace {

constexpr auto R = TextDirection::RightToLeft;
constexpr auto L = TextDirection::LeftToRight;
constexpr auto N = TextDirection::Neutral;

PageLayout::Word word(double width, TextDirection d = R, bool paragraph = false) { return {width, d, paragraph}; }

// Each word's line, and its left and right edges.
struct Where {
  int line;
  double left, right;
  bool operator==(const Where&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Where& w) {
  return o << "{line " << w.line << ", " << w.left << ".." << w.right << "}";
}

std::vector<Where> where(const PageLayout::Result& r) {
  std::vector<Where> out;
  for (const auto& p : r.words) out.push_back({p.line, p.x, p.x + p.width()});
  return out;
}

TEST(PageLayout, LinesBreakBetweenWordsRightToLeftAtEveryWidth) {
  // Five Hebrew words of 100, 150, 80, 120 and 60 pixels with 10 between
  // them, in a column as wide as a small, a middle and a large window's.
  const std::vector<PageLayout::Word> words = {word(100), word(150), word(80), word(120), word(60)};
  const struct {
    double width;
    std::vector<Where> expected;
  } cases[] = {
      // 100 + 10 + 150 = 260 fits 300; the 80 would make 350.
      {300, {{0, 200, 300}, {0, 40, 190}, {1, 220, 300}, {1, 90, 210}, {1, 20, 80}}},
      // 100 + 150 + 80 + gaps = 350 fits 470; the 120 would make 480.
      {470, {{0, 370, 470}, {0, 210, 360}, {0, 120, 200}, {1, 350, 470}, {1, 280, 340}}},
      // Everything on one line of 1000: 550 in all, against the right edge.
      {1000, {{0, 900, 1000}, {0, 740, 890}, {0, 650, 730}, {0, 520, 640}, {0, 450, 510}}},
  };
  for (const auto& c : cases) {
    const PageLayout::Result r = PageLayout::layout(words, {c.width, 60, 10});
    EXPECT_EQ(where(r), c.expected) << c.width;
    EXPECT_DOUBLE_EQ(r.height, static_cast<double>(r.lines.size()) * 60) << c.width;
    for (const auto& p : r.words) EXPECT_DOUBLE_EQ(p.y, p.line * 60.0) << c.width;
  }
}

TEST(PageLayout, ParagraphsStartLinesAndRunTheirOwnWay) {
  const struct {
    const char* name;
    std::vector<PageLayout::Word> words;
    std::vector<Where> expected;
  } cases[] = {
      {"a paragraph starts a new line though the line has room",
       {word(100), word(100, R, true), word(100)},
       {{0, 900, 1000}, {1, 900, 1000}, {1, 790, 890}}},
      {"a paragraph in Latin letters runs from the left",
       {word(100, L), word(50, L)}, {{0, 0, 100}, {0, 110, 160}}},
      // Two Latin words inside Hebrew keep their own order: the first of
      // them stands to the left of the second.
      {"a run of the other direction keeps its order",
       {word(100), word(50, L), word(60, L), word(70)},
       {{0, 900, 1000}, {0, 770, 820}, {0, 830, 890}, {0, 690, 760}}},
      {"a neutral word between two of the run goes with them",
       {word(100), word(50, L), word(20, N), word(60, L)},
       {{0, 900, 1000}, {0, 740, 790}, {0, 800, 820}, {0, 830, 890}}},
      {"a paragraph of neutral words first takes its direction from its first word with one",
       {word(20, N), word(100, L)}, {{0, 0, 20}, {0, 30, 130}}},
  };
  for (const auto& c : cases) EXPECT_EQ(where(PageLayout::layout(c.words, {1000, 60, 10})), c.expected) << c.name;
}

TEST(PageLayout, AWordWiderThanTheLineStandsAloneDrawnSmaller) {
  const PageLayout::Result r = PageLayout::layout({word(100), word(900), word(100)}, {400, 60, 10});
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.words[1].line, 1);
  EXPECT_DOUBLE_EQ(r.words[1].scale, 400.0 / 900.0);
  EXPECT_DOUBLE_EQ(r.words[1].x, 0);
  EXPECT_DOUBLE_EQ(r.words[1].width(), 400);
  EXPECT_EQ(r.words[2].line, 2);
  // No words at all: no lines.
  EXPECT_TRUE(PageLayout::layout({}, {400, 60, 10}).lines.empty());
}

TEST(PageLayout, TheLineUnderAPoint) {
  const PageLayout::Result r = PageLayout::layout({word(300), word(300), word(300)}, {400, 60, 10});
  EXPECT_EQ(r.lineAt(-5, 60), 0);
  EXPECT_EQ(r.lineAt(59, 60), 0);
  EXPECT_EQ(r.lineAt(60, 60), 1);
  EXPECT_EQ(r.lineAt(1000, 60), 2);
}

// A measure like a font's: 10 pixels a letter, nothing for a mark.
double measure(std::string_view s) {
  double w = 0;
  for (std::size_t k = 0; k + 1 < WordShape::clusterStarts(s).size(); ++k) w += 10;
  return w;
}

TEST(WordShape, LettersCarryTheirMarks) {
  const struct {
    const char* name;
    std::string word;
    std::vector<std::size_t> starts;
  } cases[] = {
      {"bet with dagesh and qamats, resh with qamats, alef", utf8("05D1 05BC 05B8 05E8 05B8 05D0"), {0, 6, 10, 12}},
      {"shin with its dot and a cantillation mark", utf8("05E9 05C1 0591 05B8 05DC"), {0, 8, 10}},
      {"latin with a combining accent", "e\xCC\x81x", {0, 3, 4}},
      {"punctuation is a cluster of its own", utf8("05D0 05B8 002C"), {0, 4, 5}},
      {"a mark with no letter before it stands alone", utf8("05B8 05D0"), {0, 2, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(WordShape::clusterStarts(c.word), c.starts) << c.name;
}

TEST(WordShape, SyllableBoxesLieUnderTheirLetters) {
  // be-re-shit: six letters, 60 pixels, drawn right to left.
  const std::string w = utf8("05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA");
  const auto clusters = WordShape::clusters(w, true, 60, measure);
  ASSERT_EQ(clusters.size(), 6u);
  EXPECT_DOUBLE_EQ(clusters[0].left, 50);  // the bet at the right
  EXPECT_DOUBLE_EQ(clusters[0].right, 60);
  EXPECT_DOUBLE_EQ(clusters[5].left, 0);   // the tav at the left
  EXPECT_DOUBLE_EQ(clusters[5].right, 10);
  // The syllable shi, the shin with its hiriq and the yod of the hiriq male:
  // bytes 12 to 20, the fourth and fifth letters.
  EXPECT_EQ(WordShape::extent(clusters, 12, 20), std::make_pair(10.0, 30.0));
  // Drawn 72 wide (the font rounds otherwise), the letters stretch with it.
  EXPECT_DOUBLE_EQ(WordShape::clusters(w, true, 72, measure)[0].left, 60);
  // Left to right, the first letter is at the left.
  const auto latin = WordShape::clusters("abc", false, 30, measure);
  EXPECT_DOUBLE_EQ(latin[0].left, 0);
  EXPECT_DOUBLE_EQ(latin[2].right, 30);
  // Bytes that touch no letter have no extent.
  EXPECT_EQ(WordShape::extent(latin, 3, 3), std::make_pair(0.0, 0.0));
}

}  // namespace
