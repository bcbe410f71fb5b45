#include "render/RenderedScene.h"

#include <string>
#include <utility>

#include "display/Stage.h"
#include "platform/GpuContext.h"
#include "platform/HeapUse.h"
#include "platform/Log.h"
#include "platform/Renderer2D.h"
#include "platform/SystemServices.h"
#include "platform/TextRasterizer.h"
#include "platform/Window.h"

namespace lumeno::render {

RenderedScene::RenderedScene(platform::Services& services, SceneRenderer::Content content)
    : UI(std::make_shared<Container>()), renderer(services.gpu, services.window, content), platform(services) {
  UI->setName("UI");
  renderer.onFit = [this](const ViewFit& f) { fit(f); };
  renderer.onContextReady = [this] { contextReady(); };
  renderer.onContextError = [this](const platform::GpuError& error) { contextFailed(error); };
  addListener(EventType::AddedToStage, [this](Event&) { start(); });
  addListener(EventType::RemovedFromStage, [this](Event&) {
    if (running_) clearListeners();
  });
}

// The stage's listeners went when the scene left the stage: a scene is only
// destroyed while on a stage when the stage itself goes.
RenderedScene::~RenderedScene() = default;

void RenderedScene::start() {
  // A scene shown again while it runs starts afresh.
  if (running_) clearListeners();
  stage_ = stage();
  running_ = true;
  addChildAt(UI, 0);
  onShown();
  // onShown may have left the scene already.
  if (!running_) return;
  renderer.show();
  listenOnStage(EventType::Resize, [this](Event&) { renderer.onResizeEvent(); });
  // The kept picture of the view goes into every frame the window draws.
  listenOnStage(EventType::Render, [this](Event&) { renderer.showInWindow(); });
}

void RenderedScene::fit(const ViewFit& f) {
  UI->setPosition(f.x, f.y);
  UI->setWidth(f.layerWidth);
  UI->setHeight(f.layerHeight);
}

void RenderedScene::contextReady() {
  // The scene before this one is gone: the fonts it used (at every size the
  // window had) close, and those this one needs open again as it draws.
  platform.text.closeFonts();
  build();
  // This one is built: the pages the allocator keeps free after all that go
  // back, or they add up over a long run.
  platform.system.giveBackFreeMemory();
  startFrames();
  if (platform::traced("gpu")) traceResources();
  if (platform::traced("memory")) traceMemory();
}

void RenderedScene::traceResources() const {
  platform::debugLog("gpu: " + name() + ": contexts " + std::to_string(platform.gpu.liveResourceCount()) +
                     ", 2D textures " + std::to_string(platform.renderer2D.liveTextureCount()));
}

void RenderedScene::traceMemory() const {
  const platform::HeapUse heap = platform::heapUse();
  if (!heap.known) return;
  platform::debugLog("memory: " + name() + ": heap in use " + std::to_string(heap.inUse / 1024) + " kB, free in the heap " +
                     std::to_string(heap.freeKept / 1024) + " kB");
}

void RenderedScene::build() {
  buildScene();
  // LUMENO_TRACE=board: every build names the scene's objects in list order,
  // so that a walk of the app knows which block stands where.
  if (platform::traced("board")) {
    std::string line = "board: " + name() + ":";
    for (const auto& object : renderer.objects) line += " " + object->Name;
    platform::debugLog(line);
  }
}

void RenderedScene::contextFailed(const platform::GpuError& error) {
  // The 2D layer still shows, fitted to the window as it would be.
  renderer.onResizeEvent();
  onContextFailed(error);
}

void RenderedScene::rebuildBoard() {
  if (!renderer.context3D()) {
    if (!renderer.hasPendingRequest() && running_) renderer.show();
    return;
  }
  renderer.makeCamera();
  build();
}

void RenderedScene::startFrames() {
  if (frameListener_ != 0 || !stage_) return;
  frameListener_ = stage_->addListener(EventType::EnterFrame, [this](Event&) {
    // The window draws a frame only when something in it changed: a 3D
    // view that drew anew is such a change.
    const long before = renderer.pictureChanges();
    onFrame();
    if (renderer.pictureChanges() != before && stage_) stage_->invalidate();
  });
}

void RenderedScene::stopFrames() {
  if (frameListener_ != 0 && stage_) stage_->removeListener(frameListener_);
  frameListener_ = 0;
}

void RenderedScene::listenOnStage(EventType type, DisplayObject::Listener listener) {
  if (!stage_) return;
  stageListeners_.push_back(stage_->addListener(type, std::move(listener)));
}

void RenderedScene::clearListeners() {
  stopFrames();
  if (stage_)
    for (ListenerId id : stageListeners_) stage_->removeListener(id);
  stageListeners_.clear();
  renderer.clearListeners();
  if (stage_) stage_->invalidate();  // the view is gone from the window
  const bool wasRunning = running_;
  running_ = false;
  if (wasRunning) onCleanUp();
}

}  // namespace lumeno::render
