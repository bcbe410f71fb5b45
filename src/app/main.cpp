// Lumeno's entry point: opens the platform, puts the app root on the stage
// and runs the event loop until the app quits.
#include <cstdio>
#include <memory>
#include <string>

#include "display/Stage.h"
#include "platform/SystemServices.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/AppRoot.h"
#include "shell/SceneFactories.h"

int main() {
  std::string error;
  auto platform = lumeno::platform::SdlPlatform::open({}, error);
  if (!platform) {
    std::fprintf(stderr, "lumeno: %s\n", error.c_str());
    return 1;
  }
  auto& services = platform->services();
  int status = 0;
  {
    auto stage = std::make_shared<lumeno::Stage>(platform->window(), services.renderer2D);
    stage->onQuit = [&services] { services.system.quitApp(); };
    auto root = std::make_shared<lumeno::AppRoot>(services, lumeno::defaultSceneFactories());
    stage->addChild(root);
    status = platform->run(*stage);
    // The scenes and their GPU and sound objects go before the platform does.
    stage->removeChildren();
  }
  return status;
}
