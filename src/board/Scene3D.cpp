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
  const auto hit = board::pickAt(renderer, pointer);
  if (!hit) return std::nullopt;
  const glm::dvec4& t = hit->object->modelToWorld[3];
  PickResult result;
  result.obj = hit->object;
  result.distanceOfObj = hit->distance;
  result.X_Diff = t.x - hit->ray.direction.x * hit->distance;
  result.Y_Diff = t.y - hit->ray.direction.y * hit->distance;
  result.Original_X = t.x;
  result.Original_Y = t.y;
  return result;
}

std::optional<glm::dvec3> Scene3D::pointerRayDirection(Point pointer) const {
  const auto ray = pointerRay(pointer);
  if (!ray) return std::nullopt;
  return ray->direction;
}

std::optional<board::PickRay> Scene3D::pointerRay(Point pointer) const { return board::drawnRay(renderer, pointer); }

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
  // Dropping the pick also ends the drag, so no later move handles a removed block.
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
  hold(*hit);
  pressPoint_ = pointer;
  // The point of the pressed block's face under the pointer, which a drag
  // keeps there.
  render::Object3D& block = *hit->obj;
  const glm::dvec4& t = block.modelToWorld[3];
  picked->Grab_Depth = board::drawnFrontDepth(block);
  if (const auto ray = pointerRay(pointer))
    if (const auto grab = board::pointOnPlane(*ray, t.z + picked->Grab_Depth)) {
      picked->Grab_X = grab->x - t.x;
      picked->Grab_Y = grab->y - t.y;
    }
  MouseClickedObject(*picked);
}

void Scene3D::hold(const PickResult& hit) {
  picked = hit;
  pressPosition_ = glm::dvec3(hit.obj->posX, hit.obj->posY, hit.obj->posZ);
  pointerMoved_ = false;
  heldByKey_ = false;
  MouseIsDown = true;
  render::Object3D& block = *hit.obj;
  block.SelectObject();
  board::showPressed(block);
  if (prev_clicked && prev_clicked != hit.obj) prev_clicked->UnSelectObject();
  prev_clicked = hit.obj;
}

bool Scene3D::holdByKey(const std::shared_ptr<render::Object3D>& block) {
  if (!block || !onBoard(block.get())) return false;
  if (picked) release();
  MouseDown();
  // As a press at the middle of its face: held by its middle.
  PickResult hit;
  hit.obj = block;
  const glm::dvec4& t = block->modelToWorld[3];
  hit.Original_X = hit.X_Diff = t.x;
  hit.Original_Y = hit.Y_Diff = t.y;
  hold(hit);
  heldByKey_ = true;
  picked->Grab_Depth = board::drawnFrontDepth(*block);
  MouseClickedObject(*picked);
  return true;
}

void Scene3D::moveHeldTo(glm::dvec2 to) {
  if (!picked || !MouseIsDown || picked->obj->Locked) return;
  render::Object3D& block = *picked->obj;
  block.posX = to.x;
  block.posY = to.y;
  stopAtLimit(block);
  simulateCollision(block);
  pointerMoved_ = true;
  afterDragStep(block);
}

void Scene3D::afterDragStep(render::Object3D& block) {
  Snap(block, false);
  board::writePosition(block);
  MouseDraggingObject(*picked);
}

void Scene3D::onMouse_Move(Event& event) {
  // A block held by keys does not follow the pointer.
  if (!picked || heldByKey_) return;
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
  afterDragStep(block);
}

void Scene3D::onMouseIsUp(Event&) {
  // A release of the pointer lets go of what the pointer held, not of a
  // block held by keys.
  if (!heldByKey_) release();
}

void Scene3D::endDrag() {
  if (picked) release();
}

