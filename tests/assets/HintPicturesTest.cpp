// The word hint of lessons 6 to 8 on every word picture the app ships, in
// both letter styles: the word's ink, cut out of its picture and drawn at the
// hint's size, stands at least 60 px high in an 800 x 480 window (where the
// lessons' layout is drawn at 0.97 of its height) and fits the hint card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/PngCheck.h"
#include "content/AssetPaths.h"
#include "content/LessonContent.h"
#include "lessons/WordBuildingLesson.h"
#include "platform/Picture.h"

namespace fs = std::filesystem;

namespace lumeno::testing {
namespace {

constexpr double LayoutToWindowAt800By480 = 0.97;

TEST(HintPictures, EveryWordShowsAtLeastSixtyPixelsHighAt800By480InBothStyles) {
  const auto& words = LessonContent::builtIn().MergedArrays;
  ASSERT_FALSE(words.empty());
  double lowest = 1e9;
  for (const std::string& entry : words)
    for (LetterStyle style : {LetterStyle::Block, LetterStyle::Script}) {
      const fs::path path = fs::path(LUMENO_APP_DIR_PATH) / wordPicturePath(splitEntry(entry).gloss, style);
      SCOPED_TRACE(path.string());
      std::ifstream in(path, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      const PngPixels png = decodeRgbaPng(bytes);
      ASSERT_EQ(png.error, "");
      platform::Picture picture(static_cast<int>(png.width), static_cast<int>(png.height));
      picture.rgba() = png.rgba;
      const auto ink = WordBuildingLesson::inkOnly(*WordBuildingLesson::hintPicture(picture));
      ASSERT_TRUE(ink) << "the hint would show no ink";
      const glm::dvec2 size = WordBuildingLesson::hintInkSize(ink->width(), ink->height());
      EXPECT_GE(size.y * LayoutToWindowAt800By480, 60);
      EXPECT_LE(size.x, WordBuildingLesson::HintMaxWidth + 1e-9);
      lowest = std::min(lowest, size.y * LayoutToWindowAt800By480);
    }
  RecordProperty("lowest_hint_px_at_800x480", std::to_string(lowest));
}

}  // namespace
}  // namespace lumeno::testing
