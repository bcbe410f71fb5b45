// The board: snapping, stacking, limits, and the press-drag-release cycle
// with copies, freezing and reading, driven through the stage as the window
// drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BlockPose.h"
#include "board/BoardFixture.h"
#include "board/Scene3D.h"
#include "display/Shape.h"

namespace lumeno::testing {
namespace {

// A board of the test's own: the backdrop, then the blocks the test lists.
class TestBoard : public Scene3D {
 public:
  struct Placed {
    std::string name;
    glm::dvec3 at;
    bool palette = false;  // clonable with a home slot
    bool built = false;    // a board copy: snaps and locks on snap
  };

  // Only the backdrop is fixed: every listed block counts as built.
  explicit TestBoard(Globals& g, double blockScale) : Scene3D(g) {
    scale = blockScale;
    fixedObjects = 1;
    Player = std::make_unique<SoundsManager>(g.platform.sound, g.dialect);
  }
  std::vector<Placed> placed;
  std::vector<std::string> hooks;

  void setScale(double s) { scale = s; }
  void readOnRelease() { ReadWhenClicked = true; }
  void joinDrops(double buildTop) {
    joinRows = true;
    BuildTop = buildTop;
  }
  SoundsManager& player() { return *Player; }
  void rebuild() { rebuildBoard(); }

  void MouseDown() override { hooks.push_back("down"); }
  void MouseClickedObject(const PickResult& p) override { hooks.push_back("clicked " + p.obj->Name); }
  void MouseDraggingObject(const PickResult&) override {
    if (hooks.empty() || hooks.back() != "drag") hooks.push_back("drag");
  }
  void MouseUp(const PickResult& p) override { hooks.push_back("up " + p.obj->Name); }
  void DropTakenOff() override { hooks.push_back("taken off"); }

 protected:
  void Create_objects() override {
    auto& list = objects();
    list.clear();
    list.push_back(blocks().backdrop());
    for (const Placed& s : placed) {
      auto b = blocks().block(s.name, s.at, scale);
      if (s.palette) {
        b->isClonable = true;
        b->TargetPosition = s.at;
      }
      if (s.built) {
        b->isSnapping = true;
        b->LockOnSnap = true;
      }
      list.push_back(b);
    }
  }
};

class Scene3DTest : public BoardFixture {
 protected:
  std::shared_ptr<TestBoard> board;

  void show(std::vector<TestBoard::Placed> blocks, double scale = 0.7) {
    board = Scene3D::create<TestBoard>(globals, scale);
    board->placed = std::move(blocks);
    stage.addChild(board);
    settle();
  }
  render::Object3D& at(std::size_t i) { return *board->objects()[i]; }
  Point face(std::size_t i) { return faceCentre(*board, at(i)); }

  // Drags block i to the world point (x, y) and releases it there.
  void dragTo(std::size_t i, glm::dvec2 target) { dropAt(*board, at(i), target); }

