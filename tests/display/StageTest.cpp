// The stage's frame, window events, drawing order and the pictures' textures.
#include <gtest/gtest.h>

#include "display/Image.h"
#include "display/InputField.h"
#include "display/TextField.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

using Kind = platform::testing::FakeRenderer2D::Call::Kind;

class StageTest : public StageFixture {};

// The tick runs the EnterFrame listeners and draws nothing; the frame is
// drawn into the window when the loop asks (onDraw): the Render listeners
// (the 3D views), then the tree.
TEST_F(StageTest, AFrameRunsEnterFrameListenersThenDrawsRenderListenersAndTheTree) {
  std::vector<std::string> log;
  stage.addListener(EventType::EnterFrame, [&](Event&) {
    log.push_back("enter frame, drawn frames " + std::to_string(renderer.frames));
  });
  stage.addListener(EventType::Render, [&](Event&) {
    log.push_back("render, drawn frames " + std::to_string(renderer.frames));
  });
  stage.addChild(box("b", 0, 0, 10, 10));
  stage.onFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter frame, drawn frames 0"}));
  EXPECT_EQ(renderer.frames, 0) << "the tick drew";
  ASSERT_TRUE(stage.frameChanged());
  stage.onDraw();
  EXPECT_EQ(log, (std::vector<std::string>{"enter frame, drawn frames 0", "render, drawn frames 0"}));
  EXPECT_EQ(renderer.frames, 1);
  EXPECT_EQ(renderer.frameWidth, 800);
  EXPECT_EQ(renderer.frameHeight, 480);
  EXPECT_EQ(stage.frameCount(), 1);

  window.drawable = false;  // minimised: the tick runs, nothing is drawn
  stage.onFrame();
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(stage.frameChanged());
}

TEST_F(StageTest, ResizeActivateAndQuitReachTheirListeners) {
  std::vector<std::string> log;
  stage.addListener(EventType::Resize, [&](Event&) {
    log.push_back("resize " + std::to_string(stage.stageWidth()) + "x" + std::to_string(stage.stageHeight()));
  });
  stage.addListener(EventType::Activate, [&](Event&) { log.push_back("activate"); });
  stage.onQuit = [&] { log.push_back("quit"); };
  // The fake window's size is changed along with the arguments to onResize, so the two agree when
  // the listener reads the stage's width and height.
  window.widthValue = 1200;
  window.heightValue = 600;
  stage.onResize(1200, 600);
  stage.onActivate();
  stage.onQuitRequested();
  EXPECT_EQ(log, (std::vector<std::string>{"resize 1200x600", "activate", "quit"}));
  EXPECT_TRUE(stage.hasListener(EventType::Resize));
  stage.removeListeners(EventType::Resize);
  EXPECT_FALSE(stage.hasListener(EventType::Resize));
}

TEST_F(StageTest, DrawsInStackingOrderSkippingHiddenObjectsAndMultiplyingAlpha) {
  auto parent = group("parent", 10, 0);
  parent->setAlpha(0.5);
  auto bottom = box("bottom", 0, 0, 5, 5);
  auto hidden = box("hidden", 0, 0, 5, 5);
  hidden->setVisible(false);
  auto top = std::make_shared<Shape>();
  // One shape with two drawing commands gives two renderer calls, in the order they were added.
  // With the rectangle of bottom that makes three calls; the hidden box adds none.
  top->fillDisc(3, 3, 2, 0x00FF00, 0.5);
  top->drawLine(0, 0, 4, 4, 2, 0x0000FF);
  parent->addChild(bottom);
  parent->addChild(hidden);
  parent->addChild(top);
  stage.addChild(parent);
  stage.drawFrame();
  ASSERT_EQ(renderer.calls.size(), 3u);
  EXPECT_EQ(renderer.calls[0].kind, Kind::Rect);
  EXPECT_DOUBLE_EQ(renderer.calls[0].alpha, 0.5);
  EXPECT_DOUBLE_EQ(renderer.calls[0].transform.tx, 10);
  EXPECT_EQ(renderer.calls[1].kind, Kind::Disc);
  // The parent's 0.5 times the disc's own 0.5. The rectangle above has no alpha of its own and so
  // keeps the parent's 0.5.
  EXPECT_DOUBLE_EQ(renderer.calls[1].alpha, 0.25);
  EXPECT_EQ(renderer.calls[2].kind, Kind::Line);
}

