/*
 * Plays the window's part for a Stage built on a fake window and renderer, feeding it pointer, key
 * and frame calls directly. Press, release and move all pass through pointer() to
 * Stage::onPointer, while frames() runs whole loop frames, which anything counted in ticks depends
 * on. Shapes and containers made here join in once a test adds them to the stage.
 */
#pragma once
// A stage on the test backends, with helpers that act as the window would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/Shape.h"
#include "display/Stage.h"
#include "platform/testing/FakeRenderer2D.h"
#include "platform/testing/FakeServices.h"

namespace lumeno::testing {

class StageFixture : public ::testing::Test {
 protected:
  platform::testing::FakeWindow window;
  platform::testing::FakeRenderer2D renderer;
  platform::testing::FakeTextRasterizer text;
  // Declared after the window and the renderer, so it is built after them and destroyed before
  // them.
  Stage stage{window, renderer};

  void pointer(platform::PointerAction action, double x, double y) {
    stage.onPointer(platform::PointerEvent{action, x, y});
  }
  void press(double x, double y) { pointer(platform::PointerAction::Down, x, y); }
  void release(double x, double y) { pointer(platform::PointerAction::Up, x, y); }
  void move(double x, double y) { pointer(platform::PointerAction::Move, x, y); }
  void clickAt(double x, double y) {
    press(x, y);
    release(x, y);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) platform::runFrame(stage);
  }
  void key(platform::Key k, bool ctrl = false, bool shift = false) {
    // The event's default is a key going down; a key coming up needs its own KeyEvent.
    platform::KeyEvent e;
    e.key = k;
    e.ctrl = ctrl;
    e.shift = shift;
    stage.onKey(e);
  }

  // A named shape with one filled rectangle from (0, 0).
  static std::shared_ptr<Shape> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->setName(name);
    s->setPosition(x, y);
    s->fillRect(0, 0, w, h, 0x808080);
    return s;
  }
  static std::shared_ptr<Container> group(const std::string& name, double x, double y) {
    auto c = std::make_shared<Container>();
    c->setName(name);
    c->setPosition(x, y);
    return c;
  }
};

inline std::string nameOf(const DisplayObject* o, const Stage& stage) {
  if (!o) return "-";
  if (o == &stage) return "stage";
  return o->name();
}

}  // namespace lumeno::testing