  // On a board that joins rows: drags block `dragged` (1: the palette
  // block, leaving a copy) to `letGo` and checks that it ends at `ends` on
  // the board plane or, with none, is taken off (no copy stays, a built
  // block goes). The block that rests, or nullptr.
  render::Object3D* letGo(std::size_t dragged, glm::dvec2 letGo, std::optional<glm::dvec2> ends) {
    const std::size_t before = board->objects().size();
    auto block = board->objects()[dragged];
    dragTo(dragged, letGo);
    const auto& objects = board->objects();
    const bool copy = dragged == 1;
    const bool takenOff = std::find(board->hooks.begin(), board->hooks.end(), "taken off") != board->hooks.end();
    if (!ends) {
      EXPECT_TRUE(takenOff);
      EXPECT_EQ(objects.size(), before - (copy ? 0 : 1)) << "no copy stays, a built block goes";
      return nullptr;
    }
    EXPECT_FALSE(takenOff);
    EXPECT_EQ(objects.size(), before + (copy ? 1 : 0));
    render::Object3D* rests = copy ? objects.back().get() : block.get();
    EXPECT_NEAR(rests->posX, ends->x, 1e-9);
    EXPECT_NEAR(rests->posY, ends->y, 1e-9);
    EXPECT_EQ(rests->posZ, -22) << "on the board, on nothing";
    return rests;
  }
};

// ---- Snap, stacking and limits, at both block scales ----

struct SnapCase {
  const char* what;
  double dx, dy;           // the neighbour's offset from the block, in units of the scale
  bool moves;
  double endDx, endDy;     // where the block ends, relative to the neighbour, in units of the scale
};

TEST_F(Scene3DTest, SnapRangesAndSpacingsScaleWithTheBlocks) {
  // Each bound just inside and just outside.
  const std::vector<SnapCase> cases = {
      {"beside, neighbour to the right, nearest", 0.801, 0, true, -1.38, 0},
      {"too close across", 0.799, 0, false, 0, 0},
      {"beside, neighbour to the left, farthest", -2.699, 1.099, true, 1.38, 0},
      {"too far across", 2.701, 0, false, 0, 0},
      {"too high for beside, too far across for under", 1.0, 1.101, false, 0, 0},
      {"under, neighbour above, nearest", 0, 0.901, true, 0, -1.65},
      {"too close down", 0, 0.899, false, 0, 0},
      {"over, neighbour below, farthest", 0.899, -2.949, true, 0, 1.65},
      {"too far down", 0, 2.951, false, 0, 0},
      {"too far across for under", 0.901, 1.5, false, 0, 0},
  };
  for (double s : {1.0, 0.7}) {
    show({{"Bet", {0, 12, -22}, false, true}, {"Kamaz", {0, 12, -22}, false, true}}, s);
    for (const SnapCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(s));
      render::Object3D& block = at(2);
      render::Object3D& p = at(1);
      block.posX = 0, block.posY = 12, block.posZ = -22;
      p.posX = c.dx * s, p.posY = 12 + c.dy * s, p.posZ = -22;
      board->Snap(block, false);
      const double ex = c.moves ? p.posX + c.endDx * s : 0, ey = c.moves ? p.posY + c.endDy * s : 12;
      EXPECT_NEAR(block.posX, ex, 1e-9);
      EXPECT_NEAR(block.posY, ey, 1e-9);
      EXPECT_FALSE(block.Locked) << "no freezing without freeze";
    }
    stage.removeChild(board.get());
  }
}

TEST_F(Scene3DTest, SnapSkipsBlocksAboveTheBoardLevelAndNonSnappingOnes) {
  show({{"Bet", {0.6, 12, -22}, false, true}, {"Kamaz", {0, 12, -22}, false, true}});
  render::Object3D& block = at(2);
  render::Object3D& p = at(1);
  p.posZ = -22 + 0.71;  // just above the board level at scale 0.7
  board->Snap(block, false);
  EXPECT_EQ(block.posX, 0);
  p.posZ = -22;
  p.isSnapping = false;
  board->Snap(block, false);
  EXPECT_EQ(block.posX, 0);
  p.isSnapping = true;
  board->Snap(block, true);
  EXPECT_NEAR(block.posX, 0.6 - 0.966, 1e-9);
  EXPECT_TRUE(block.Locked && p.Locked) << "a final snap freezes both";
}

TEST_F(Scene3DTest, StackingLiftsABlockOneStepOverEachBlockItCovers) {
  // Tet rides on Bet; Alef is held over the two.
  show({{"Bet", {0, 12, -22}}, {"Tet", {0, 12, -22 + 1.2 * 0.7}}, {"Alef", {0.5, 12.5, -22}}});
  render::Object3D& held = at(3);
  board->simulateCollision(held);
  EXPECT_NEAR(held.posZ, -22 + 2 * 1.2 * 0.7, 1e-9) << "over a stack of two: above the stack";
  at(2).posX = 5;
  board->simulateCollision(held);
  EXPECT_NEAR(held.posZ, -22 + 1.2 * 0.7, 1e-9);
  held.posX = 0.5 + 1.31 * 0.7;  // no longer over Bet
  at(1).posX = 0.5;
  board->simulateCollision(held);
  EXPECT_EQ(held.posZ, -22);
}

TEST_F(Scene3DTest, LimitsHoldADragButASnapMayReachPastThem) {
  show({{"Bet", {5.0, 12, -22}, false, true}, {"Kamaz", {0, 12, -22}, false, true}});
  render::Object3D& block = at(2);
  for (auto [x, y, ex, ey] : std::vector<std::array<double, 4>>{
           {-9, 20, -7.2, 17.5}, {7, 5, 5.7, 8.52}, {0, 12, 0, 12}}) {
    block.posX = x, block.posY = y;
    board->stopAtLimit(block);
    EXPECT_EQ(block.posX, ex);
    EXPECT_EQ(block.posY, ey);
  }
  block.posX = 6.5, block.posY = 12;
  board->stopAtLimit(block);
  board->Snap(block, false);
  EXPECT_NEAR(block.posX, 5.0 + 1.38 * 0.7, 1e-9);
  EXPECT_GT(block.posX, board->BottomRightLimit.x);
}

// ---- The pointer ----

struct WindowSize {
  int width, height;
};
const std::vector<WindowSize> WindowSizes = {{800, 480}, {1024, 768}, {2400, 1080}, {800, 800}};

double pixels(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(Scene3DTest, APressAnywhereOnABlocksDrawnFacePicksThatBlock) {
  // Gimel and, under it, Kaf and Chaf, where the palette has them: the top
  // few pixels of Kaf's face once picked Gimel.
  for (const WindowSize& size : {WindowSizes[0], WindowSizes[2]}) {
    windowSize(size.width, size.height);
    show({{"Gimel", {2.0, 16.7, -22}}, {"Kaf", {2.0, 15.4, -22}}, {"Chaf", {0.9, 15.4, -22}}});
    for (std::size_t i = 1; i <= 3; ++i)
      for (double fx : {0.02, 0.5, 0.98})
        for (double fy : {0.02, 0.5, 0.98}) {
          const auto hit = board->pick(facePoint(*board, at(i), fx, fy));
          ASSERT_TRUE(hit) << at(i).Name << " at " << fx << ", " << fy;
          EXPECT_EQ(hit->obj->Name, at(i).Name) << "pressed at " << fx << ", " << fy << " of its face, "
                                                 << size.width << "x" << size.height;
        }
    stage.removeChild(board.get());
  }
}

TEST_F(Scene3DTest, ADraggedBlockStaysUnderThePointerWhereItWasGrabbedAtEveryWindowSize) {
  // The grabbed point: the point of the pressed block's face drawn under the
  // pointer at the press, found on the drawn face by Newton steps.
  auto grabbedPoint = [&](const render::Object3D& block, Point at) {
    glm::dvec2 f(0.5, 0.5);
    for (int i = 0; i < 30; ++i) {
      const Point p = facePoint(*board, block, f.x, f.y);
      const Point px = facePoint(*board, block, f.x + 1e-4, f.y), py = facePoint(*board, block, f.x, f.y + 1e-4);
      const double a = (px.x - p.x) / 1e-4, b = (py.x - p.x) / 1e-4, c = (px.y - p.y) / 1e-4, d = (py.y - p.y) / 1e-4;
      const double ex = p.x - at.x, ey = p.y - at.y, det = a * d - b * c;
      f -= glm::dvec2((d * ex - b * ey) / det, (-c * ex + a * ey) / det);
    }
    return f;
  };
  for (const WindowSize& size : WindowSizes)
    for (glm::dvec2 grip : {glm::dvec2(0.5, 0.5), glm::dvec2(0.1, 0.92)}) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", grabbed at " +
                   std::to_string(grip.x) + ", " + std::to_string(grip.y));
      windowSize(size.width, size.height);
      show({{"Bet", {5.3, 16.7, -22}, true}});
      render::Object3D& block = at(1);
      const Point from = facePoint(*board, block, grip.x, grip.y);
      move(from);
      press(from);
      ASSERT_TRUE(board->picked);
      const glm::dvec2 held = grabbedPoint(block, from);
      const Point centre = faceCentre(*board, block);
      const Point offset{centre.x - from.x, centre.y - from.y};
      // Across the board from the palette's top right to its lower left,
      // short of the limits.
      const Point to = drawnAt(*board, glm::dvec3(-6.2, 9.6, -22));
      double worst = 0, worstCentre = 0;
      for (int i = 1; i <= 24; ++i) {
        const Point q{from.x + (to.x - from.x) * i / 24, from.y + (to.y - from.y) * i / 24};
        move(q);
        worst = std::max(worst, pixels(facePoint(*board, block, held.x, held.y), q));
        worstCentre = std::max(worstCentre, pixels(faceCentre(*board, block), Point{q.x + offset.x, q.y + offset.y}));
      }
      EXPECT_LT(worst, 2.0) << "the grabbed point left the pointer";
      if (grip == glm::dvec2(0.5, 0.5)) {
        EXPECT_LT(worstCentre, 2.0) << "the block's centre left the pointer";
      }
      EXPECT_LT(block.posX, -5.5) << "it went the whole way";
      release(to);
      stage.removeChild(board.get());
    }
}

