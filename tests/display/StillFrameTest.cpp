// A still window is not drawn again: a frame whose 2D pass draws what the
// last drawn one did is skipped (the loop does not swap), and anything that
// changes what the window shows brings the drawing back.
#include <gtest/gtest.h>

#include <memory>

#include "display/Image.h"
#include "display/StageFixture.h"
#include "display/TextField.h"

namespace lumeno::testing {
namespace {

class StillFrameTest : public StageFixture {
 protected:
  std::shared_ptr<Shape> box = std::make_shared<Shape>();

  void SetUp() override {
    box->fillRect(0, 0, 100, 50, 0x336699);
    stage.addChild(box);
  }
  // One frame as the loop runs it; whether the stage asked for it to be
  // drawn and swapped, and the renderer drew it.
  bool drawn() {
    const int before = renderer.frames;
    platform::runFrame(stage);
    EXPECT_EQ(renderer.frames != before, stage.frameChanged());
    return stage.frameChanged();
  }
};

TEST_F(StillFrameTest, AFrameLikeTheLastIsNotDrawnAgain) {
  EXPECT_TRUE(drawn()) << "the first frame";
  EXPECT_FALSE(drawn());
  EXPECT_FALSE(drawn());
  EXPECT_EQ(renderer.frames, 1);
}

TEST_F(StillFrameTest, EveryChangeToWhatTheTreeDrawsIsDrawn) {
  drawn();
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  auto other = std::make_shared<Shape>();
  other->fillRect(0, 0, 10, 10, 0xFF0000);
  const std::vector<Change> changes = {
      {"moved", [&] { box->setX(5); }},
      {"scaled", [&] { box->setScaleX(1.03); }},
      {"faded", [&] { box->setAlpha(0.5); }},
      {"hidden", [&] { box->setVisible(false); }},
      {"shown", [&] { box->setVisible(true); }},
      {"added", [&] { stage.addChild(other); }},
      {"restacked", [&] { stage.setChildIndex(other.get(), 0); }},
      {"removed", [&] { stage.removeChild(other.get()); }},
      {"recoloured", [&] { box->clear(), box->fillRect(0, 0, 100, 50, 0x993366); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn()) << "and then still again";
  }
}

TEST_F(StillFrameTest, ANewTextIsDrawnThoughItsTextureKeepsItsName) {
  auto field = std::make_shared<TextField>(text);
  field->setText("one");
  stage.addChild(field);
  drawn();
  EXPECT_FALSE(drawn());
  field->setText("two");
  EXPECT_TRUE(drawn());
}

// The stage records its 2D pass, but the textures of what it drew belong to
// the renderer behind it: a picture or a text that outlives the stage (a
// scene dropped after the window's stage) gives them back to that renderer.
TEST_F(StillFrameTest, ObjectsThatOutliveTheirStageGiveTheirTexturesBackToTheRenderer) {
  auto picture = std::make_shared<platform::Picture>(4, 4);
  auto image = std::make_shared<Image>(picture);
  auto field = std::make_shared<TextField>(text);
  field->setText("one\ntwo");
  {
    Stage own{window, renderer};
    own.addChild(image);
    own.addChild(field);
    platform::runFrame(own);
    EXPECT_EQ(renderer.liveTextureCount(), 3) << "the picture and the text's two lines";
  }
  image.reset();
  field.reset();
  EXPECT_EQ(renderer.liveTextureCount(), 0);
}

// What drawing made goes back on asking, through every container: the
// textures of a picture and of each line of text. The picture itself stays
// (it may be the only copy), and the next draw makes the textures again.
TEST_F(StillFrameTest, ReleasingWhatWasDrawnGivesEveryTextureBackAndTheNextDrawMakesThemAgain) {
  auto picture = std::make_shared<platform::Picture>(4, 4);
  auto image = std::make_shared<Image>(picture);
  auto field = std::make_shared<TextField>(text);
  field->setText("one\ntwo");
  auto inner = std::make_shared<Container>();
  inner->addChild(field);
  auto outer = std::make_shared<Container>();
  outer->addChild(image);
  outer->addChild(inner);
  stage.addChild(outer);
  stage.onFrame();
  ASSERT_EQ(renderer.liveTextureCount(), 3);
  const int renders = text.renders;

  outer->releaseDrawing();
  EXPECT_EQ(renderer.liveTextureCount(), 0);
  EXPECT_EQ(image->picture(), picture);

  stage.invalidate();
  stage.onFrame();
  EXPECT_EQ(renderer.liveTextureCount(), 3);
  EXPECT_EQ(text.renders, renders + 2) << "both lines rendered again";
}

TEST_F(StillFrameTest, WhatChangesBeneathThe2DPassBringsTheDrawingBack) {
  drawn();
  stage.invalidate();
  EXPECT_TRUE(drawn()) << "asked for (a 3D view drew anew)";
  stage.onResize(800, 480);
  EXPECT_TRUE(drawn()) << "resized";
  stage.onPictureLost();
  EXPECT_TRUE(drawn()) << "uncovered";
  stage.onActivate();
  EXPECT_TRUE(drawn()) << "brought back";
  EXPECT_FALSE(drawn());
}

TEST_F(StillFrameTest, AFrameSomeoneLooksAtIsAlwaysDrawn) {
  int looked = 0;
  stage.onFrameDrawn = [&] { ++looked; };
  EXPECT_TRUE(drawn());
  EXPECT_TRUE(drawn());
  EXPECT_EQ(looked, 2);
}

TEST_F(StillFrameTest, AMinimisedWindowDrawsNothingAndAsksForNoSwap) {
  window.drawable = false;
  EXPECT_FALSE(drawn());
  window.drawable = true;
  EXPECT_TRUE(drawn()) << "the first frame it can show";
}

}  // namespace
}  // namespace lumeno::testing
