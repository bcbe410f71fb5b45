#pragma once
// The window's GPU surface on OpenGL ES 3.0: it places the 3D view in the
// window and hands out GlesGpuContexts on the window's one GL context.

#include <functional>
#include <memory>
#include <vector>

#include "platform/GpuContext.h"
#include "platform/Picture.h"
#include "platform/sdl/GlesGpuContext.h"

namespace lumeno::platform {

class Scheduler;
class Window;

class GlesGpuSurface : public GpuSurface {
 public:
  // Error numbers that a context request can report.
  static constexpr int NoGlContext = 1;      // no GL context is current
  static constexpr int GlesTooOld = 2;       // the GL context is not OpenGL ES 3.0 or later

  // `scheduler` delivers the answers to requests on later turns; `window` is
  // the window whose GL context is current and which the 3D view is drawn
  // into. Both must outlive the surface and its contexts.
  GlesGpuSurface(Scheduler& scheduler, const Window& window);

  // The top-left corner of the 3D view in window pixels (fractions are
  // dropped when the view is drawn).
  void setPosition(double x, double y) override;
  double x() const override { return placement_->x; }
  double y() const override { return placement_->y; }

  // On a later turn: onCreated with a new context, or onError when the GL
  // context cannot draw the 3D view (see the error numbers above).
  void requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                      std::function<void(const GpuError&)> onError) override;
  void cancelRequest() override;
  int liveResourceCount() const override;

  // The window's framebuffer as drawn so far in this frame (read it before the
  // frame is swapped), rows from the top, alpha 255.
  Picture readWindowPixels() const;

 private:
  struct Pending {
    std::function<void(std::shared_ptr<GpuContext>)> onCreated;
    std::function<void(const GpuError&)> onError;
  };
  void answer(const std::shared_ptr<Pending>& pending);

  Scheduler& scheduler_;
  std::shared_ptr<GlesSurfacePlacement> placement_;
  std::shared_ptr<Pending> pending_;
  // Every context made, as long as someone holds it.
  mutable std::vector<std::weak_ptr<GlesGpuContext>> made_;
};

}  // namespace lumeno::platform
