#pragma once
// A stage on the test backends with the settings record, for the scenes of
// the shell. Pictures keep their real sizes (PngSizeDecoder); NavigateScenes
// records what it is asked for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Globals.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/testing/TestPlatform.h"
#include "ui/PngSizeDecoder.h"

namespace lumeno::testing {

class SceneFixture : public ::testing::Test {
 protected:
  platform::testing::TestPlatform p;
  PngSizeDecoder decoder{&p.images};  // word pictures decode on a later turn
  platform::Services services{p.scheduler, p.window,  p.gpu,    p.sound,      p.files, decoder,
                              p.storage,   p.http,    p.system, p.renderer2D, p.text};
  Globals globals{services};
  Stage stage{p.window, p.renderer2D};
  std::vector<int> navigations;
  std::vector<std::string> log;

  void SetUp() override {
    globals.NavigateScenes = [this](int n) { navigations.push_back(n); };
    platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    for (const char* path : {"sounds/click.mp3", "sounds/clickerx.mp3", "sounds/s2.mp3", "sounds/s4.mp3"})
      p.sound.files[path] = 1.0;
  }
  void TearDown() override { platform::setLogSink({}); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) platform::runFrame(stage);
  }
  // One turn of the loop: answers context requests and sound loads.
  void turn() { p.scheduler.runTurn(); }
  void pointer(platform::PointerAction action, Point at) { stage.onPointer(platform::PointerEvent{action, at.x, at.y}); }
  void moveTo(Point at) { pointer(platform::PointerAction::Move, at); }
  void clickAt(Point at) {
    moveTo(at);
    pointer(platform::PointerAction::Down, at);
    pointer(platform::PointerAction::Up, at);
  }
  // A key pressed and let go, as the window reports them.
  void tapKey(platform::Key key, bool shift = false, bool ctrl = false) {
    platform::KeyEvent e;
    e.key = key;
    e.shift = shift;
    e.ctrl = ctrl;
    stage.onKey(e);
    e.down = false;
    stage.onKey(e);
  }
  // The name of what has the keyboard focus ("-" for nothing).
  std::string focusName() const {
    const DisplayObject* f = stage.keyFocus();
    return f ? f->name() : "-";
  }
  // The names the focus goes to in `n` presses of Tab (Shift+Tab).
  std::vector<std::string> tabWalk(int n, bool backwards = false) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      tapKey(platform::Key::Tab, backwards);
      seen.push_back(focusName());
    }
    return seen;
  }
  // The middle of an object, in window pixels.
  static Point centreOf(const DisplayObject& object) {
    const Rect r = object.boundsIn(nullptr);
    return Point{r.x + r.width / 2, r.y + r.height / 2};
  }
  std::shared_ptr<platform::testing::FakeGpuContext> context() const {
    return p.gpu.contexts.empty() ? nullptr : p.gpu.contexts.back();
  }
  std::shared_ptr<platform::testing::FakeChannel> channelOf(const std::string& path) const {
    for (auto it = p.sound.channels.rbegin(); it != p.sound.channels.rend(); ++it)
      if ((*it)->path == path) return *it;
    return nullptr;
  }
};

}  // namespace lumeno::testing
