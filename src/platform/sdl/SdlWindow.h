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

  // The frames the loop draws whole and shows after a window event that may
  // have changed or lost what the window shows, before it counts the picture
  // on screen as current. The first frame after a resize may still go out in
  // a buffer of the old size (Mesa on X11 gives the window's buffers their
  // new size at a swap; a window drawn into since its last swap shows the
  // old size once more); the next buffer of the chain then has to be drawn
  // and shown at the new size. One frame more for a chain of three buffers.
  static constexpr int FramesAfterWindowEvent = 3;

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool isDrawable() const override { return drawable_ && width_ > 0 && height_ > 0; }
  void startTextInput() override;
  void stopTextInput() override;
  std::string clipboardText() const override;
  void setClipboardText(const std::string& utf8) override;

  // Called by the loop on SDL window events: the new size; minimised, or
  // not (restored, maximised, and also shown or uncovered: a window brought
  // back may say only that).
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
