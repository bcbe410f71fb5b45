// The progress plot: its scale, where values and guides are drawn, how a
// long run of attempts is thinned, and what it says with nothing to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "ui/ProgressPlot.h"

namespace lumeno::testing {
namespace {

TEST(ProgressPlot, TheScaleEndsAtARoundNumberAboveEverything) {
  struct Case {
    double value, top;
  };
  for (const Case& c : {Case{0, 1}, Case{0.9, 1}, Case{1, 1}, Case{1.01, 1.2}, Case{2.2, 2.5}, Case{3.3, 4},
                        Case{7, 8}, Case{66, 80}, Case{81, 100}, Case{121, 150}, Case{0.013, 0.015}})
    EXPECT_NEAR(ProgressPlot::roundUp(c.value), c.top, 1e-12) << c.value;
}

TEST(ProgressPlot, ALongRunIsThinnedIntoMeansOfEvenShares) {
  std::vector<double> values(1000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  const auto thinned = ProgressPlot::thinned(values, 40);
  ASSERT_EQ(thinned.size(), 40u);
  EXPECT_DOUBLE_EQ(thinned.front(), 12);   // the mean of 0 .. 24
  EXPECT_DOUBLE_EQ(thinned.back(), 987);   // of 975 .. 999
  EXPECT_EQ(ProgressPlot::thinned({1, 2, 3}, 40), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ProgressPlot::thinned({1, 2, 3, 4, 5}, 2), (std::vector<double>{1.5, 4}));
}

TEST(ProgressPlot, ValuesAndGuidesAreDrawnAtTheirHeights) {
  platform::testing::TestPlatform p;
  ProgressPlot plot(p.text, 460, 124);
  ProgressPlot::Figure f;
  f.title = "Finding letters";
  f.unit = "s";
  f.series = {{"letters", 0x13A49E, {3.0, 2.0, 1.2}}, {"marks", 0x6A5ACD, {}}};
  f.guides = {{1.6, "1.6 s guide"}};
  f.note = "A guide, not a test.";
  plot.show(f);
  EXPECT_DOUBLE_EQ(plot.top(), 4);  // 3 s and 10 % above it
  EXPECT_EQ(plot.pointsShown(0), 3u);
  EXPECT_EQ(plot.pointsShown(1), 0u);
  EXPECT_DOUBLE_EQ(plot.yOf(0), plot.frameBottom());
  EXPECT_DOUBLE_EQ(plot.yOf(4), plot.frameTop());
  EXPECT_NEAR(plot.yOf(2), (plot.frameTop() + plot.frameBottom()) / 2, 1e-9);
  EXPECT_GT(plot.frameRight(), plot.frameLeft());
  const auto texts = plot.texts();
  for (const char* expected : {"Finding letters", "letters", "marks", "1.6 s guide", "A guide, not a test.", "4 s", "0"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST(ProgressPlot, NothingToShowSaysSoAndALongRunSaysItIsThinned) {
  platform::testing::TestPlatform p;
  ProgressPlot plot(p.text, 460, 124);
  ProgressPlot::Figure f;
  f.title = "Timed reading";
  f.series = {{"words a minute", 0, {}}};
  f.guides = {{25, "pre-1A"}, {45, "grade 1"}, {60, "grade 2"}};
  f.note = "Words a minute.";
  f.empty = "No timed reading yet.";
  plot.show(f);
  auto texts = plot.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No timed reading yet."), texts.end());
  EXPECT_DOUBLE_EQ(plot.top(), 80) << "the guides are in the scale all the same";
  // 45 and 60 lie close: their labels stand apart all the same.
  std::vector<double> labels;
  for (const auto& child : plot.children())
    if (child->name() == "guide") labels.push_back(child->y());
  ASSERT_EQ(labels.size(), 3u);
  std::sort(labels.begin(), labels.end());
  for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_GE(labels[i] - labels[i - 1], 12 - 1e-9);
  f.series[0].values.assign(100, 30.0);
  plot.show(f);
  texts = plot.texts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "No timed reading yet."), texts.end());
  EXPECT_EQ(plot.pointsShown(0), ProgressPlot::MaxPoints);
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& t) { return t.find("mean of a share") != std::string::npos; }),
            texts.end());
}

// With nothing to show, what the plot says stands in the frame where no
// guide's dashed line runs through it: the progress page's plots of finding
// letters (one guide near the top) and of timed reading (three), and one
// without guides.
TEST(ProgressPlot, WhatAnEmptyPlotSaysStandsClearOfEveryGuide) {
  struct Case {
    const char* name;
    std::vector<ProgressPlot::Guide> guides;
  };
  const std::vector<Case> cases = {
      {"finding letters", {{1.6, "1.6 s guide"}}},
      {"timed reading", {{25, "pre-1A"}, {45, "grade 1"}, {60, "grade 2"}}},
      {"no guide", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::TestPlatform p;
    ProgressPlot plot(p.text, 462, 120);  // as on the progress page
    ProgressPlot::Figure f;
    f.title = c.name;
    f.series = {{"attempts", 0x13A49E, {}}};
    f.guides = c.guides;
    f.empty = "Nothing yet.";
    plot.show(f);
    const DisplayObject* said = nullptr;
    for (const auto& child : plot.children())
      if (const auto* field = dynamic_cast<const TextField*>(child.get()); field && field->text() == f.empty)
        said = child.get();
    ASSERT_NE(said, nullptr);
    const Rect box = said->bounds();
    EXPECT_GE(box.y, plot.frameTop());
    EXPECT_LE(box.bottom(), plot.frameBottom());
    for (const ProgressPlot::Guide& g : c.guides) {
      const double y = plot.yOf(g.value);  // the line is 2 wide
      EXPECT_TRUE(y + 1 <= box.y || y - 1 >= box.bottom()) << g.label << " at " << y << " runs through the words, "
                                                           << box.y << " to " << box.bottom();
    }
  }
}

}  // namespace
}  // namespace lumeno::testing
