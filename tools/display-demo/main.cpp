// display-demo: shows the display tree's demonstration form in a window.
//   display-demo [--exercise] [--frames N]
// --exercise types into the fields and works the controls as a learner would
// (for screenshots); --frames ends the program after N frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayDemo.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TtfTextRasterizer.h"

using namespace lumeno;

namespace {

void clickAt(Stage& stage, const DisplayObject& object, double localX, double localY) {
  const Point p = object.localToGlobal(Point{localX, localY});
  stage.onPointer(platform::PointerEvent{platform::PointerAction::Move, p.x, p.y});
  stage.onPointer(platform::PointerEvent{platform::PointerAction::Down, p.x, p.y});
  stage.onPointer(platform::PointerEvent{platform::PointerAction::Up, p.x, p.y});
}

void exercise(Stage& stage, demo::DisplayDemo& d) {
  clickAt(stage, *d.name, 10, 10);
  stage.onTextInput("Dana Levi \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
  clickAt(stage, *d.message, 10, 10);
  stage.onTextInput("Hello there, this message wraps onto a second line.");
  clickAt(stage, *d.female, 8, 8);
  clickAt(stage, *d.country, 10, 10);
  stage.onTextInput("ge");
  clickAt(stage, *d.submit, 100, 15);
  clickAt(stage, *d.country, 10, 10);
  // Hover over the next list row, as a pointer resting there.
  const Point hover = d.countries->localToGlobal(Point{40, 1 + 20 * 1 + 10});
  stage.onPointer(platform::PointerEvent{platform::PointerAction::Move, hover.x, hover.y});
}

}  // namespace

int main(int argc, char** argv) {
  bool doExercise = false;
  long maxFrames = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exercise") == 0)
      doExercise = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      maxFrames = std::atol(argv[++i]);
  }
  std::string error;
  platform::SdlLoop loop;
  auto window = platform::SdlWindow::open({800, 480, "Lumeno display demo", false}, error);
  if (!window) {
    std::fprintf(stderr, "display-demo: %s\n", error.c_str());
    return 1;
  }
  platform::GlesRenderer2D renderer;
  platform::TtfTextRasterizer text;
  Stage stage(*window, renderer);
  stage.onQuit = [&] { loop.requestQuit(); };
  demo::DisplayDemo demo(stage, text);
  if (doExercise) exercise(stage, demo);
  if (maxFrames >= 0)
    stage.addListener(EventType::EnterFrame, [&](Event&) {
      if (stage.frameCount() >= maxFrames) loop.requestQuit();
    });
  return loop.run(*window, stage);
}
