#pragma once
// RenderedScene: the display-bound base of every 3D scene (the splash, the
// main menu, the lessons). It is a full-window container whose 3D view is
// drawn by a SceneRenderer on the GPU surface behind the 2D display, with the
// scene's 2D layer `UI` above it.
//
// Each time the scene is added to the stage it starts afresh:
//   1. the layer UI is put at the bottom of the scene (above the 3D view);
//   2. onShown() runs (the scene resets its visit and starts its sounds);
//   3. the renderer asks for a GPU context, and the stage's resizes refit
//      the view and the layer.
// When the context is ready (camera, light and program made for LitObjects)
// Create_objects() runs and the per-frame tick starts: onFrame() on every
// EnterFrame of the stage; the view's picture goes into the window at every
// Render of the stage. Fitting places UI at the view's offset and
// stretches it so that its content's bounds take the layer size.
// If no context can be had, the failure is logged, the layer is fitted all
// the same and onContextFailed() runs.
//
// With the trace "gpu" on (LUMENO_TRACE), each scene writes one log line once
// it is built on its new context: "gpu: <scene name>: contexts <n>, 2D
// textures <m>", the buffers, textures and programs that all GPU contexts
// hold then (the scene's own included) and the 2D layer's live textures, so
// that a soak can see whether leaving a scene gives back what it took. The
// trace "memory" adds "memory: <scene name>: heap in use <n> kB, free in the
// heap <m> kB" at the same moment: what the allocator counts as allocated,
// and what it keeps free, to tell the app's own growth from the allocator's.
//
// clearListeners() is the teardown a scene runs before it navigates away: it
// removes every stage listener the scene added for this visit, drops a
// pending context request and disposes the context. It also runs when the
// scene is taken off the stage while still running.

#include <memory>
#include <vector>

#include "display/Container.h"
#include "display/Event.h"
#include "platform/Services.h"
#include "render/SceneRenderer.h"

namespace lumeno {
class Stage;
}

namespace lumeno::render {

class RenderedScene : public Container {
 public:
  // `platform` (window, GPU surface) must outlive the scene. Nothing happens
  // until the scene is added to the stage.
  RenderedScene(platform::Services& platform, SceneRenderer::Content content);
  ~RenderedScene() override;

  // The scene's 2D layer, drawn above the 3D view.
  std::shared_ptr<Container> UI;
  // The scene's renderer: context, camera, light, program, objects.
  SceneRenderer renderer;

  // The teardown before leaving (see above). Safe to call more than once.
  void clearListeners();

  // True from the start of a visit until clearListeners().
  bool isRunning() const { return running_; }
  // True while the per-frame tick runs.
  bool isTicking() const { return frameListener_ != 0; }

  // Adds a listener to the stage for this visit; clearListeners removes it.
  // Nothing when the scene is not on a stage.
  void listenOnStage(EventType type, DisplayObject::Listener listener);

 protected:
  // Runs at every start, after UI is in place and before the context is
  // requested.
  virtual void onShown() {}
  // Runs when the context is ready (after the first fitting): build the
  // scene's objects into renderer.objects.
  virtual void Create_objects() {}
  // What the context's arrival builds; the default is Create_objects(). A
  // base class that prepares around the scene's own objects overrides it.
  virtual void buildScene() { Create_objects(); }
  // Runs once at the end of every visit's clearListeners (however the scene
  // is left): the place for a scene's own teardown (music, listeners on its
  // controls). The stage's listeners and the context are gone already.
  virtual void onCleanUp() {}
  // The per-frame step; the default draws one frame of the renderer.
  virtual void onFrame() { renderer.onEnterFrame(); }
  // Runs after a failed context request has been logged and the layer fitted.
  virtual void onContextFailed(const platform::GpuError&) {}

  // Builds the scene again on the context it holds, with a new standard
  // camera (a quiz start, a review, a psalm switch); without a context the
  // build follows when one arrives (a failed request is asked again).
  void rebuildBoard();

  // Starts and stops the per-frame tick (onFrame on the stage's EnterFrame).
  void startFrames();
  void stopFrames();
  platform::Services& platform;

 private:
  void start();
  void fit(const ViewFit& fit);
  void contextReady();
  // buildScene(), then the board trace.
  void build();
  void contextFailed(const platform::GpuError& error);
  void traceResources() const;
  void traceMemory() const;

  Stage* stage_ = nullptr;
  std::vector<ListenerId> stageListeners_;
  ListenerId frameListener_ = 0;
  bool running_ = false;
};

}  // namespace lumeno::render
