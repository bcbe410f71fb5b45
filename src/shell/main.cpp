// Lumeno's entry point: opens the window and runs the event loop.
#include <cstdio>
#include <string>

#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// Until the app root is in place, the window shows black frames.
class BlankListener : public lumeno::platform::WindowListener {
 public:
  explicit BlankListener(lumeno::platform::SdlLoop& loop) : loop_(loop) {}
  void onPointer(const lumeno::platform::PointerEvent&) override {}
  void onKey(const lumeno::platform::KeyEvent&) override {}
  void onTextInput(const std::string&) override {}
  void onResize(int, int) override {}
  void onActivate() override {}
  void onFrame() override {}
  void onQuitRequested() override { loop_.requestQuit(); }

 private:
  lumeno::platform::SdlLoop& loop_;
};

}  // namespace

int main() {
  std::string error;
  lumeno::platform::SdlLoop loop;
  auto window = lumeno::platform::SdlWindow::open({}, error);
  if (!window) {
    std::fprintf(stderr, "lumeno: %s\n", error.c_str());
    return 1;
  }
  BlankListener listener(loop);
  return loop.run(*window, listener);
}
