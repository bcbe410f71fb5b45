/*
 * Answers requests for a 3D context on the window's GL context, and reads the window's pixels
 * back. A request waits in pending_ until a posted task checks the current GL context and hands
 * the caller either a new context or an error. The contexts share the placement object with the
 * surface, so a later setPosition reaches them without a call.
 */
#include "platform/sdl/GlesGpuSurface.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/Scheduler.h"
#include "platform/Window.h"

namespace lumeno::platform {

GlesGpuSurface::GlesGpuSurface(Scheduler& scheduler, const Window& window)
    : scheduler_(scheduler), placement_(std::make_shared<GlesSurfacePlacement>()) {
  placement_->window = &window;
}

void GlesGpuSurface::setPosition(double x, double y) {
  placement_->x = x;
  placement_->y = y;
}

void GlesGpuSurface::requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                                    std::function<void(const GpuError&)> onError) {
  pending_ = std::make_shared<Pending>(Pending{std::move(onCreated), std::move(onError)});
  // The task holds only a weak pointer, so dropping pending_ is enough to cancel.
  std::weak_ptr<Pending> weak = pending_;
  // The answer comes on a later turn; a newer request or a cancel in between
  // replaces or drops this one, and a destroyed surface answers nothing.
  scheduler_.post([this, weak] {
    auto pending = weak.lock();
    // The lock is tested first: when it fails the surface may be gone, and pending_ must not be
    // touched.
    if (!pending || pending != pending_) return;
    // Cleared before the callback runs, so that a callback may call requestContext again without
    // losing its new request.
    pending_.reset();
    answer(pending);
  });
}

void GlesGpuSurface::cancelRequest() { pending_.reset(); }

void GlesGpuSurface::answer(const std::shared_ptr<Pending>& pending) {
  GpuError error;
  if (SDL_GL_GetCurrentContext() == nullptr) {
    error = {NoGlContext, "no OpenGL ES context is current"};
  } else {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    // The prefix is needed as well as the number: a desktop OpenGL 4 context has a high enough
    // major version but is not ES.
    if (!version || std::strncmp(version, "OpenGL ES ", 10) != 0 || major < 3)
      error = {GlesTooOld, std::string("OpenGL ES 3.0 is needed; the context is ") + (version ? version : "unknown")};
  }
  if (error.code != 0) {
    if (pending->onError) pending->onError(error);
    return;
  }
  auto context = std::make_shared<GlesGpuContext>(placement_);
  // Forgets contexts nobody holds any more, so the list does not grow with each request.
  std::erase_if(made_, [](const auto& made) { return made.expired(); });
  made_.push_back(context);
  if (pending->onCreated) pending->onCreated(std::move(context));
}

int GlesGpuSurface::liveResourceCount() const {
  int count = 0;
  for (const auto& made : made_)
    if (const auto context = made.lock()) count += context->liveResourceCount();
  return count;
}

Picture GlesGpuSurface::readWindowPixels() const {
  const Window& window = *placement_->window;
  const int w = window.width(), h = window.height();
  Picture picture(w, h);
  if (picture.empty()) return picture;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run from the bottom.
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&picture.rgba()[static_cast<std::size_t>(y) * stride],
                &rows[static_cast<std::size_t>(h - 1 - y) * stride], stride);
  // Drawing may leave any alpha in the framebuffer; the picture is made opaque.
  for (std::size_t i = 3; i < picture.rgba().size(); i += 4) picture.rgba()[i] = 255;
  return picture;
}

}  // namespace lumeno::platform
