/*
 * Opens a window with a stage on it and advances both by hand, so the caller decides when a turn
 * or a frame happens.
 */
#include "SceneRig.h"

#include <cstdio>

#include "platform/sdl/SdlLoop.h"

namespace lumeno::bench {

SceneRig::SceneRig(const std::string& name) {
  std::string error;
  platform = platform::SdlPlatform::open({800, 480, "Lumeno " + name, false}, error);
  // globals and stage stay null too, so callers test platform before anything else.
  if (!platform) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return;
  }
  globals = std::make_unique<Globals>(platform->services());
  globals->NavigateScenes = [](int) {};
  stage = std::make_unique<Stage>(platform->window(), platform->services().renderer2D);
}

SceneRig::~SceneRig() = default;

void SceneRig::runUntil(const std::function<bool()>& done) {
  while (!done()) platform->loop().runTurn(platform->window(), idle_, false);
}

void SceneRig::frame() {
  stage->onFrame();
  // An unchanged stage is neither drawn nor swapped.
  if (!stage->frameChanged()) return;
  platform->window().beginFrame();
  stage->onDraw();
  platform->window().swap();
}

}  // namespace lumeno::bench
