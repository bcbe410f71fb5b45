#include "board/Scene3D.h"

#include <algorithm>

#include "board/BlockPicker.h"
#include "board/BlockPose.h"
#include "display/Stage.h"
#include "platform/Log.h"

namespace lumeno {

Scene3D::Scene3D(Globals& g) : RenderedScene(g.platform, render::SceneRenderer::Content::LitObjects),
                               globals(g),
                               blocks_(g.platform.images) {}

Scene3D::~Scene3D() = default;

// ---- Visits ----

void Scene3D::onShown() {
  picked.reset();
  prev_clicked.reset();
  MouseIsDown = false;
  pointerMoved_ = false;
  LetterCollection = HavaraTokens{};
  LetterBlocks.clear();
  endFlash();
}

void Scene3D::buildScene() {
  blocks_.attach(renderer.context3D());
  picked.reset();
  prev_clicked.reset();
  MouseIsDown = false;
  endFlash();
  Create_objects();
  // The pointer handlers of this visit, registered once however often the
  // board is built.
  if (!pointerHandlers_) {
    pointerHandlers_ = true;
    listenOnStage(EventType::Press, [this](Event& e) { onMouse_down(e); });
    listenOnStage(EventType::Move, [this](Event& e) { onMouse_Move(e); });
    listenOnStage(EventType::PointerReleased, [this](Event& e) { onMouseIsUp(e); });
    listenOnStage(EventType::Deactivate, [this](Event&) { endDrag(); });
  }
  afterBoardBuilt();
}

void Scene3D::onCleanUp() {
  pointerHandlers_ = false;
  endFlash();
  picked.reset();
  prev_clicked.reset();
  MouseIsDown = false;
  renderer.objects.clear();
  blocks_.attach(nullptr);
  blocks_.releasePictures();
}

// ---- Picking ----

std::optional<PickResult> Scene3D::pick(Point pointer) const {
  if (!renderer.camera) return std::nullopt;
  const auto ray = pointerRay(pointer);
  if (!ray) return std::nullopt;
  board::PickOptions drawn;
  drawn.test = board::PickTest::DrawnBox;
  const auto hit = board::pickNearest(renderer.objects, *ray, drawn);
  if (!hit) return std::nullopt;
  const glm::dvec4& t = hit->object->modelToWorld[3];
  PickResult result;
  result.obj = hit->object;
  result.distanceOfObj = hit->distance;
  result.X_Diff = t.x - ray->direction.x * hit->distance;
  result.Y_Diff = t.y - ray->direction.y * hit->distance;
  result.Original_X = t.x;
  result.Original_Y = t.y;
  return result;
}

std::optional<glm::dvec3> Scene3D::pointerRayDirection(Point pointer) const {
  const auto ray = pointerRay(pointer);
  if (!ray) return std::nullopt;
  return ray->direction;
}

std::optional<board::PickRay> Scene3D::pointerRay(Point pointer) const {
  if (!renderer.camera) return std::nullopt;
  return board::drawnRay(*renderer.camera, renderer.lastFit(), pointer);
}

// ---- Moving blocks ----

void Scene3D::stopAtLimit(render::Object3D& block) const { placement().stopAtLimit(block); }

void Scene3D::simulateCollision(render::Object3D& block) const {
  placement().simulateCollision(renderer.objects, block);
}

void Scene3D::Snap(render::Object3D& block, bool freeze) { placement().snap(renderer.objects, block, freeze); }

void Scene3D::Freeze(render::Object3D& a, render::Object3D& b) { board::BoardPlacement::freeze(a, b); }

// ---- Reading ----

std::optional<HavaraTokens> Scene3D::AutoRead(const std::optional<PickResult>& p) {
  LetterBlocks.clear();
  if (!p || !p->obj) return std::nullopt;
  auto tokens = reading().readRow(renderer.objects, p->obj.get(), &LetterBlocks);
  if (tokens && Player) Player->PlayHavara(Player->txt2havara(Player->Havara2text(*tokens)), true);
  return tokens;
}

void Scene3D::deleteItem(const render::Object3D* block) {
  reading().deleteItem(renderer.objects, block);
  forgetRemoved();
}

// ---- Flashing ----

void Scene3D::flash(std::shared_ptr<render::Object3D> block) {
  endFlash();
  if (!block || !onBoard(block.get())) return;
  flashing_ = std::move(block);
  flashFrame_ = 0;
}

void Scene3D::endFlash() {
  if (!flashing_) return;
  if (flashing_->Selected)
    flashing_->SelectObject();
  else
    flashing_->UnSelectObject();
  flashing_.reset();
}

void Scene3D::onFrame() {
  if (flashing_) {
    if (!onBoard(flashing_.get()) || flashFrame_ >= FlashFrames) {
      endFlash();
    } else {
      // In its own colour and in the other one by turns, the other first.
      const bool other = (flashFrame_ / FlashHalfPeriod) % 2 == 0;
      render::Object3D& b = *flashing_;
      b.MaterialColor = other == b.Selected ? &b.DiffuseColor : &b.SelectionColor;
      ++flashFrame_;
    }
  }
  RenderedScene::onFrame();
}

bool Scene3D::onBoard(const render::Object3D* block) const {
  return std::any_of(renderer.objects.begin(), renderer.objects.end(),
                     [&](const auto& o) { return o.get() == block; });
}

void Scene3D::forgetRemoved() {
  if (picked && !onBoard(picked->obj.get())) {
    picked.reset();
    MouseIsDown = false;
  }
  if (prev_clicked && !onBoard(prev_clicked.get())) prev_clicked.reset();
}

// ---- The pointer ----

void Scene3D::onMouse_down(Event& event) {
  Stage* stage = this->stage();
  const bool onControl = stage && event.target != stage;
  press(Point{event.stageX, event.stageY}, onControl);
}

void Scene3D::press(Point pointer, bool onControl) {
  // A press while a block is held means its release never came: end that
  // drag first.
  if (picked) release();
  MouseDown();
  const auto hit = pick(pointer);
  if (!hit) return;
  if (onControl) {
    // A control lies over the block: nothing is picked, only the selection
    // of the block pressed before goes.
    if (prev_clicked && prev_clicked != hit->obj) prev_clicked->UnSelectObject();
    return;
  }
  picked = hit;
  pressPoint_ = pointer;
  pointerMoved_ = false;
  MouseIsDown = true;
  render::Object3D& block = *hit->obj;
  block.SelectObject();
  board::showPressed(block);
  // The point of the pressed block's face under the pointer, which a drag
  // keeps there.
  const glm::dvec4& t = block.modelToWorld[3];
  picked->Grab_Depth = board::drawnFrontDepth(block);
  if (const auto ray = pointerRay(pointer))
    if (const auto grab = board::pointOnPlane(*ray, t.z + picked->Grab_Depth)) {
      picked->Grab_X = grab->x - t.x;
      picked->Grab_Y = grab->y - t.y;
    }
  if (prev_clicked && prev_clicked != hit->obj) prev_clicked->UnSelectObject();
  prev_clicked = hit->obj;
  MouseClickedObject(*picked);
}

void Scene3D::onMouse_Move(Event& event) {
  if (!picked) return;
  Stage* stage = this->stage();
  if (MouseIsDown && stage && !stage->pointerDown()) {
    // The button came up where nobody reported it.
    release();
    return;
  }
  if (!MouseIsDown || picked->obj->Locked) return;
  const Point pointer{event.stageX, event.stageY};
  if (pointer.x != pressPoint_.x || pointer.y != pressPoint_.y) pointerMoved_ = true;
  const auto ray = pointerRay(pointer);
  if (!ray) return;
  render::Object3D& block = *picked->obj;
  // The grabbed point goes where the ray meets the plane of the block's
  // face: on the board plane first; where the block covers others there it
  // is lifted, and the place is found again in its lifted face's plane (a
  // block on the edge of a stack keeps the higher of the two).
  double z = BoardZ;
  for (int pass = 0; pass < 4; ++pass) {
    const auto grab = board::pointOnPlane(*ray, z + picked->Grab_Depth);
    if (!grab) return;
    block.posX = grab->x - picked->Grab_X;
    block.posY = grab->y - picked->Grab_Y;
    stopAtLimit(block);
    simulateCollision(block);
    if (block.posZ <= z) break;
    z = block.posZ;
  }
  block.posZ = z;
  Snap(block, false);
  board::writePosition(block);
  MouseDraggingObject(*picked);
}

void Scene3D::onMouseIsUp(Event&) { release(); }

void Scene3D::endDrag() {
  if (picked) release();
}

void Scene3D::release() {
  if (!picked) return;
  const PickResult pick = *picked;
  LetterCollection.reset();
  if (ReadWhenClicked) LetterCollection = AutoRead(pick);
  MouseUp(pick);
  MouseIsDown = false;
  // The read may have taken the block off the board: nothing more to do with it.
  forgetRemoved();
  render::Object3D& block = *pick.obj;
  if (!onBoard(&block)) {
    picked.reset();
    return;
  }
  const bool moved = pointerMoved_ && block.TargetPosition &&
                     (block.posX != block.TargetPosition->x || block.posY != block.TargetPosition->y ||
                      block.posZ != block.TargetPosition->z);
  const bool fromPalette = block.isClonable && block.TargetPosition.has_value();
  if (block.isClonable && moved) copyOnDrop(block);
  board::showReleased(block);
  // Palette blocks stay in their slot: only built blocks take a final snap.
  if (!fromPalette) {
    Snap(block, true);
    board::writePosition(block);
  }
  picked.reset();
  pointerMoved_ = false;
}

void Scene3D::copyOnDrop(render::Object3D& block) {
  auto copy = blocks_.blockWithTexture(block.Name, block.texture, glm::dvec3(block.posX, block.posY, block.posZ),
                                       scale);
  if (copy) {
    copy->LockOnSnap = true;
    copy->isSnapping = true;
    copy->Index = static_cast<int>(renderer.objects.size());
    renderer.objects.push_back(copy);
  }
  const glm::dvec3 home = *block.TargetPosition;
  block.posX = home.x;
  block.posY = home.y;
  block.posZ = home.z;
  block.UnSelectObject();
  if (copy) {
    Snap(*copy, true);
    board::writePosition(*copy);
  }
}

}  // namespace lumeno