TEST_F(Scene3DTest, APressSelectsAndShrinksTheBlockAndTheReleaseRestoresIt) {
  show({{"Bet", {0, 13, -22}}, {"Tet", {2, 13, -22}}});
  clickAt(face(1));
  EXPECT_TRUE(at(1).Selected) << "stays selected after the release";
  EXPECT_NEAR(at(1).modelToWorld[0][0], 1, 1e-9) << "full size again";
  move(face(2));
  press(face(2));
  EXPECT_NEAR(at(2).modelToWorld[0][0], 0.9, 1e-9);
  EXPECT_NEAR(at(2).modelToWorld[1][1], -0.9, 1e-9);
  EXPECT_NEAR(at(2).modelToWorld[2][2], -0.9, 1e-9);
  EXPECT_FALSE(at(1).Selected) << "the block pressed before lets go of its selection";
  release(face(2));
  EXPECT_EQ(board->hooks, (std::vector<std::string>{"down", "clicked Bet", "up Bet", "down", "clicked Tet", "up Tet"}));
}

TEST_F(Scene3DTest, APressOnEmptyBoardChangesNothingButTheHookRuns) {
  show({{"Bet", {0, 13, -22}}});
  clickAt(face(1));
  clickAt(Point{20, 460});
  EXPECT_TRUE(at(1).Selected);
  EXPECT_EQ(board->hooks.back(), "down");
  EXPECT_FALSE(board->picked);
}

