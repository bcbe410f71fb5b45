#include "board/Scene3D.h"

#include <algorithm>

#include "board/BlockPicker.h"
#include "board/BlockPose.h"
#include "display/Stage.h"
#include "platform/Log.h"

namespace lumeno {

namespace {
// The part of the pointer's offset that a dragged block follows: 90 % across,
// 110 % up and down.
constexpr double DragDamping = 0.1;
}  // namespace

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
}

void Scene3D::buildScene() {
  blocks_.attach(renderer.context3D());
  picked.reset();
  prev_clicked.reset();
  MouseIsDown = false;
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
  const auto ray = board::pickingRay(*renderer.camera, renderer.lastFit(), pointer);
  if (!ray) return std::nullopt;
  const auto hit = board::pickNearest(renderer.objects, *ray);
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
  if (!renderer.camera) return std::nullopt;
  const auto ray = board::pickingRay(*renderer.camera, renderer.lastFit(), pointer);
  if (!ray) return std::nullopt;
  return ray->direction;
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
  if (!p || !p->obj) return std::nullopt;
  auto tokens = reading().readRow(renderer.objects, p->obj.get());
  if (tokens && Player) Player->PlayHavara(Player->txt2havara(Player->Havara2text(*tokens)), true);
  return tokens;
}

void Scene3D::deleteItem(const render::Object3D* block) {
  reading().deleteItem(renderer.objects, block);
  forgetRemoved();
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
  const auto direction = pointerRayDirection(pointer);
  if (!direction) return;
  render::Object3D& block = *picked->obj;
  // The block moves on a sphere about the camera, held at the press's distance.
  double x = direction->x * picked->distanceOfObj + picked->X_Diff;
  double y = direction->y * picked->distanceOfObj + picked->Y_Diff;
  x -= (x - picked->Original_X) * DragDamping;
  y += (y - picked->Original_Y) * DragDamping;
  block.posX = x;
  block.posY = y;
  block.posZ = block.modelToWorld[3].z;
  stopAtLimit(block);
  simulateCollision(block);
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
