// Start-up of the whole app on the real platform: from process start to the
// first drawn splash frame, to the end of the word-picture preload
// (startGame), and to the main menu, with the peak memory at the menu.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/shell/startup_bench
//
// It runs the app's own root and scenes in this process and watches them
// after each frame; it quits once the menu has been drawn a few times.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "display/Stage.h"
#include "platform/SystemServices.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/AppRoot.h"
#include "shell/SceneFactories.h"
#include "shell/splash.h"

namespace {

// Seconds since this process started (from /proc: its start in clock ticks
// since boot, against the time since boot now).
double secondsSinceProcessStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double now = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9;
  return now - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// What the benchmark sees of the app, checked after each frame.
struct Watcher {
  double firstSplashFrame = -1, preloadDone = -1, menuShown = -1, menuPeak = 0;
  long frames = 0, preloadFrame = 0, menuFrame = 0;

  void afterFrame(lumeno::AppRoot& root, lumeno::platform::SystemServices& system) {
    ++frames;
    const auto& scenes = root.SceneList();
    auto* splash = dynamic_cast<lumeno::splash*>(scenes.at(lumeno::AppRoot::Splash).get());
    if (firstSplashFrame < 0 && splash && splash->isTicking() && splash->renderer.context3D())
      firstSplashFrame = secondsSinceProcessStart();
    if (preloadDone < 0 && root.globals()->startGame) {
      preloadDone = secondsSinceProcessStart();
      preloadFrame = frames;
    }
    if (root.numChildren() > 0 && root.childAt(0) == scenes.at(lumeno::AppRoot::MainMenu)) {
      if (menuShown < 0) {
        menuShown = secondsSinceProcessStart();
        menuFrame = frames;
      }
      if (frames - menuFrame == 10) {
        menuPeak = peakMegabytes();
        system.quitApp();
      }
    }
  }
};
}  // namespace

int main() {
  const double opened0 = secondsSinceProcessStart();
  std::string error;
  auto platform = lumeno::platform::SdlPlatform::open({}, error);
  if (!platform) {
    std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
    return 1;
  }
  auto& services = platform->services();
  auto stage = std::make_shared<lumeno::Stage>(platform->window(), services.renderer2D);
  auto root = std::make_shared<lumeno::AppRoot>(services, lumeno::defaultSceneFactories());
  Watcher watcher;
  stage->onFrameDrawn = [&] { watcher.afterFrame(*root, services.system); };
  stage->onQuit = [&services] { services.system.quitApp(); };
  stage->addChild(root);
  platform->run(*stage);
  stage->removeChildren();

  const double fade = (watcher.menuFrame - watcher.preloadFrame) / lumeno::platform::SdlLoop::FramesPerSecond;
  std::printf("main() entered            %7.3f s after process start\n", opened0);
  std::printf("first splash frame drawn  %7.3f s\n", watcher.firstSplashFrame);
  std::printf("word pictures loaded      %7.3f s (startGame)\n", watcher.preloadDone);
  std::printf("main menu shown           %7.3f s, %ld frames after startGame (%.1f s at 60 a second)\n",
              watcher.menuShown, watcher.menuFrame - watcher.preloadFrame, fade);
  std::printf("menu minus the fade       %7.3f s\n",
              watcher.menuShown - lumeno::splash::FadeFrames / lumeno::platform::SdlLoop::FramesPerSecond);
  std::printf("peak memory at the menu   %7.1f MB\n", watcher.menuPeak);
  return 0;
}