TEST_F(Scene3DTest, DraggingAPaletteBlockLeavesACopyAndSendsTheBlockHome) {
  show({{"Bet", {4.2, 16.7, -22}, true}});
  const auto slot = *at(1).TargetPosition;
  dragTo(1, {1.0, 11.0});
  ASSERT_EQ(board->objects().size(), 3u);
  render::Object3D& copy = at(2);
  EXPECT_EQ(copy.Name, "Bet");
  EXPECT_NEAR(copy.posX, 1.0, 1e-6);
  EXPECT_NEAR(copy.posY, 11.0, 1e-6);
  EXPECT_EQ(copy.posZ, -22);
  EXPECT_TRUE(copy.isSnapping && copy.LockOnSnap);
  EXPECT_FALSE(copy.isClonable);
  EXPECT_EQ(copy.Index, 2);
  EXPECT_EQ(copy.texture, at(1).texture) << "the copy shows its source's texture";
  EXPECT_EQ(glm::dvec3(copy.modelToWorld[3]), glm::dvec3(copy.posX, copy.posY, copy.posZ));
  EXPECT_EQ(glm::dvec3(at(1).posX, at(1).posY, at(1).posZ), slot);
  EXPECT_EQ(glm::dvec3(at(1).modelToWorld[3]), slot);
  EXPECT_FALSE(at(1).Selected);
}

TEST_F(Scene3DTest, ATapOnAPaletteBlockNeverMakesACopyNorMovesIt) {
  // A built block lies within snapping range of the palette slot: the
  // palette block must not be pulled towards it.
  show({{"Bet", {4.2, 16.7, -22}, true}, {"Tet", {4.2 - 1.0, 16.7, -22}, false, true}});
  for (int i = 0; i < 3; ++i) clickAt(face(1));
  EXPECT_EQ(board->objects().size(), 3u);
  EXPECT_EQ(at(1).posX, 4.2);
  EXPECT_EQ(at(1).posY, 16.7);
}

TEST_F(Scene3DTest, ACopyDroppedNearABuiltBlockSnapsBesideItAndBothLock) {
  // At block scale 0.7: released just outside the stacking overlap (|dx| <
  // 0.91) to the left of a board block at the same height, the copy ends
  // 0.966 to its left.
  show({{"Bet", {4.2, 16.7, -22}, true}, {"Tet", {1.0, 11.0, -22}, false, true}});
  dragTo(1, {1.0 - 0.92, 11.0});
  ASSERT_EQ(board->objects().size(), 4u);
  render::Object3D& copy = at(3);
  EXPECT_NEAR(copy.posX, 1.0 - 0.966, 1e-9);
  EXPECT_NEAR(copy.posY, 11.0, 1e-9);
  EXPECT_EQ(copy.posZ, -22);
  EXPECT_NEAR(copy.modelToWorld[3].x, copy.posX, 1e-9) << "drawn where it lies";
  EXPECT_TRUE(copy.Locked);
  EXPECT_TRUE(at(2).Locked);
  // Locked blocks are pressed and read, but not moved.
  const glm::dvec3 before(copy.posX, copy.posY, copy.posZ);
  drag(face(3), Point{100, 400});
  EXPECT_EQ(glm::dvec3(copy.posX, copy.posY, copy.posZ), before);
}

TEST_F(Scene3DTest, ACopyDroppedOverlappingABlockRidesOnItRatherThanSnapping) {
  // On a board that does not join rows (the alphabet table's): 0.9 to the
  // left lies inside the stacking overlap (0.91 at scale 0.7), so the block
  // is lifted before the snap, which only joins blocks on the board level.
  // (The building lessons join such a drop to the row: RestTest.)
  show({{"Bet", {4.2, 16.7, -22}, true}, {"Tet", {1.0, 11.0, -22}, false, true}});
  dragTo(1, {1.0 - 0.9, 11.0});
  ASSERT_EQ(board->objects().size(), 4u);
  EXPECT_NEAR(at(3).posX, 0.1, 1e-6);
  EXPECT_NEAR(at(3).posZ, -22 + 1.2 * 0.7, 1e-9);
  EXPECT_FALSE(at(3).Locked || at(2).Locked);
}