void Scene3D::release() {
  if (!picked) return;
  heldByKey_ = false;
  const PickResult pick = *picked;
  render::Object3D& block = *pick.obj;
  const bool fromPalette = block.isClonable && block.TargetPosition.has_value();
  // A built block that was moved comes to rest first: the read hears it
  // where it stays.
  if (joinRows && !fromPalette && pointerMoved_ && !block.Locked && isBuilt(&block))
    settleMoved(block, pressPosition_);
  LetterCollection.reset();
  if (ReadWhenClicked) LetterCollection = AutoRead(pick);
  MouseUp(pick);
  MouseIsDown = false;
  // The read may have taken the block off the board: nothing more to do with it.
  forgetRemoved();
  if (!onBoard(&block)) {
    picked.reset();
    return;
  }
  const bool moved = pointerMoved_ && block.TargetPosition &&
                     (block.posX != block.TargetPosition->x || block.posY != block.TargetPosition->y ||
                      block.posZ != block.TargetPosition->z);
  if (block.isClonable && moved) copyOnDrop(block);
  board::showReleased(block);
  // Palette blocks stay in their slot: only built blocks take a final snap.
  // On a board that joins rows it only freezes the block with the
  // neighbours in reach: the block rests where it settled (a block pressed
  // without a move, where it lies), since a snap could put it on another.
  if (!fromPalette) {
    const glm::dvec3 rest(block.posX, block.posY, block.posZ);
    Snap(block, true);
    if (joinRows) block.posX = rest.x, block.posY = rest.y, block.posZ = rest.z;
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
  if (!copy) return;
  if (!joinRows) {
    Snap(*copy, true);
    board::writePosition(*copy);
    return;
  }
  // A copy with nowhere to stay goes back to the palette: it is taken off.
  if (underControl(*copy) || placement().settle(renderer.objects, *copy) != board::BoardPlacement::Rest::Placed ||
      underControl(*copy)) {
    takeOff(copy.get());
    return;
  }
  board::writePosition(*copy);
}

void Scene3D::settleMoved(render::Object3D& block, const glm::dvec3& start) {
  if (underControl(block)) {
    takeOff(&block);
    return;
  }
  const auto rest = placement().settle(renderer.objects, block);
  if (rest == board::BoardPlacement::Rest::OverPalette) {
    takeOff(&block);
    return;
  }
  if (rest == board::BoardPlacement::Rest::NoPlace || underControl(block)) {
    block.posX = start.x;
    block.posY = start.y;
    block.posZ = start.z;
  }
  board::showReleased(block);
}

bool Scene3D::isBuilt(const render::Object3D* block) const {
  for (std::size_t i = fixedObjects; i < renderer.objects.size(); ++i)
    if (renderer.objects[i].get() == block) return true;
  return false;
}

void Scene3D::takeOff(const render::Object3D* block) {
  deleteItem(block);
  DropTakenOff();
}

std::optional<Rect> Scene3D::drawnFace(const render::Object3D& block) const {
  if (!renderer.camera || block.BoundingBox.empty()) return std::nullopt;
  // At full size: a block let go is shown released, whatever its pressed look.
  const glm::dmat4 placed = board::releasedMatrix(block);
  glm::dvec3 low(std::numeric_limits<double>::infinity()), high(-std::numeric_limits<double>::infinity());
  for (const glm::dvec3& corner : block.BoundingBox) {
    const glm::dvec3 w(placed * glm::dvec4(corner, 1));
    low = glm::min(low, w);
    high = glm::max(high, w);
  }
  std::vector<glm::dvec3> front;
  for (const double x : {low.x, high.x})
    for (const double y : {low.y, high.y}) front.emplace_back(x, y, high.z);
  return board::projectedRect(*renderer.camera, renderer.lastFit(), front);
}

bool Scene3D::underControl(const render::Object3D& block) const {
  Stage* stage = this->stage();
  const auto face = drawnFace(block);
  if (!stage || !face) return false;
  const DisplayObject* hit = stage->hitTestArea(*face);
  return hit && hit != stage;
}

}  // namespace lumeno
