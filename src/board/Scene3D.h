#pragma once
// Scene3D: the base of the board lessons (the alphabet table and the four
// building lessons). It turns the pointer into board actions: a press picks
// the block under the pointer and shows it pressed (selected, at 90 %); a drag
// moves it with the pointer inside the board's limits, lifts it over blocks it
// passes and snaps it beside or under a neighbour; a release reads the row
// aloud (when ReadWhenClicked), leaves a copy on the board when a palette
// block was dragged away and sends the palette block home, and freezes
// blocks that snapped together. Lessons add their behaviour through six
// hooks: CreateUI, Create_objects, MouseDown, MouseClickedObject,
// MouseDraggingObject and MouseUp.
//
// Board geometry, in world units, with s the block scale (`scale`):
//   board plane z = -22; "on the board level": z <= -22 + s
//   drag limits: x from -7.2 to 5.7, y from 8.52 to 17.5
//   stacking and snapping: see BoardPlacement
//
// Picking takes the block whose box, as drawn, the pointer's ray enters
// first, so a press anywhere on a block's face picks that block. A dragged
// block keeps the point of its face where it was pressed under the pointer:
// each step puts that point where the pointer's ray meets the plane of the
// block's front face (at the block's height: a block lifted onto another
// moves in the plane of its lifted face).
//
// A board whose rows the learner builds (joinRows, the building lessons)
// lets no block rest on another, on the palette or under a control: a
// built block or copy let go comes to rest by BoardPlacement::settle, beside
// or under the block it was let go against; one let go over the palette or
// over a control (its drawn face's middle under a control that takes the
// pointer) is taken off (DropTakenOff), and one with no free place where it
// would go goes back where its drag began (a copy: to the palette, taken
// off). Such a block comes to rest before its row is read.
//
// The pointer: presses, moves and releases of the whole window. A press that
// lands on a 2D control (any visible object that takes the pointer) only
// takes the selection off the block pressed before; nothing is picked. Every
// release ends a drag, whoever consumed it, and so does a move with no
// button held or the app losing the focus. One pointer at a time.
//
// The keyboard takes the same steps (holdByKey, moveHeldTo, letGo): a press
// on a block at the middle of its face, drag steps that put the held block
// at given places of the board, and the release, each running the hooks and
// the rules of the pointer's step. A block held by keys stays held while
// the pointer moves; a press of the pointer lets it go first.
//
// With the trace "board" on (LUMENO_TRACE), every build of the board writes
// one log line: "board: <scene name>: <the objects' names in list order>",
// so that a test can tell where a shuffled board put each block.
//
// Construction is two-phase, so that the lesson's own CreateUI runs:
// make a lesson with Scene3D::create<Lesson>(arguments...).

#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "board/BlockFactory.h"
#include "board/BlockPicker.h"
#include "board/BoardPlacement.h"
#include "board/BoardReading.h"
#include "board/PickResult.h"
#include "content/Globals.h"
#include "display/Event.h"
#include "render/RenderedScene.h"
#include "speech/SoundsManager.h"

namespace lumeno {

class Scene3D : public render::RenderedScene {
 public:
  // The board plane and the drag limits.
  static constexpr double BoardZ = -22;

  // Makes a board lesson and runs its CreateUI.
  template <class Lesson, class... Args>
  static std::shared_ptr<Lesson> create(Args&&... args) {
    auto lesson = std::make_shared<Lesson>(std::forward<Args>(args)...);
    lesson->CreateUI();
    return lesson;
  }

  // `globals` outlives the scene.
  explicit Scene3D(Globals& globals);
  ~Scene3D() override;

  // ---- Hooks (the base versions do nothing) ----
  // Builds the lesson's controls into UI (once, right after construction).
  virtual void CreateUI() {}
  // At the start of every press anywhere in the window, before picking.
  virtual void MouseDown() {}
  // After a press on the 3D view hit a block and the block was selected.
  virtual void MouseClickedObject(const PickResult&) {}
  // After every drag step, once the block's new position is set.
  virtual void MouseDraggingObject(const PickResult&) {}
  // At every release that follows a pick, after the read, before copy and snap.
  virtual void MouseUp(const PickResult&) {}
  // On a board that joins rows: a block let go was taken off the board
  // (over the palette or a control, or a copy with no place to go).
  virtual void DropTakenOff() {}
  // (Create_objects, from RenderedScene: make the board's objects into
  // objects() when the GPU context is ready.)

  // ---- Board operations ----
  // The block under the pointer (window pixels), or nullopt.
  std::optional<PickResult> pick(Point pointer) const;
  // The ray from the camera through what the view draws under the pointer
  // (board::drawnRay), and its unit direction; nullopt when there is no
  // camera or the view has no area.
  std::optional<board::PickRay> pointerRay(Point pointer) const;
  std::optional<glm::dvec3> pointerRayDirection(Point pointer) const;
  // Keeps the block's logical x and y inside the drag limits.
  void stopAtLimit(render::Object3D& block) const;
  // Sets the block's logical z: the board plane, or one step above every
  // block on the board that it overlaps (a stack: above the stack).
  void simulateCollision(render::Object3D& block) const;
  // Moves the block's logical position beside or over/under a snapping
  // neighbour in range (both on the board level); with `freeze` a block that
  // locks on snap freezes with that neighbour. Changes only the logical
  // position.
  void Snap(render::Object3D& block, bool freeze);
  // Both blocks locked and unselected.
  void Freeze(render::Object3D& a, render::Object3D& b);
  // Reads the row of the picked block aloud through Player and returns its
  // tokens; nullopt when nothing is read (see BoardReading).
  std::optional<HavaraTokens> AutoRead(const std::optional<PickResult>& pick);
  // Removes a built block (at or after the fixed objects) from the board.
  void deleteItem(const render::Object3D* block);
  // Makes a block of the board flash for a moment (FlashFrames frames,
  // changing colour every FlashHalfPeriod): a lesson shows where a row went
  // wrong. One block flashes at a time; a new flash ends the one before.
  void flash(std::shared_ptr<render::Object3D> block);
  static constexpr int FlashFrames = 150;
  static constexpr int FlashHalfPeriod = 15;
  // The block that flashes now, or none.
  std::shared_ptr<render::Object3D> flashing() const { return flashing_; }
  static bool isNikud(std::string_view name) { return board::isNikud(name); }
  static bool isNikudMale(std::string_view name) { return board::isNikudMale(name); }