// ---- Where a let-go block rests on a board whose rows are built ----

struct RestCase {
  const char* what;
  std::vector<TestBoard::Placed> board;  // after the palette block (1): built blocks from 2
  std::size_t dragged;                   // 1: a copy of the palette block; else that built block
  glm::dvec2 letGo;
  // Where the dragged block (the copy, or the built block) ends; none: taken off.
  std::optional<glm::dvec2> ends;
  bool locks = false;
  // Built blocks that moved to make room: (index, new x).
  std::vector<std::pair<std::size_t, double>> moved = {};
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.what; }

class RestTest : public Scene3DTest, public ::testing::WithParamInterface<RestCase> {};

// At block scale 0.7: beside 0.966, under 1.155; the building band ends at
// y 12 (BuildTop).
constexpr double Band = 12;
TestBoard::Placed paletteBlock(const char* name) { return {name, {4.2, 16.7, -22}, true}; }
TestBoard::Placed built(const char* name, double x, double y) { return {name, {x, y, -22}, false, true}; }

TEST_P(RestTest, ALetGoBlockJoinsTheRowItTouchesAndRestsOnNothing) {
  const RestCase& c = GetParam();
  show(c.board);
  board->joinDrops(Band);
  // A control over part of the board, as the erase button is.
  auto control = std::make_shared<Shape>();
  const Point corner = drawnAt(*board, glm::dvec3(-6.5, 9.0, -22));
  control->fillRect(corner.x - 30, corner.y - 30, 60, 60, 0xFF0000);
  stage.addChild(control);
  const glm::dvec3 start(at(c.dragged).posX, at(c.dragged).posY, at(c.dragged).posZ);
  render::Object3D* resting = letGo(c.dragged, c.letGo, c.ends);
  if (c.dragged == 1) {
    EXPECT_EQ(glm::dvec3(at(1).posX, at(1).posY, at(1).posZ), start) << "the palette block went home";
  }
  if (!resting) return;
  const render::Object3D& rests = *resting;
  const auto& objects = board->objects();
  EXPECT_EQ(glm::dvec3(rests.modelToWorld[3]), glm::dvec3(rests.posX, rests.posY, rests.posZ)) << "drawn where it is";
  EXPECT_EQ(rests.Locked, c.locks);
  for (auto [i, x] : c.moved) EXPECT_NEAR(at(i).posX, x, 1e-9) << at(i).Name << " made room";
  for (std::size_t i = 2; i < objects.size(); ++i)
    for (std::size_t j = 1; j < objects.size(); ++j)
      if (i != j && objects[j]->posZ == -22) {
        EXPECT_FALSE(std::abs(objects[i]->posX - objects[j]->posX) < 0.91 &&
                     std::abs(objects[i]->posY - objects[j]->posY) < 1.05)
            << objects[i]->Name << " covers " << objects[j]->Name;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, RestTest,
    ::testing::Values(
        // Let go 0.9 to the left of a block at the same height (inside the
        // stacking reach, 0.91): it ends 0.966 to its left, and both lock.
        RestCase{"TouchingBeside", {paletteBlock("Bet"), built("Tet", 1.0, 11.0)}, 1, {0.1, 11.0},
                 glm::dvec2(1.0 - 0.966, 11.0), true},
        RestCase{"TouchingOnTheRight", {paletteBlock("Bet"), built("Tet", 1.0, 11.0)}, 1, {1.5, 11.3},
                 glm::dvec2(1.966, 11.0), true},
        RestCase{"AMarkTouchingUnder", {paletteBlock("Patach"), built("Bet", 1.0, 11.0)}, 1, {1.0, 10.1},
                 glm::dvec2(1.0, 11.0 - 1.155), true},
        RestCase{"AMarkTouchingTheTopOfALetter", {paletteBlock("Kamaz"), built("Bet", 1.0, 11.0)}, 1, {1.2, 11.6},
                 glm::dvec2(1.0, 11.0 - 1.155), true},
        RestCase{"ALetterTouchingAMarkJoinsItsLetter",
                 {paletteBlock("Tet"), built("Bet", 1.0, 11.0), built("Kamaz", 1.0, 11.0 - 1.155)}, 1,
                 {0.45, 9.9}, glm::dvec2(1.0 - 0.966, 11.0), true},
        RestCase{"ARowMarkUnderALetterJoinsOnItsLeft", {paletteBlock("Cholam_chaser"), built("Lamed", 1.0, 11.0)}, 1,
                 {1.0, 11.0 - 1.155}, glm::dvec2(1.0 - 0.966, 11.0), true},
        RestCase{"ARowMarkUnderALetterMakesRoom",
                 {paletteBlock("Chirik_male"), built("Kaf", 1.0, 11.0), built("Yud", 1.0 - 0.966, 11.0),
                  built("Mem", 1.0 - 2 * 0.966, 11.0)},
                 1, {1.0, 10.0}, glm::dvec2(1.0 - 0.966, 11.0), true, {{3, 1.0 - 2 * 0.966}, {4, 1.0 - 3 * 0.966}}},
        RestCase{"ClearOfEverythingItStaysWhereLetGo", {paletteBlock("Bet"), built("Tet", 1.0, 11.0)}, 1,
                 {-3.0, 10.0}, glm::dvec2(-3.0, 10.0)},
        RestCase{"AboveTheBandItComesDownToIt", {paletteBlock("Bet")}, 1, {-3.0, 12.3}, glm::dvec2(-3.0, Band)},
        RestCase{"OverThePaletteACopyIsTakenOff", {paletteBlock("Bet")}, 1, {3.9, 16.2}, std::nullopt},
        RestCase{"UnderAControlACopyIsTakenOff", {paletteBlock("Bet")}, 1, {-6.5, 9.0}, std::nullopt},
        // The place beside Tet is Mem's: nowhere to go.
        RestCase{"WithNoFreePlaceACopyGoesBackToThePalette",
                 {paletteBlock("Bet"), built("Tet", 1.0, 11.0), built("Mem", 1.0 - 0.966, 11.0)}, 1, {0.55, 11.0},
                 std::nullopt},
        RestCase{"WithNoFreePlaceABuiltBlockGoesBack",
                 {paletteBlock("Bet"), built("Tet", 1.0, 11.0), built("Mem", 1.0 - 0.966, 11.0),
                  built("Nun", -4.0, 9.5)},
                 4, {0.55, 11.0}, glm::dvec2(-4.0, 9.5)},
        RestCase{"ABuiltBlockOverThePaletteIsTakenOff", {paletteBlock("Bet"), built("Nun", -4.0, 9.5)}, 2,
                 {3.9, 16.2}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- A block let go with part of its face under a control ----

// Which side of the block's resting face a control reaches over, and by how
// many pixels (less than 0: it stops that far short).
enum class Side { Left, Right, Top, Bottom, TopRightCorner };

struct EdgeCase {
  const char* what;
  std::size_t dragged;  // 1: a copy of the palette block; 2, 3: that built block
  glm::dvec2 letGo;
  glm::dvec2 rests;  // where it comes to rest when nothing is in the way
  Side side;
  double reach;
  // Where the dragged block ends; none: taken off.
  std::optional<glm::dvec2> ends;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

class EdgeUnderControlTest : public Scene3DTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeUnderControlTest, ABlockWithAnyPartOfItsFaceUnderAControlIsHandledAsOneUnderIt) {
  const EdgeCase& c = GetParam();
  // A Bet on the palette, a Tet built at (1, 11) and a Nun at (-6, 11.5).
  show({{"Bet", {4.2, 16.7, -22}, true}, {"Tet", {1.0, 11.0, -22}, false, true},
        {"Nun", {-6.0, 11.5, -22}, false, true}});
  board->joinDrops(Band);
  // A button-sized control (60 x 60 px) beside where the block would rest,
  // reaching over its face by `reach` pixels.
  const Rect face = drawnFront(*board, at(1), glm::dvec3(c.rests, -22));
  const double size = 60, midX = face.x + face.width / 2 - size / 2, midY = face.y + face.height / 2 - size / 2;
  Rect control{midX, midY, size, size};
  switch (c.side) {
    case Side::Left: control.x = face.x - size + c.reach; break;
    case Side::Right: control.x = face.right() - c.reach; break;
    case Side::Top: control.y = face.y - size + c.reach; break;
    case Side::Bottom: control.y = face.bottom() - c.reach; break;
    case Side::TopRightCorner:
      control.x = face.right() - c.reach;
      control.y = face.y - size + c.reach;
      break;
  }
  auto button = std::make_shared<Shape>();
  button->fillRect(control.x, control.y, control.width, control.height, 0xFF0000);
  stage.addChild(button);
  const Point middle{face.x + face.width / 2, face.y + face.height / 2};
  ASSERT_FALSE(control.contains(middle)) << "the middle of the face stays clear";
  letGo(c.dragged, c.letGo, c.ends);
}

// Clear of Tet, a copy rests where it is let go; let go 0.8 to the left of
// Tet (or on the right), it joins Tet's row 0.966 beside it.
INSTANTIATE_TEST_SUITE_P(
    Releases, EdgeUnderControlTest,
    ::testing::Values(
        EdgeCase{"ALeftEdgeUnderAControlACopyIsTakenOff", 1, {-3, 10}, {-3, 10}, Side::Left, 3, std::nullopt},
        EdgeCase{"ARightEdgeUnderAControlACopyIsTakenOff", 1, {-3, 10}, {-3, 10}, Side::Right, 3, std::nullopt},
        EdgeCase{"ATopEdgeUnderAControlACopyIsTakenOff", 1, {-3, 10}, {-3, 10}, Side::Top, 3, std::nullopt},
        EdgeCase{"ABottomEdgeUnderAControlACopyIsTakenOff", 1, {-3, 10}, {-3, 10}, Side::Bottom, 3, std::nullopt},
        EdgeCase{"ACornerUnderAControlACopyIsTakenOff", 1, {-3, 10}, {-3, 10}, Side::TopRightCorner, 3,
                 std::nullopt},
        EdgeCase{"JustClearOfAControlACopyStays", 1, {-3, 10}, {-3, 10}, Side::Left, -2, glm::dvec2(-3, 10)},
        // Let go clear of the control, it would rest with an edge under it
        // once it has joined Tet's row.
        EdgeCase{"ACopyThatWouldJoinARowWithAnEdgeUnderAControlIsTakenOff", 1, {0.2, 11}, {1 - 0.966, 11},
                 Side::Left, 3, std::nullopt},
        EdgeCase{"ABuiltBlockMovedWithAnEdgeUnderAControlIsTakenOff", 2, {-3, 10}, {-3, 10}, Side::Right, 3,
                 std::nullopt},
        EdgeCase{"ABuiltBlockJustClearOfAControlStays", 2, {-3, 10}, {-3, 10}, Side::Right, -2,
                 glm::dvec2(-3, 10)},
        // Let go beside Tet, Nun would rest with an edge under the control:
        // it goes back where its drag began.
        EdgeCase{"ABuiltBlockThatWouldJoinARowWithAnEdgeUnderAControlGoesBack", 3, {0.2, 11}, {1 - 0.966, 11},
                 Side::Left, 3, glm::dvec2(-6.0, 11.5)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Scene3DTest, ACopyDroppedOnAnotherBlockRidesOnItAndIsNotRead) {
  recordings({"sounds/ABSounds2/S/02-bet-ah.mp3"});
  show({{"Bet", {4.2, 16.7, -22}, true}, {"Tet", {1.0, 11.0, -22}, false, true}});
  board->readOnRelease();
  dragTo(1, {1.0, 11.0});
  ASSERT_EQ(board->objects().size(), 4u);
  EXPECT_NEAR(at(3).posZ, -22 + 1.2 * 0.7, 1e-9);
  EXPECT_FALSE(at(3).Locked);
  clickAt(face(3));
  EXPECT_FALSE(board->LetterCollection.has_value());
  EXPECT_EQ(board->objects().size(), 4u) << "nothing read, nothing removed";
}

TEST_F(Scene3DTest, AReleaseReadsTheRowAndClearsTheRestOfTheBoard) {
  recordings({"sounds/ABSounds2/S/02-bet-ah.mp3"});
  show({{"Bet", {0, 12, -22}, false, true}, {"Kamaz", {0, 12 - 1.155, -22}, false, true},
        {"Mem", {-4, 9, -22}, false, true}},
       0.7);
  board->readOnRelease();
  clickAt(face(1));
  ASSERT_TRUE(board->LetterCollection.has_value());
  EXPECT_EQ(*board->LetterCollection, HavaraTokens{"Bet-Kamaz"});
  EXPECT_EQ(board->objects().size(), 3u) << "the other row went";
  settle();
  EXPECT_EQ(p.sound.playedPaths(), std::vector<std::string>{"sounds/ABSounds2/S/02-bet-ah.mp3"});
}

TEST_F(Scene3DTest, APressOnAControlOverABlockPicksNothingReadsNothingDeletesNothing) {
  // Three built blocks, none beside another: a read of one would take the
  // other two away.
  show({{"Bet", {0, 13, -22}, false, true}, {"Tet", {-3, 13, -22}, false, true},
        {"Mem", {-4, 9, -22}, false, true}});
  clickAt(face(2));
  ASSERT_TRUE(at(2).Selected);
  board->readOnRelease();
  // A control lies over Bet.
  auto cover = std::make_shared<Shape>();
  const Point f = face(1);
  cover->fillRect(f.x - 10, f.y - 10, 20, 20, 0xFFFFFF);
  stage.addChild(cover);
  board->hooks.clear();
  clickAt(f);
  EXPECT_FALSE(board->picked);
  EXPECT_FALSE(at(2).Selected) << "only the selection of the block pressed before goes";
  EXPECT_FALSE(at(1).Selected);
  EXPECT_EQ(board->objects().size(), 4u) << "no read took the other row away";
  EXPECT_EQ(board->hooks, std::vector<std::string>{"down"});
}

TEST_F(Scene3DTest, EveryReleaseEndsADragWhoeverConsumesIt) {
  show({{"Bet", {4.2, 16.7, -22}, true}});
  auto button = std::make_shared<Shape>();
  button->fillRect(0, 400, 80, 80, 0xFFFFFF);
  button->addListener(EventType::Release, [](Event& e) { e.consume(); });
  stage.addChild(button);
  move(face(1));
  press(face(1));
  move(Point{40, 440});
  release(Point{40, 440});  // on the button, which consumes it
  EXPECT_FALSE(board->picked);
  EXPECT_FALSE(board->MouseIsDown);
  const double x = at(1).posX;
  move(Point{300, 300});
  EXPECT_EQ(at(1).posX, x) << "the block no longer follows the pointer";
  EXPECT_EQ(board->objects().size(), 3u) << "the drop left its copy";
}

TEST_F(Scene3DTest, AMoveWithNoButtonAndLosingTheFocusEndTheDragToo) {
  show({{"Bet", {4.2, 16.7, -22}, true}});
  move(face(1));
  press(face(1));
  move(Point{300, 300});
  stage.onDeactivate();
  EXPECT_FALSE(board->picked);
  EXPECT_EQ(board->objects().size(), 3u);
  move(face(1));
  press(face(1));
  move(Point{350, 300});
  // The release never reached the window: the stage saw no button up, but
  // the next move reports none held.
  stage.onPointer(platform::PointerEvent{platform::PointerAction::Up, -50, -50});
  EXPECT_FALSE(board->picked);
}

TEST_F(Scene3DTest, ASecondPressWithoutAReleaseEndsTheFirstDragFirst) {
  show({{"Bet", {4.2, 16.7, -22}, true}});
  move(face(1));
  press(face(1));
  move(Point{300, 300});
  // The release never reached the app (the button went up outside the
  // window); the next press, on empty board, ends the drag as a release does.
  board->hooks.clear();
  press(Point{700, 440});
  EXPECT_EQ(board->hooks, (std::vector<std::string>{"up Bet", "down"}));
  EXPECT_EQ(board->objects().size(), 3u) << "the drop left its copy";
  EXPECT_FALSE(board->picked);
  EXPECT_FALSE(board->MouseIsDown);
}

TEST_F(Scene3DTest, AReadThatTakesTheReleasedBlockAwayEndsTheRelease) {
  // Kamaz under Lamed before a Cholam_male is not read and is taken off;
  // released itself, it must not come back or freeze anything.
  show({{"Lamed", {0, 13, -22}, false, true}, {"Cholam_male", {-0.966, 13, -22}, false, true},
        {"Kamaz", {0, 13 - 1.155, -22}, false, true}});
  board->readOnRelease();
  clickAt(face(3));
  ASSERT_TRUE(board->LetterCollection.has_value());
  EXPECT_EQ(*board->LetterCollection, HavaraTokens{"Lamed-Cholam_male"});
  EXPECT_EQ(board->objects().size(), 3u);
  EXPECT_FALSE(board->picked);
  EXPECT_FALSE(board->prev_clicked) << "the removed block is forgotten";
  EXPECT_FALSE(at(1).Locked);
}

TEST_F(Scene3DTest, RebuildingTheBoardForgetsThePickAndRegistersTheHandlersOnce) {
  show({{"Bet", {0, 13, -22}}});
  const int resources = context()->liveResourceCount();
  move(face(1));
  press(face(1));
  board->rebuild();
  board->rebuild();
  EXPECT_EQ(context()->liveResourceCount(), resources) << "a rebuild on the same context makes nothing new";
  EXPECT_FALSE(board->picked);
  EXPECT_FALSE(board->prev_clicked);
  board->hooks.clear();
  clickAt(face(1));
  EXPECT_EQ(board->hooks, (std::vector<std::string>{"down", "clicked Bet", "up Bet"}))
      << "each handler runs once per event";
}

}  // namespace
}  // namespace lumeno::testing
