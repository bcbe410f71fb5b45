/*
 * Builds the window in steps that depend on each other: SDL video, GL attributes, window, context.
 * A failed step returns nullptr with a reason. Afterwards the loop keeps the cached size and
 * minimised state current through the note methods, and brackets drawing with beginFrame() and
 * swap().
 */
#include "platform/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace lumeno::platform {

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string& error) {
  // EGL gives the same GL ES path on X11, Wayland and phones.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display could be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  // With no display SDL falls back to a window-less driver; the app would then
  // run unseen, so it says so instead (unless that driver was asked for).
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string chosen = driver ? driver : "";
  if ((chosen == "offscreen" || chosen == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    // No SdlWindow exists yet whose destructor would balance the start above, so it is undone by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display found (DISPLAY is not set); start Lumeno from a desktop session";
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  // From here the destructor cleans up: an early return destroys `w`, which releases whatever was
  // made and quits the subsystems once.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("the window could not be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->glContext_ = SDL_GL_CreateContext(w->window_);
  if (!w->glContext_) {
    error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->glContext_);
  // The loop paces frames at 60 a second itself, whatever the display's refresh.
  SDL_GL_SetSwapInterval(0);
  SDL_GetWindowSize(w->window_, &w->width_, &w->height_);
  // SDL may start with text input switched on; typed text should arrive only after
  // startTextInput().
  SDL_StopTextInput();
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before its window. Either may be null when open() stopped halfway.
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::startTextInput() { SDL_StartTextInput(); }
void SdlWindow::stopTextInput() { SDL_StopTextInput(); }

std::string SdlWindow::clipboardText() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL allocated this text, so SDL must free it, after the copy is made.
  SDL_free(text);
  return out;
}

void SdlWindow::setClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlWindow::noteSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void SdlWindow::noteMinimised(bool minimised) { drawable_ = !minimised; }

void SdlWindow::beginFrame() {
  // Other users of the shared context may leave their own framebuffer, viewport or scissor set.
  // The scissor test goes off before glClear, which would otherwise clear only the scissor
  // rectangle.
  SDL_GL_MakeCurrent(window_, glContext_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  // Read back at once, so width() and height() need not wait for the size event.
  SDL_GetWindowSize(window_, &width_, &height_);
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

}  // namespace lumeno::platform
