// Content bounds, hidden children included, and stretching a container by
// setting its width and height.
#include <gtest/gtest.h>

#include "display/Image.h"
#include "display/TextField.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

class BoundsTest : public StageFixture {};

TEST_F(BoundsTest, ContainerBoundsUniteChildrenIncludingHiddenOnes) {
  auto layer = group("layer", 10, 20);
  auto a = box("a", 5, 5, 100, 50);
  auto hidden = box("hidden", 300, 200, 100, 80);
  hidden->setVisible(false);
  auto scaled = group("scaled", -20, 0);
  scaled->setScale(0.5);
  scaled->addChild(box("inner", 0, 0, 40, 40));  // 20 x 20 in the layer
  layer->addChild(a);
  layer->addChild(hidden);
  layer->addChild(scaled);
  layer->addChild(group("empty", 1000, 1000));  // adds nothing

  const Rect local = layer->localBounds();
  EXPECT_DOUBLE_EQ(local.x, -20);
  EXPECT_DOUBLE_EQ(local.y, 0);
  EXPECT_DOUBLE_EQ(local.width, 420);   // -20 .. 400
  EXPECT_DOUBLE_EQ(local.height, 280);  // 0 .. 280
  const Rect inParent = layer->bounds();
  EXPECT_DOUBLE_EQ(inParent.x, -10);
  EXPECT_DOUBLE_EQ(inParent.y, 20);
  EXPECT_DOUBLE_EQ(layer->width(), 420);
  EXPECT_DOUBLE_EQ(layer->height(), 280);
}

TEST_F(BoundsTest, SettingWidthAndHeightScalesSoTheContentTakesThatSize) {
  // The scene layer of an 800 x 480 design fitted into a 1000 x 600 window:
  // back buffer 980 x 600, layer 0.997 w by 0.97 h.
  auto layer = group("UI", 0, 0);
  layer->addChild(box("left", 0, 0, 10, 10));
  auto right = box("right", 790, 470, 10, 10);
  right->setVisible(false);
  layer->addChild(right);
  layer->setWidth(980 * 0.997);
  layer->setHeight(600 * 0.97);
  EXPECT_DOUBLE_EQ(layer->scaleX(), 980 * 0.997 / 800);
  EXPECT_DOUBLE_EQ(layer->scaleY(), 600 * 0.97 / 480);
  EXPECT_NEAR(layer->width(), 977.06, 1e-9);
  EXPECT_NEAR(layer->height(), 582, 1e-9);
  // The stretch is drawn: a child 10 pixels wide at x 790 lands at 790 * scale.
  right->setVisible(true);
  stage.addChild(layer);
  stage.drawFrame();
  const auto& call = renderer.calls.back();
  EXPECT_NEAR(call.transform.tx, 790 * layer->scaleX(), 1e-9);
  EXPECT_NEAR(call.transform.a, layer->scaleX(), 1e-12);
}

TEST_F(BoundsTest, StretchingAContainerWhoseContentStartsAwayFromItsOrigin) {
  auto c = group("c", 0, 0);
  c->addChild(box("b", 100, 0, 50, 20));
  c->setWidth(100);  // the content is 50 wide
  EXPECT_DOUBLE_EQ(c->scaleX(), 2);
  EXPECT_DOUBLE_EQ(c->bounds().x, 200);
  EXPECT_DOUBLE_EQ(c->width(), 100);
}

TEST_F(BoundsTest, AnEmptyContainerIgnoresAWidth) {
  auto c = group("c", 0, 0);
  c->setWidth(500);
  c->setHeight(300);
  EXPECT_DOUBLE_EQ(c->scaleX(), 1);
  EXPECT_DOUBLE_EQ(c->scaleY(), 1);
  EXPECT_DOUBLE_EQ(c->width(), 0);
}

TEST_F(BoundsTest, PicturesShapesAndTextFieldsHaveTheirOwnBounds) {
  auto picture = std::make_shared<Image>(std::make_shared<platform::Picture>(120, 60));
  picture->setScale(0.5);
  EXPECT_DOUBLE_EQ(picture->width(), 60);
  EXPECT_DOUBLE_EQ(picture->height(), 30);
  picture->setWidth(240);
  EXPECT_DOUBLE_EQ(picture->scaleX(), 2);

  auto shape = std::make_shared<Shape>();
  shape->fillDisc(50, 50, 30, 0xFF794B);
  shape->drawLine(38, 38, 62, 62, 6, 0xFAF100);
  EXPECT_DOUBLE_EQ(shape->width(), 60);
  shape->setWidth(40);  // the close control: a disc of radius 30 resized to 40 x 40
  shape->setHeight(40);
  EXPECT_NEAR(shape->scaleX(), 40.0 / 60, 1e-12);
  EXPECT_DOUBLE_EQ(shape->bounds().x, 20 * 40.0 / 60);

  // A text field's width is its box: setting it sizes the box, not the scale.
  TextField field(text);
  field.setWidth(400);
  EXPECT_DOUBLE_EQ(field.width(), 400);
  EXPECT_DOUBLE_EQ(field.scaleX(), 1);
  field.setScale(0.95);
  EXPECT_DOUBLE_EQ(field.width(), 380);
}

TEST_F(BoundsTest, ChildrenKeepStackingOrder) {
  auto c = group("c", 0, 0);
  auto a = box("a", 0, 0, 1, 1), b = box("b", 0, 0, 1, 1), d = box("d", 0, 0, 1, 1);
  c->addChild(a);
  c->addChild(b);
  c->addChildAt(d, 0);
  EXPECT_EQ(c->childIndex(d.get()), 0);
  EXPECT_EQ(c->childIndex(a.get()), 1);
  EXPECT_EQ(c->childIndex(b.get()), 2);
  c->addChild(a);  // re-adding moves it on top
  EXPECT_EQ(c->childIndex(a.get()), 2);
  auto other = group("other", 0, 0);
  other->addChild(b);  // taken from c
  EXPECT_FALSE(c->contains(b.get()));
  EXPECT_EQ(c->numChildren(), 2);
  EXPECT_TRUE(other->contains(b.get()));
  c->addChild(other);
  EXPECT_TRUE(c->contains(b.get()));  // deep
  other->addChild(c);                 // a loop is refused
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(c->childByName("other"), other);
  EXPECT_TRUE(c->removeChild(other.get()));
  EXPECT_FALSE(c->removeChild(other.get()));
  EXPECT_EQ(c->childIndex(other.get()), -1);
}

TEST_F(BoundsTest, AddedAndRemovedReachTheWholeSubtree) {
  auto scene = group("scene", 0, 0);
  auto control = box("control", 0, 0, 5, 5);
  scene->addChild(control);
  std::vector<std::string> log;
  for (auto* o : {static_cast<DisplayObject*>(scene.get()), static_cast<DisplayObject*>(control.get())}) {
    o->addListener(EventType::AddedToStage, [&log, o](Event&) { log.push_back("added " + o->name()); });
    o->addListener(EventType::RemovedFromStage, [&log, o](Event&) {
      log.push_back("removed " + o->name() + (o->stage() ? " on stage" : " off"));
    });
  }
  auto detached = group("detached", 0, 0);
  detached->addChild(scene);  // not on the stage: nothing
  EXPECT_TRUE(log.empty());
  stage.addChild(scene);
  stage.removeChild(scene.get());
  EXPECT_EQ(log, (std::vector<std::string>{"added scene", "added control", "removed scene on stage",
                                           "removed control on stage"}));
  EXPECT_EQ(scene->stage(), nullptr);
}

}  // namespace
}  // namespace lumeno::testing
