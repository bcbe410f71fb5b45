// Reading a built row: the reading order, the marks attached to their
// letters, the tokens, and what the read takes off the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardReading.h"

namespace lumeno::testing {
namespace {

using board::BoardReading;
using Objects = BoardReading::Objects;

// A block at (x, y) in units of the scale, on the board (z = -22) unless raised.
struct Placed {
  std::string name;
  // In units of the scale: build() multiplies both by it and then adds 10 to y, so {-1.38, 0} at
  // scale 0.7 lands at posX -0.966, posY 10.
  double x, y;
  // In world units, not multiplied by the scale, so a raised block has to spell the scale out: -22
  // + 1.2 * 0.7 = -21.16 fits a 0.7 board only.
  double z = -22;
};

// A read may erase blocks from `objects`, so the order is build(), read(), then namesOnBoard() for
// what survived. Another build() starts from a full board again.
class BoardReadingTest : public ::testing::Test {
 protected:
  // Used both by build() to place the blocks and by read() to judge their distances, so a test
  // that changes it must do so before build().
  double scale = 0.7;
  Objects objects;

  // The fixed objects (46 stand-ins) and then the built blocks in order.
  void build(const std::vector<Placed>& built) {
    objects.clear();
    // The same 46 is the offset in built() and namesOnBoard(); the three must change together.
    for (int i = 0; i < 46; ++i) {
      auto fixed = std::make_shared<render::Object3D>();
      fixed->Name = i == 0 ? "BackGround" : "Alef";
      fixed->isBackGroundObject = i == 0;
      // The fixed blocks lie at board level too, so height does not tell a fixed "Alef" from a
      // built one.
      fixed->posZ = -22;
      objects.push_back(fixed);
    }
    for (const Placed& b : built) {
      auto block = std::make_shared<render::Object3D>();
      block->Name = b.name;
      block->posX = b.x * scale;
      block->posY = 10 + b.y * scale;
      block->posZ = b.z;
      objects.push_back(block);
    }
  }
  // `i` counts in building order on the list as it is now: once a read has removed a block, later
  // indices shift. The list owns the block, so the pointer must not be kept across a read that
  // removes it or a new build().
  render::Object3D* built(std::size_t i) { return objects[46 + i].get(); }
  std::optional<HavaraTokens> read(std::size_t releasedBuilt) {
    return BoardReading(scale).readRow(objects, built(releasedBuilt));
  }
  std::vector<std::string> namesOnBoard() const {
    std::vector<std::string> names;
    for (std::size_t i = 46; i < objects.size(); ++i) names.push_back(objects[i]->Name);
    return names;
  }
};

// Spacings as the board's snap leaves them: 1.38 beside, 1.65 under.
constexpr double Beside = 1.38;
// Negative because y grows upwards. Along the row the next block in reading order is at -Beside,
// since rows read from right to left.
constexpr double Under = -1.65;

struct RowCase {
  const char* what;
  std::vector<Placed> row;
  // Index into `row` in building order, which need not be the reading order.
  std::size_t released;
  HavaraTokens tokens;
  // In building order, because the blocks that stay keep their places in the list: a row read as
  // Alef, Bet, Gimel can be left as Gimel, Bet, Alef.
  std::vector<std::string> left;  // the built blocks still on the board afterwards
};

TEST_F(BoardReadingTest, RowsReadAsTheirBlocksSay) {
  // Blocks left out of the tokens do not share one fate: Chirik_Chaser before Chirik_male stays on
  // the board, while Kamaz before Cholam_male is removed.
  const std::vector<RowCase> cases = {
      {"a letter with its mark, then a letter",
       {{"Bet", 0, 0}, {"Kamaz", 0, Under}, {"Tet", -Beside, 0}}, 0, {"Bet-Kamaz", "Tet"}, {"Bet", "Kamaz", "Tet"}},
      {"hiriq under a letter before a hiriq male reads as one",
       {{"Bet", 0, 0}, {"Chirik_Chaser", 0, Under}, {"Chirik_male", -Beside, 0}}, 0, {"Bet-Chirik_male"},
       {"Bet", "Chirik_Chaser", "Chirik_male"}},
      {"a row mark joins the letter before it",
       {{"Lamed", 0, 0}, {"Cholam_male", -Beside, 0}}, 1, {"Lamed-Cholam_male"}, {"Lamed", "Cholam_male"}},
      {"a mark under a letter before a row mark is not read and goes",
       {{"Lamed", 0, 0}, {"Cholam_male", -Beside, 0}, {"Kamaz", 0, Under}}, 0, {"Lamed-Cholam_male"},
       {"Lamed", "Cholam_male"}},
      {"shuruk at the start is a token of its own",
       {{"shuruk", 0, 0}, {"Bet", -Beside, 0}}, 1, {"shuruk", "Bet"}, {"shuruk", "Bet"}},
      {"another row mark at the start adds nothing but stays",
       {{"Cholam_male", 0, 0}, {"Bet", -Beside, 0}}, 1, {"Bet"}, {"Cholam_male", "Bet"}},
      {"a second row mark adds nothing",
       {{"Bet", 0, 0}, {"Cholam_male", -Beside, 0}, {"shuruk", -2 * Beside, 0}}, 0, {"Bet-Cholam_male"},
       {"Bet", "Cholam_male", "shuruk"}},
      {"the middle letter reads the whole row from its right end, whatever the building order",
       {{"Gimel", -2 * Beside, 0}, {"Bet", -Beside, 0}, {"Alef", 0, 0}}, 1, {"Alef", "Bet", "Gimel"},
       {"Gimel", "Bet", "Alef"}},
      {"a second row elsewhere on the board goes",
       {{"Bet", 0, 0}, {"Tet", -Beside, 0}, {"Mem", 0, -5}, {"Nun", -Beside, -5}}, 0, {"Bet", "Tet"},
       {"Bet", "Tet"}},
      {"an under-mark standing in the row goes and ends the walk",
       {{"Bet", 0, 0}, {"Kamaz", -Beside, 0}, {"Tet", -2 * Beside, 0}}, 0, {"Bet"}, {"Bet"}},
      {"a mark released under a letter reads that letter's row",
       {{"Shin", 0, 0}, {"Patach", 0, Under}, {"Lamed", -Beside, 0}}, 1, {"Shin-Patach", "Lamed"},
       {"Shin", "Patach", "Lamed"}},
      {"a stacked block on the row is taken off",
       {{"Bet", 0, 0}, {"Dalet", 0, 0, -22 + 1.2 * 0.7}}, 0, {"Bet"}, {"Bet"}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.row);
    const auto tokens = read(c.released);
    // Must be an ASSERT, as the next line dereferences the optional. A failure here ends the test,
    // so the cases after it do not run.
    ASSERT_TRUE(tokens.has_value());
    EXPECT_EQ(*tokens, c.tokens);
    EXPECT_EQ(namesOnBoard(), c.left);
  }
}

TEST_F(BoardReadingTest, EachTokenKnowsTheBlocksItWasReadFrom) {
  // shuruk, Bet with Chirik_Chaser before Chirik_male, Lamed with its
  // Cholam_male, Tet alone; a row mark that adds nothing belongs to no token.
  build({{"shuruk", 0, 0},
         {"Bet", -Beside, 0},
         {"Chirik_Chaser", -Beside, Under},
         {"Chirik_male", -2 * Beside, 0},
         {"Lamed", -3 * Beside, 0},
         {"Cholam_male", -4 * Beside, 0},
         {"shuruk", -5 * Beside, 0},
         {"Tet", -6 * Beside, 0}});
  std::vector<BoardReading::TokenBlocks> blocks;
  // The released block is Lamed, in the middle of the row, yet the blocks are expected from the
  // right end on, one group for each token and in the same order.
  const auto tokens = BoardReading(scale).readRow(objects, built(4), &blocks);
  ASSERT_TRUE(tokens.has_value());
  EXPECT_EQ(*tokens, (HavaraTokens{"shuruk", "Bet-Chirik_male", "Lamed-Cholam_male", "Tet"}));
  std::vector<std::vector<std::string>> names;
  for (const auto& token : blocks) {
    names.emplace_back();
    for (const auto& b : token) names.back().push_back(b ? b->Name : "(none)");
  }
  EXPECT_EQ(names, (std::vector<std::vector<std::string>>{
                       {"shuruk"}, {"Bet", "Chirik_Chaser", "Chirik_male"}, {"Lamed", "Cholam_male"}, {"Tet"}}));
  // `blocks` still holds the four groups of the read above, so this shows that a read without a
  // result empties it rather than leaving it untouched.
  BoardReading(scale).readRow(objects, objects[3].get(), &blocks);
  EXPECT_TRUE(blocks.empty()) << "a read of nothing holds no blocks";
}

TEST_F(BoardReadingTest, WhatReadsNothingLeavesTheBoardAlone) {
  build({{"Kamaz", 0, 0}, {"Bet", 5, 5}, {"Tet", 8, 0, -22 + 1.2 * 0.7}});
  // The reads share one board with no build() between them, so the names checked at the end cover
  // them all.
  EXPECT_FALSE(read(0).has_value()) << "a lone mark";
  EXPECT_FALSE(read(2).has_value()) << "a block stacked above the board level";
  // This one is named "Alef" and lies at board level, so neither its name nor its height is what
  // rules it out.
  EXPECT_FALSE(BoardReading(scale).readRow(objects, objects[3].get()).has_value()) << "a palette block";
  EXPECT_FALSE(BoardReading(scale).readRow(objects, objects[0].get()).has_value()) << "the backdrop";
  EXPECT_FALSE(BoardReading(scale).readRow(objects, nullptr).has_value());
  EXPECT_EQ(namesOnBoard(), (std::vector<std::string>{"Kamaz", "Bet", "Tet"}));
}

TEST_F(BoardReadingTest, AMarkSnappedExactlyUnderCountsAndOneFurtherDoesNot) {
  for (double s : {1.0, 0.7}) {
    scale = s;
    SCOPED_TRACE(s);
    build({{"Bet", 0, 0}, {"Segol", 0, 0}});
    // The mark sits right on the bound, where the distance worked out from the two positions may
    // differ from 1.65 * s in its last bits. The reader has to absorb that, yet refuse a mark 1e-4
    // further down.
    built(1)->posY = built(0)->posY - 1.65 * s;  // as the snap leaves it
    EXPECT_EQ(*read(0), HavaraTokens{"Bet-Segol"});
    build({{"Bet", 0, 0}, {"Segol", 0, 0}});
    built(1)->posY = built(0)->posY - 1.65 * s - 1e-4;
    EXPECT_EQ(*read(0), HavaraTokens{"Bet"});
  }
}

TEST_F(BoardReadingTest, BesideHasItsBoundsInTheBoardScale) {
  BoardReading r(0.7);
  render::Object3D a, b;
  // In world units 1.029 counts and 1.036 does not. A bound left unscaled at 1.47 would let both
  // through, so the second check is the one that notices a forgotten scale.
  b.posX = 1.47 * 0.7;
  EXPECT_TRUE(r.beside(b, a));
  b.posX = 1.48 * 0.7;
  EXPECT_FALSE(r.beside(b, a));
  // Well inside the reach across, so that only the height decides: 0.763 counts, 0.77 does not.
  b.posX = 1.0 * 0.7;
  b.posY = 1.09 * 0.7;
  EXPECT_TRUE(r.beside(b, a));
  b.posY = 1.1 * 0.7;
  EXPECT_FALSE(r.beside(b, a));
}

TEST(MarkGroups, AreComparedWithoutCase) {
  for (const char* n : {"Chataf_kamaz", "Chataf_patach", "Chataf_segol", "Chirik_Chaser", "Kubutz", "Shva", "Segol",
                        "Zere", "Kamaz", "Patach", "KAMAZ", "chirik_chaser"})
    EXPECT_TRUE(board::isNikud(n)) << n;
  for (const char* n : {"Chirik_male", "Cholam_male", "shuruk", "Cholam_chaser", "Shuruk"})
    EXPECT_TRUE(board::isNikudMale(n)) << n;
  // Chirik_male is refused here although Chirik_Chaser is accepted above, so a shared beginning of
  // the name is not enough. Below, "Cholam" alone is likewise no row mark.
  for (const char* n : {"Bet", "Chirik_male", "Shin"}) EXPECT_FALSE(board::isNikud(n)) << n;
  for (const char* n : {"Kamaz", "Bet", "Cholam"}) EXPECT_FALSE(board::isNikudMale(n)) << n;
}

}  // namespace
}  // namespace lumeno::testing