  // ---- The keyboard's way to the same steps ----
  // Takes hold of `block` as a press of the pointer at the middle of its
  // face does (MouseDown, the selection and the pressed look,
  // MouseClickedObject); false when it is not on the board.
  bool holdByKey(const std::shared_ptr<render::Object3D>& block);
  // One drag step of the held block to the board's point `to`: the limits,
  // the lift over the blocks it covers, the snap, MouseDraggingObject.
  // Nothing for a locked block or when nothing is held.
  void moveHeldTo(glm::dvec2 to);
  // Lets go of the held block as the pointer's release does.
  void letGo() { release(); }
  bool heldByKey() const { return picked && heldByKey_; }

  // The pointer handlers (registered on the window when the context is ready).
  void onMouse_down(Event& event);
  void onMouse_Move(Event& event);
  void onMouseIsUp(Event& event);

  // ---- Board state ----
  std::optional<PickResult> picked;                  // the last press's pick, until its release ends
  std::shared_ptr<render::Object3D> prev_clicked;    // the block pressed last
  bool MouseIsDown = false;                          // a block is held
  bool ReadWhenClicked = false;                      // read the row on every release
  glm::dvec2 TopLeftLimit{-7.2, 17.5};               // smallest x, largest y of a drag
  glm::dvec2 BottomRightLimit{5.7, 8.52};            // largest x, smallest y of a drag
  // On a board that joins rows: the largest y at which a built block rests
  // (the top of the building band).
  double BuildTop = std::numeric_limits<double>::infinity();
  // The tokens of the last release's read; nullopt when it read nothing.
  std::optional<HavaraTokens> LetterCollection = HavaraTokens{};
  // For each token of LetterCollection, the blocks it was read from (the
  // letter first); empty when the last release read nothing.
  std::vector<board::BoardReading::TokenBlocks> LetterBlocks;

  // The scene's drawing list (the backdrop first), its camera and context.
  std::vector<std::shared_ptr<render::Object3D>>& objects() { return renderer.objects; }
  double boardScale() const { return scale; }
  board::BlockFactory& blocks() { return blocks_; }

  Globals& globals;

 protected:
  // Runs after every build of the board (context ready, rebuild): the place
  // for a frame to re-apply what the build reset (view, letter style).
  virtual void afterBoardBuilt() {}

  void onShown() override;
  void buildScene() override;
  void onCleanUp() override;
  void onFrame() override;

  double scale = 1;
  // Let-go blocks join rows and never rest on others (see above).
  bool joinRows = false;
  // The objects at the start of the list that are never read or removed (the
  // backdrop and the palette of the building lessons).
  std::size_t fixedObjects = board::BoardReading::FixedObjects;
  // The speech engine that reads the board; the lesson sets it up.
  std::unique_ptr<SoundsManager> Player;
  board::BlockFactory blocks_;

 private:
  void press(Point pointer, bool onControl);
  // Holds the block of `hit` (the common part of a press and holdByKey).
  void hold(const PickResult& hit);
  // The end of every drag step: the snap, the new position drawn, the hook.
  void afterDragStep(render::Object3D& block);
  void endDrag();
  void release();
  void copyOnDrop(render::Object3D& block);
  // A built block let go after a drag, on a board that joins rows: it comes
  // to rest, goes back to `start`, or is taken off.
  void settleMoved(render::Object3D& block, const glm::dvec3& start);
  // The rectangle the block's drawn front (the front of its drawn box, at
  // full size) covers in the window at its logical position; nullopt
  // without a camera or with the front behind it.
  std::optional<Rect> drawnFace(const render::Object3D& block) const;
  // A control that takes the pointer lies over some part of its drawn front.
  bool underControl(const render::Object3D& block) const;
  bool isBuilt(const render::Object3D* block) const;
  void takeOff(const render::Object3D* block);
  // Drops picked and prev_clicked when their blocks are no longer on the board.
  void forgetRemoved();
  bool onBoard(const render::Object3D* block) const;
  board::BoardReading reading() const { return board::BoardReading(scale, fixedObjects); }
  board::BoardPlacement placement() const {
    return board::BoardPlacement(scale, TopLeftLimit, BottomRightLimit, BuildTop);
  }

  void endFlash();

  bool pointerHandlers_ = false;
  std::shared_ptr<render::Object3D> flashing_;
  int flashFrame_ = 0;
  // Where the press was, and whether the pointer moved since: a press and a
  // release without a move never leaves a copy.
  Point pressPoint_;
  glm::dvec3 pressPosition_{0};
  bool pointerMoved_ = false;
  bool heldByKey_ = false;
};

}  // namespace lumeno
