// The generated pictures: every name the lessons, the UI kit and the word lists
// can ask for exists and is a whole PNG of a sane size, within the budgets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "assets/PngCheck.h"
#include "pictures/BuiltInPictures.h"
#include "ui/UserInterface.h"

namespace fs = std::filesystem;
using lumeno::BuiltInPictures;
using lumeno::testing::checkPng;

namespace {

nlohmann::json readJson(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return nlohmann::json::parse(in, nullptr, false);
}

fs::path sourceDir() { return fs::path(LUMENO_SOURCE_DIR_PATH); }

nlohmann::json content() { return readJson(sourceDir() / "assets/content/lessons.json"); }

std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectPicture(std::span<const std::uint8_t> bytes, const std::string& name) {
  ASSERT_FALSE(bytes.empty()) << name << " is missing";
  auto info = checkPng(bytes);
  ASSERT_TRUE(info.ok) << name << ": " << info.error;
  EXPECT_GE(info.width, 16u) << name;
  EXPECT_GE(info.height, 16u) << name;
  EXPECT_LE(info.width, 4096u) << name;
  EXPECT_LE(info.height, 4096u) << name;
}

std::vector<std::string> mergedWordList(const nlohmann::json& c) {
  std::vector<std::string> out;
  for (const char* list : {"sound2Letter", "sound3Letter", "sound45Letter"})
    for (const auto& e : c[list]) out.push_back(e.get<std::string>());
  return out;
}

std::string glossOf(const std::string& entry) { return entry.substr(0, entry.find('.')); }

// Every texture name of the registry's tables: each letter and vowel name in
// both styles, the third forms and the backgrounds.
TEST(Pictures, EveryRegistryTextureIsBuiltIn) {
  auto c = content();
  const auto& reg = c["textures"];
  std::string suffix = reg["scriptSuffix"];
  std::vector<std::string> names;
  for (const char* group : {"letters", "vowels"})
    for (const auto& n : reg[group]) {
      names.push_back(n);
      names.push_back(n.get<std::string>() + suffix);
    }
  for (const char* group : {"thirdForms", "backgrounds"})
    for (const auto& n : reg[group]) names.push_back(n);
  ASSERT_EQ(names.size(), 105u);
  for (const auto& n : names) expectPicture(BuiltInPictures::texture(n), n);
  EXPECT_EQ(BuiltInPictures::textureNames().size(), names.size());
}

// What the lessons look up: <name> and <name>2 for every letter and vowel
// block they build.
TEST(Pictures, EveryLessonBlockHasBothStyles) {
  auto c = content();
  for (const char* table : {"letters", "vowels"})
    for (const auto& n : c[table]) {
      std::string name = n;
      EXPECT_FALSE(BuiltInPictures::texture(name).empty()) << name;
      EXPECT_FALSE(BuiltInPictures::texture(name + "2").empty()) << name << "2";
    }
  EXPECT_TRUE(BuiltInPictures::texture("NoSuchLetter").empty());
}

// Every picture the UI kit's control table names, the menu picture, and the
// names the lessons compute.
TEST(Pictures, EveryUiPictureIsBuiltIn) {
  const auto& kit = lumeno::UserInterface::controlTable();
  ASSERT_FALSE(kit.empty());
  for (const auto& control : kit) expectPicture(BuiltInPictures::ui(control.picture), control.picture);
  for (const char* n : {"mainmenu", "kotel", "plain", "doneMark", "goOnRing"}) expectPicture(BuiltInPictures::ui(n), n);
  for (int i = 1; i <= 9; ++i) {
    EXPECT_FALSE(BuiltInPictures::ui("HelpImg" + std::to_string(i)).empty()) << i;
    EXPECT_FALSE(BuiltInPictures::ui("Lesson" + std::to_string(i)).empty()) << i;
  }
  const auto c = content();
  for (const auto& v : c["vowels"]) {
    std::string name = v.get<std::string>() + "_info";
    EXPECT_FALSE(BuiltInPictures::ui(name).empty()) << name;
  }
}

// The generator's table gives a size to exactly the kit's pictures, so a
// control the kit gains or loses shows up here.
TEST(Pictures, GeneratorTableMatchesTheKit) {
  auto table = readJson(sourceDir() / "assets/pictures/ui_pictures.json");
  std::set<std::string> generated, kit;
  for (const auto& [name, size] : table["controls"].items()) generated.insert(name);
  for (const auto& control : lumeno::UserInterface::controlTable()) kit.insert(control.picture);
  EXPECT_EQ(generated, kit);
}

// The pictures are drawn at the sizes the table gives, which the layout
// was worked out for.
TEST(Pictures, UiPicturesHaveTheirTableSizes) {
  auto table = readJson(sourceDir() / "assets/pictures/ui_pictures.json");
  for (const char* part : {"controls", "scenes"})
    for (const auto& [name, size] : table[part].items()) {
      auto info = checkPng(BuiltInPictures::ui(name));
      EXPECT_EQ(info.width, size[0].get<std::uint32_t>()) << name;
      EXPECT_EQ(info.height, size[1].get<std::uint32_t>()) << name;
    }
}

void expectWordPictures(const fs::path& maps, const std::vector<std::string>& entries) {
  for (const auto& e : entries) {
    std::string gloss = glossOf(e);
    for (const std::string& file : {gloss + ".png", gloss + "2.png"}) {
      auto bytes = readFile(maps / file);
      expectPicture(bytes, file);
    }
  }
}

TEST(Pictures, EveryWordEntryHasBothMapsPictures) {
  expectWordPictures(fs::path(LUMENO_APP_DIR_PATH) / "maps", mergedWordList(content()));
}

TEST(Pictures, FixtureWordsHaveBothMapsPictures) {
  auto fixture = readJson(sourceDir() / "tests/assets/fixtures/words.json");
  auto entries = mergedWordList(fixture);
  ASSERT_FALSE(entries.empty());
  expectWordPictures(fs::path(LUMENO_FIXTURE_DIR) / "maps", entries);
}

// Budgets: at most 20 MB of pictures in the binary; maps/ at most 15 MB on
// disk and its 190 pictures at most 60 MB decoded. While the word lists are
// being written, the maps budget is projected from the fixture's pictures.
TEST(Pictures, BudgetsHold) {
  auto packs = fs::file_size(LUMENO_TEXTURES_PACK_FILE) + fs::file_size(LUMENO_UI_PACK_FILE);
  EXPECT_LE(packs, 20u * 1000 * 1000);

  constexpr std::uint64_t kWordPictures = 190;
  for (const fs::path& dir : {fs::path(LUMENO_APP_DIR_PATH) / "maps", fs::path(LUMENO_FIXTURE_DIR) / "maps"}) {
    std::uint64_t files = 0, bytes = 0, largestFile = 0, largestDecoded = 0;
    for (const auto& f : fs::directory_iterator(dir)) {
      if (f.path().extension() != ".png") continue;
      auto data = readFile(f.path());
      auto info = checkPng(data);
      ++files;
      bytes += data.size();
      largestFile = std::max<std::uint64_t>(largestFile, data.size());
      largestDecoded = std::max<std::uint64_t>(largestDecoded, std::uint64_t{info.width} * info.height * 4);
    }
    EXPECT_LE(bytes, 15u * 1000 * 1000) << dir;
    EXPECT_LE(largestFile * kWordPictures, 15u * 1000 * 1000) << dir;
    EXPECT_LE(largestDecoded * kWordPictures, 60u * 1000 * 1000) << dir;
    if (dir.parent_path() == fs::path(LUMENO_FIXTURE_DIR)) {
      EXPECT_GT(files, 0u);
    }
  }
}

}  // namespace
