#pragma once
// The app window on SDL with its OpenGL ES 3.0 context (through EGL). The one
// GL context is shared by the 3D contexts of the scenes and the 2D renderer.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"

struct SDL_Window;

namespace lumeno::platform {

class SdlWindow : public Window {
 public:
  struct Options {
    int width = 800;
    int height = 480;
    std::string title = "Lumeno";
    bool hidden = false;  // tests that only read pixels back
  };

  // Initialises SDL's video and opens the window with a current GL ES 3.0
  // context. nullptr when that fails; `error` then says why in one line
  // (for example that there is no display).
  static std::unique_ptr<SdlWindow> open(const Options& options, std::string& error);
  ~SdlWindow() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool isDrawable() const override { return drawable_ && width_ > 0 && height_ > 0; }
  void startTextInput() override;
  void stopTextInput() override;
  std::string clipboardText() const override;
  void setClipboardText(const std::string& utf8) override;

  // Called by the loop on SDL window events.
  void noteSize(int width, int height);
  void noteMinimised(bool minimised);

  // Begins a frame on the window's own framebuffer: full-window viewport,
  // cleared to black. Shows the frame.
  void beginFrame();
  void swap();

  // Sets the size of the window (tests and the loop's resize path).
  void resize(int width, int height);

  SDL_Window* handle() const { return window_; }
  std::uint32_t id() const;

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool drawable_ = true;
};

}  // namespace lumeno::platform
