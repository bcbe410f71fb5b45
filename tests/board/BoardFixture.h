#pragma once
// The shell's scene fixture, for board scenes and lessons: every recording
// named in `recordings` loads, the pointer is driven as the window drives
// it, and points of the 3D view are projected with the scene's own camera,
// so a test can press where a block is drawn and drop a held block where it
// wants it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "board/Scene3D.h"
#include "render/RenderedScene.h"
#include "shell/SceneFixture.h"

namespace lumeno::testing {

class BoardFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    p.sound.files.clear();
  }

  // Every recording these paths name loads (1 s long).
  void recordings(const std::vector<std::string>& paths) {
    for (const auto& path : paths) p.sound.files[path] = 1.0;
  }
  void windowSize(int w, int h) {
    p.window.widthValue = w;
    p.window.heightValue = h;
    stage.onResize(w, h);
  }
  // Turns of the loop until nothing is left to run (context, loads).
  void settle() { p.scheduler.runUntilIdle(); }
  // Shows the scene (a lesson is entered) and lets its context and loads come.
  void show(const std::shared_ptr<DisplayObject>& scene) {
    stage.addChild(scene);
    settle();
  }
  // Leaves the scene by a click on `home`, takes it off the stage and, a
  // while later, shows it again.
  void leaveAndShowAgain(const std::shared_ptr<DisplayObject>& scene, const DisplayObject& home) {
    clickAt(centreOf(home));
    stage.removeChild(scene.get());
    frames(40);
    show(scene);
  }

  void press(Point at) { pointer(platform::PointerAction::Down, at); }
  void move(Point at) { moveTo(at); }
  void release(Point at) { pointer(platform::PointerAction::Up, at); }
  // Press at `from`, move there in `steps` steps, release at `to`.
  void drag(Point from, Point to, int steps = 8) {
    move(from);
    press(from);
    for (int i = 1; i <= steps; ++i) {
      const double t = double(i) / steps;
      move(Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    release(to);
  }

  // The window point where `world` is drawn by `scene` (its camera and fit).
  static Point drawnAt(const render::RenderedScene& scene, const glm::dvec3& world) {
    const glm::dvec4 clip = scene.renderer.camera->worldToClipMatrix() * glm::dvec4(world, 1.0);
    const double nx = clip.x / clip.w, ny = clip.y / clip.w;
    const render::ViewFit& fit = scene.renderer.lastFit();
    return Point{fit.x + (nx + 1) / 2 * fit.width, fit.y + (1 - ny) / 2 * fit.height};
  }
  // A point of a block's drawn front face: the flat part of the face spans
  // x -0.4980 .. 0.6023 and y -0.6994 .. 0.6944 at z -0.8504 in the mesh,
  // times the mesh size, stored with y negated and turned about X with the
  // block. (fx, fy) run from 0 to 1 across it.
  static Point facePoint(const render::RenderedScene& scene, const render::Object3D& block, double fx, double fy) {
    const double s = block.size();
    const double x = -0.498012 + fx * (0.602332 + 0.498012);
    const double y = -0.699410 + fy * (0.694360 + 0.699410);
    const glm::dvec4 local(x * s, -y * s, -0.850359 * s, 1.0);
    return drawnAt(scene, glm::dvec3(block.modelToWorld * local));
  }
  // A point of the front of a block's drawn box (the box of its vertices
  // as placed, seen from the camera's side): (fx, fy) run from 0 to 1 across
  // it, from its left and its top edge. Near the edges these points lie on
  // the block's chamfered rim, which is drawn too.
  static Point drawnBoxPoint(const render::RenderedScene& scene, const render::Object3D& block, double fx,
                             double fy) {
    glm::dvec3 low(1e300), high(-1e300);
    for (const glm::dvec3& corner : block.BoundingBox) {
      const glm::dvec3 w(block.modelToWorld * glm::dvec4(corner, 1.0));
      low = glm::min(low, w);
      high = glm::max(high, w);
    }
    return drawnAt(scene, glm::dvec3(low.x + fx * (high.x - low.x), high.y - fy * (high.y - low.y), high.z));
  }
  // The window rectangle that the front of a block's drawn box covers when
  // it lies at the world point `at`, as it stands now (at rest: full size).
  static Rect drawnFront(const render::RenderedScene& scene, const render::Object3D& block, const glm::dvec3& at) {
    glm::dmat4 m = block.modelToWorld;
    m[3] = glm::dvec4(at, 1.0);
    glm::dvec3 low(1e300), high(-1e300);
    for (const glm::dvec3& corner : block.BoundingBox) {
      const glm::dvec3 w(m * glm::dvec4(corner, 1.0));
      low = glm::min(low, w);
      high = glm::max(high, w);
    }
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (const double x : {low.x, high.x})
      for (const double y : {low.y, high.y}) {
        const Point p = drawnAt(scene, {x, y, high.z});
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      }
    return Rect{left, top, right - left, bottom - top};
  }
  // The middle of a block's drawn front face.
  static Point faceCentre(const render::RenderedScene& scene, const render::Object3D& block) {
    return facePoint(scene, block, 0.5, 0.5);
  }

  // The pointer position at which the block held by `held` lands on the
  // world point (x, y): where the point of its face that the press took
  // hold of is drawn when the block lies there, at the height the board
  // gives it there (on the plane, or lifted onto the blocks it covers).
  static Point dropPoint(const Scene3D& board, const PickResult& held, glm::dvec2 target) {
    render::Object3D& block = *held.obj;
    const glm::dvec3 was(block.posX, block.posY, block.posZ);
    block.posX = target.x;
    block.posY = target.y;
    board.simulateCollision(block);
    const double z = block.posZ;
    block.posX = was.x, block.posY = was.y, block.posZ = was.z;
    return drawnAt(board, glm::dvec3(target.x + held.Grab_X, target.y + held.Grab_Y, z + held.Grab_Depth));
  }
  // Presses `block` at its face, moves and releases where it lands on the
  // world point (x, y).
  void dropAt(Scene3D& board, const render::Object3D& block, glm::dvec2 target) {
    const Point from = faceCentre(board, block);
    move(from);
    press(from);
    ASSERT_TRUE(board.picked) << "nothing picked at " << block.Name;
    const Point to = dropPoint(board, *board.picked, target);
    move(Point{(from.x + to.x) / 2, (from.y + to.y) / 2});
    move(to);
    release(to);
  }
};

}  // namespace lumeno::testing
