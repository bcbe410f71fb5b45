#pragma once
// The real window, loop and GPU surface of a render benchmark, and the
// frame as the app's loop makes it: the scene's frame tick (its view drawn
// into the context's own buffers when it changed), and only when the
// picture changed the window's frame start (it clears the window), the view
// put into it and the buffer swap (which waits for the software rasteriser).

#include <memory>
#include <string>

#include "platform/sdl/GlesGpuSurface.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlWindow.h"
#include "render/SceneRenderer.h"

namespace lumeno::bench {

class BenchWindow : public platform::IgnoringListener {
 public:
  // Opens a window of the given size; ok() is false (and the reason went to
  // stderr) when there is no display.
  BenchWindow(int width, int height);
  ~BenchWindow() override;

  bool ok() const { return window != nullptr; }
  // Shows `renderer` and runs the loop until its context is set up.
  void start(render::SceneRenderer& renderer);
  // Runs the loop until a context of the surface's own arrives (for
  // measurements that draw through the context itself).
  std::shared_ptr<platform::GpuContext> requestContext();
  // A frame that always draws: the window's frame start, `draw`, the swap
  // (for frames made in GL calls of their own, or through a context).
  template <class Draw>
  void frame(Draw&& draw) {
    window->beginFrame();
    draw();
    window->swap();
  }
  // One frame of `renderer` as the app's loop makes it: `tick` (which runs
  // the renderer's frame), then, when the view's picture changed, the
  // window's frame start, the view shown in it and the swap.
  template <class Tick>
  void frame(render::SceneRenderer& renderer, Tick&& tick) {
    const long before = renderer.pictureChanges();
    tick();
    if (renderer.pictureChanges() == before) return;
    window->beginFrame();
    renderer.showInWindow();
    window->swap();
  }

  platform::SdlLoop loop;
  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<platform::GlesGpuSurface> surface;
};

// CPU time of all the process's threads (llvmpipe rasterises on worker
// threads) and of the calling thread alone, in seconds.
double processCpuSeconds();
double threadCpuSeconds();

}  // namespace lumeno::bench
