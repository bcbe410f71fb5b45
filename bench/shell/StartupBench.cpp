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

class Watcher : public lumeno::platform::WindowListener {
 public:
  Watcher(lumeno::Stage& stage, lumeno::AppRoot& root, lumeno::platform::SystemServices& system)
      : stage_(stage), root_(root), system_(system) {}
  void onPointer(const lumeno::platform::PointerEvent& e) override { stage_.onPointer(e); }
  void onKey(const lumeno::platform::KeyEvent& e) override { stage_.onKey(e); }
  void onTextInput(const std::string& t) override { stage_.onTextInput(t); }
  void onResize(int w, int h) override { stage_.onResize(w, h); }
  void onActivate() override { stage_.onActivate(); }
  void onQuitRequested() override { system_.quitApp(); }
  void onFrame() override {
    stage_.onFrame();
    ++frames_;
    const auto& scenes = root_.SceneList();
    auto* splash = dynamic_cast<lumeno::splash*>(scenes.at(lumeno::AppRoot::Splash).get());
    if (firstSplashFrame_ < 0 && splash && splash->isTicking() && splash->renderer.context3D()) {
      firstSplashFrame_ = secondsSinceProcessStart();
    }
    if (preloadDone_ < 0 && root_.globals()->startGame) {
      preloadDone_ = secondsSinceProcessStart();
      preloadFrame_ = frames_;
    }
    if (root_.numChildren() > 0 && root_.childAt(0) == scenes.at(lumeno::AppRoot::MainMenu)) {
      if (menuShown_ < 0) {
        menuShown_ = secondsSinceProcessStart();
        menuFrame_ = frames_;
      }
      if (frames_ - menuFrame_ == 10) {
        menuPeak_ = peakMegabytes();
        system_.quitApp();
      }
    }
  }
  double firstSplashFrame_ = -1, preloadDone_ = -1, menuShown_ = -1, menuPeak_ = 0;
  long frames_ = 0, preloadFrame_ = 0, menuFrame_ = 0;

 private:
  lumeno::Stage& stage_;
  lumeno::AppRoot& root_;
  lumeno::platform::SystemServices& system_;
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
  Watcher watcher(*stage, *root, services.system);
  stage->addChild(root);
  platform->run(watcher);
  stage->removeChildren();

  const double fade = (watcher.menuFrame_ - watcher.preloadFrame_) / lumeno::platform::SdlLoop::FramesPerSecond;
  std::printf("main() entered            %7.3f s after process start\n", opened0);
  std::printf("first splash frame drawn  %7.3f s\n", watcher.firstSplashFrame_);
  std::printf("word pictures loaded      %7.3f s (startGame)\n", watcher.preloadDone_);
  std::printf("main menu shown           %7.3f s, %ld frames after startGame (%.1f s at 60 a second)\n",
              watcher.menuShown_, watcher.menuFrame_ - watcher.preloadFrame_, fade);
  std::printf("menu minus the fade       %7.3f s\n",
              watcher.menuShown_ - lumeno::splash::FadeFrames / lumeno::platform::SdlLoop::FramesPerSecond);
  std::printf("peak memory at the menu   %7.1f MB\n", watcher.menuPeak_);
  return 0;
}