TEST_F(StageTest, ImagesOfOnePictureShareOneTextureAndReuploadWhenRewritten) {
  auto picture = std::make_shared<platform::Picture>(4, 4);
  auto a = std::make_shared<Image>(picture);
  // Smoothing belongs to each draw call and not to the texture, which is why two images with
  // different smoothing can still share one upload.
  auto b = std::make_shared<Image>(picture, Smoothing::Pixelated);
  b->setPosition(100, 0);
  b->setScale(3);
  stage.addChild(a);
  stage.addChild(b);
  stage.drawFrame();
  EXPECT_EQ(renderer.textureUploadCount(), 1);
  ASSERT_EQ(renderer.calls.size(), 2u);
  EXPECT_EQ(renderer.calls[0].texture, renderer.calls[1].texture);
  EXPECT_TRUE(renderer.calls[0].smooth);
  EXPECT_FALSE(renderer.calls[1].smooth);
  // The scale travels in the transform, while the width passed to the renderer stays the picture's
  // own 4 pixels.
  EXPECT_DOUBLE_EQ(renderer.calls[1].transform.a, 3);
  EXPECT_DOUBLE_EQ(renderer.calls[1].width, 4);

  stage.drawFrame();
  EXPECT_EQ(renderer.textureUploadCount(), 1) << "an unchanged frame uploads nothing";

  // The word hint makes light pixels clear: rewritten pixels go up once.
  picture->setPixel32(0, 0, 0x00FFFFFF);
  // Only b is told of the change, yet a shows the same picture. One more upload serves both,
  // taking the count from 1 to 2.
  b->pictureChanged();
  stage.drawFrame();
  EXPECT_EQ(renderer.textureUploadCount(), 2);
  EXPECT_EQ(renderer.textures.at(renderer.calls[0].texture).getPixel32(0, 0), 0x00FFFFFFu);

  // The texture goes when the last Image showing it goes.
  stage.removeChildren();
  // The stage has let go of both images, so these resets destroy them. Dropping a releases nothing
  // because b still uses the texture; dropping b brings the count to 1, although the test still
  // holds the picture itself.
  a.reset();
  EXPECT_EQ(renderer.releases, 0);
  b.reset();
  EXPECT_EQ(renderer.releases, 1);
}

TEST_F(StageTest, PicturesFromBuiltInBytesAreDecodedOnceAndShared) {
  platform::testing::FakeScheduler scheduler;
  platform::testing::FakeImageDecoder decoder(scheduler);
  static const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  auto first = Image::builtInPicture(png, decoder);
  auto second = Image::builtInPicture(png, decoder);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->width(), 8);  // the test decoder's pictures are 8 x 8
  EXPECT_EQ(Image::builtInPicture({}, decoder), nullptr);
  // The cache holds no picture itself: once nothing else does, it goes.
  const std::weak_ptr<platform::Picture> held = first;
  first.reset();
  second.reset();
  EXPECT_TRUE(held.expired());
  EXPECT_NE(Image::builtInPicture(png, decoder), nullptr);
}

TEST_F(StageTest, AFocusedFieldThatLeavesTheStageLosesTheKeyboard) {
  auto field = std::make_shared<TextField>(text);
  field->setText("select me");
  stage.addChild(field);
  clickAt(10, 10);
  EXPECT_EQ(stage.focus(), field.get());
  // The test's own pointer keeps the field alive, so the focus is cleared by leaving the stage and
  // not by the field's destruction. It also lets the selection be read afterwards.
  stage.removeChild(field.get());
  EXPECT_EQ(stage.focus(), nullptr);
  key(platform::Key::A, true);  // goes nowhere
  EXPECT_EQ(field->selectedText(), "");
}

// A key goes to the focused field first; with no field focused, or one that
// leaves the key, a key going down is the stage's KeyDown (and a key coming
// up is nothing).
TEST_F(StageTest, KeysWithoutAFocusedFieldAreTheStagesKeyDown) {
  int keyDowns = 0;
  stage.addListener(EventType::KeyDown, [&](Event&) { ++keyDowns; });
  key(platform::Key::Enter);
  EXPECT_EQ(keyDowns, 1);
  stage.onKey(platform::KeyEvent{platform::Key::Enter, false});
  EXPECT_EQ(keyDowns, 1);

  auto field = std::make_shared<InputField>(text);
  field->setText("typed");
  field->setWidth(200);
  field->setHeight(28);
  stage.addChild(field);
  clickAt(190, 10);  // the caret at the end
  ASSERT_EQ(stage.focus(), field.get());
  key(platform::Key::Backspace);
  EXPECT_EQ(field->text(), "type");
  EXPECT_EQ(keyDowns, 1) << "the field took it";
  key(platform::Key::Escape);
  EXPECT_EQ(keyDowns, 2) << "the field leaves Escape";
}

TEST_F(StageTest, ANonSelectableFieldTakesNoFocus) {
  auto field = std::make_shared<TextField>(text);
  field->setSelectable(false);
  field->setText("Submit Form");
  stage.addChild(field);
  std::string target;
  stage.addListener(EventType::Click, [&](Event& e) { target = nameOf(e.target, stage); });
  // The name is set after the listener is added but before the click, which is enough because the
  // listener reads it only when the event arrives.
  field->setName("label");
  clickAt(10, 10);
  EXPECT_EQ(stage.focus(), nullptr);
  EXPECT_EQ(target, "label") << "it is still hit by its box";
}

}  // namespace
}  // namespace lumeno::testing
