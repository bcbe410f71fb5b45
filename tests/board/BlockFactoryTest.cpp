// The block factory: how lesson blocks look, and one texture per picture and
// style and one set of buffers per mesh size in a context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "board/BlockFactory.h"
#include "platform/Log.h"
#include "platform/testing/FakeGpu.h"
#include "ui/PngSizeDecoder.h"

namespace lumeno::testing {
namespace {

using board::BlockFactory;
using board::LetterStyle;

// Each test starts with a fresh factory attached to its own fake context. The decoder is declared
// before the factory because members are built in that order and the factory's constructor takes
// it.
class BlockFactoryTest : public ::testing::Test {
 protected:
  PngSizeDecoder decoder;
  BlockFactory factory{decoder};
  platform::testing::FakeGpuContext gpu;
  void SetUp() override { factory.attach(&gpu); }
};

TEST_F(BlockFactoryTest, ABlockHasTheBlockColoursItsNameAndFacesTheCamera) {
  auto block = factory.block("Kamaz", {1, 2, -22}, 0.7);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Name, "Kamaz");
  EXPECT_EQ(block->EmbientColor, glm::dvec4(1 / 255.0, 2 / 255.0, 2 / 255.0, 1));
  EXPECT_EQ(block->SelectionColor, glm::dvec4(1, 113 / 255.0, 113 / 255.0, 1));
  EXPECT_EQ(block->DiffuseColor, glm::dvec4(104 / 255.0, 234 / 255.0, 210 / 255.0, 1));
  // MaterialColor is a pointer, and this compares addresses: it must point into this very block,
  // not at an equal colour elsewhere.
  EXPECT_EQ(block->MaterialColor, &block->DiffuseColor) << "unselected";
  EXPECT_EQ(block->BoundingBox.size(), 8u) << "its corner box is built";
  // Turned 180 degrees about X in place: the usual pose.
  EXPECT_NEAR(block->modelToWorld[0][0], 1, 1e-12);
  EXPECT_NEAR(block->modelToWorld[1][1], -1, 1e-12);
  EXPECT_NEAR(block->modelToWorld[2][2], -1, 1e-12);
  // The position is unchanged, so the half turn was made about the block's own centre and not
  // about the world's origin.
  EXPECT_EQ(glm::dvec3(block->modelToWorld[3]), glm::dvec3(1, 2, -22));
  EXPECT_NEAR(block->radius, 0.7 / 1.3, 1e-12);
}

TEST_F(BlockFactoryTest, TheBackdropStandsBehindTheBoardTiltedAndIsNeverPicked) {
  auto bg = factory.backdrop();
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->Name, "BackGround");
  EXPECT_TRUE(bg->isBackGroundObject);
  EXPECT_FALSE(bg->IsSelectable);
  EXPECT_EQ(glm::dvec3(bg->modelToWorld[3]), glm::dvec3(0, 16.8, -30));
  // placement . Rx(25) . Ry(180): its model y axis leans towards the viewer.
  const double c = std::cos(25 * std::numbers::pi / 180), s = std::sin(25 * std::numbers::pi / 180);
  // The matrix is indexed column first, so [1][2] is the z part of the model's y axis. The half
  // turn about Y flips x, and only x carries the 1.7 stretch; the y and z columns keep unit
  // length, with cos 25° about 0.906.
  EXPECT_NEAR(bg->modelToWorld[0][0], -1.7, 1e-9);
  EXPECT_NEAR(bg->modelToWorld[1][1], c, 1e-9);
  EXPECT_NEAR(bg->modelToWorld[1][2], s, 1e-9);
  EXPECT_NEAR(bg->modelToWorld[2][2], -c, 1e-9);
  EXPECT_NEAR(bg->radius, 1.7 / 1.5 * 6.1, 1e-9);
}

TEST_F(BlockFactoryTest, BlocksOfOnePictureShareATextureAndBlocksOfOneSizeTheirBuffers) {
  auto a = factory.block("Bet", {0, 0, -22}, 0.7);
  auto b = factory.block("Bet", {1, 0, -22}, 0.7);
  auto c = factory.block("Tet", {2, 0, -22}, 0.7);
  auto big = factory.block("Bet", {3, 0, -22}, 1);
  // The two kinds of sharing are independent: a and c differ in picture but share buffers, while a
  // and big share a picture but not buffers. Four blocks thus need two textures and two meshes.
  EXPECT_EQ(a->texture, b->texture);
  EXPECT_NE(a->texture, c->texture);
  EXPECT_EQ(a->positions, c->positions);
  EXPECT_EQ(a->tris, c->tris);
  EXPECT_NE(a->positions, big->positions);
  EXPECT_EQ(factory.textureCount(), 2);
  // Counted on the context as well as in the factory, so a texture uploaded twice but recorded
  // once would show.
  EXPECT_EQ(gpu.textures.size(), 2u);
  EXPECT_EQ(factory.meshes().meshCount(), 2);
}

TEST_F(BlockFactoryTest, SwitchingTheStyleFiftyTimesMakesNoNewResources) {
  std::vector<std::shared_ptr<render::Object3D>> objects{factory.backdrop()};
  for (const char* name : {"Alef", "Bet", "Kamaz", "shuruk"}) objects.push_back(factory.block(name, {0, 0, -22}, 1));
  factory.restyle(objects, 1, LetterStyle::Script);
  factory.restyle(objects, 1, LetterStyle::Block);
  // The baseline is taken after both styles have been shown once, since the first use of a style
  // may still have to make its textures.
  const int settled = gpu.liveResourceCount();
  for (int i = 0; i < 50; ++i) {
    // i ends at 49, which is odd, so the last switch is to Block, as the check after the loop
    // expects.
    factory.restyle(objects, 1, i % 2 ? LetterStyle::Block : LetterStyle::Script);
    // A board built again on the same context makes nothing new either.
    objects.push_back(factory.block("Alef", {1, 1, -22}, 1));
  }
  EXPECT_EQ(gpu.liveResourceCount(), settled);
  EXPECT_EQ(objects[1]->texture, factory.texture("Alef", LetterStyle::Block)) << "the last switch was to block letters";
  EXPECT_EQ(objects[0]->texture, factory.texture("bg")) << "the backdrop keeps its picture";
}

TEST_F(BlockFactoryTest, AnotherContextStartsAfreshAndNoContextMakesNothing) {
  const auto first = factory.texture("Alef");
  platform::testing::FakeGpuContext other;
  factory.attach(&other);
  // Checked before any texture is asked for: attaching alone must drop the entries of the earlier
  // context, whose ids mean nothing in the new one.
  EXPECT_EQ(factory.textureCount(), 0);
  EXPECT_NE(factory.texture("Alef"), 0u);
  EXPECT_EQ(other.textures.size(), 1u);
  // Besides setting up the checks below, this detaches the factory from the local context before
  // that goes out of scope.
  factory.attach(nullptr);
  // 0 stands for "no texture", and a block that cannot be made comes back as a null pointer, so
  // callers have to check for both.
  EXPECT_EQ(factory.texture("Bet"), 0u);
  EXPECT_EQ(factory.block("Bet", {0, 0, 0}, 1), nullptr);
  (void)first;
}

TEST_F(BlockFactoryTest, AnUnknownPictureGivesNoTextureAndOneLogLine) {
  std::vector<std::string> lines;
  platform::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(factory.texture("NoSuchLetter"), 0u);
  // The sink holds a reference to the local lines, so it must be replaced before the test returns.
  platform::setLogSink({});
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace lumeno::testing
