// The texture registry: its 105 names, decoding on first use, and look-ups
// outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LessonContent.h"
#include "content/TextureAssets.h"
#include "platform/Log.h"
#include "ui/PngSizeDecoder.h"

namespace lumeno::testing {
namespace {

TEST(TextureAssets, HoldsThe105NamesOfTheContentTables) {
  PngSizeDecoder decoder;
  TextureAssets textures(decoder);
  // The count is pinned apart from the comparison below, which would still hold if a name went
  // missing from both sides.
  EXPECT_EQ(textures.names().size(), 105u);
  EXPECT_EQ(textures.names(), LessonContent::builtIn().textureNames);
  for (const char* name : {"Alef", "Alef2", "Taf", "Saf2", "Kamaz2", "shuruk", "Shva_Nach2", "Cholam_chaserX", "bg",
                           "bg2", "table"})
    EXPECT_TRUE(textures.contains(name)) << name;
  // Names match by exact case: "Alef" is held, "alef" is not.
  EXPECT_FALSE(textures.contains("alef"));
  EXPECT_FALSE(textures.contains("mainmenu"));
}

TEST(TextureAssets, EveryNameGivesItsPictureDecodedOnceOnFirstUse) {
  PngSizeDecoder decoder;
  TextureAssets textures(decoder);
  // Building the registry decodes nothing, so the 105 counted after the loop all come from the
  // look-ups.
  EXPECT_EQ(decoder.decodes, 0);
  for (const auto& name : textures.names()) {
    auto picture = textures.picture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->empty()) << name;
  }
  EXPECT_EQ(decoder.decodes, 105);
  EXPECT_EQ(textures.decodedCount(), 105);
  auto again = textures.picture("bg2");
  // The count stays at 105 after a repeated look-up, so "bg2" came from the picture already
  // decoded.
  EXPECT_EQ(decoder.decodes, 105);
  EXPECT_EQ(again, textures.picture("bg2"));
}

TEST(TextureAssets, ReleaseLetsGoAndTheNextLookUpDecodesAgain) {
  PngSizeDecoder decoder;
  TextureAssets textures(decoder);
  auto first = textures.picture("Bet");
  textures.release();
  EXPECT_EQ(textures.decodedCount(), 0);
  auto second = textures.picture("Bet");
  EXPECT_EQ(decoder.decodes, 2);
  // The first picture is still in use after release(), so a caller's picture must outlive the
  // registry's hold on it.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->width(), second->width());
}

// Each is said once, however many blocks ask for it.
TEST(TextureAssets, NamesOutsideTheRegistryGiveNothingAndAreLoggedOnce) {
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  PngSizeDecoder decoder;
  TextureAssets textures(decoder, {"Alef", "NoSuchPicture"});
  for (int ask = 0; ask < 3; ++ask) {
    EXPECT_EQ(textures.picture("Bet"), nullptr);            // built in, but not in this registry
    EXPECT_EQ(textures.picture("NoSuchPicture"), nullptr);  // in the registry, not built in
    EXPECT_NE(textures.picture("Alef"), nullptr);
  }
  // The sink writes to the local log by reference, so it is taken off before that log goes away.
  platform::setLogSink({});
  // Six failed look-ups over three rounds leave two lines, "Bet" first because each round asks for
  // it first. The assertion stops the test before a short log is indexed.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("Bet"), std::string::npos);
  EXPECT_NE(log[1].find("NoSuchPicture"), std::string::npos);
}

}  // namespace
}  // namespace lumeno::testing
