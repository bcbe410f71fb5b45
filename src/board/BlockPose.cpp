/*
 * Rewrites parts of an object's placement matrix from its base scales and logical position, so the
 * pressed and released looks can be applied repeatedly without adding up.
 */
#include "board/BlockPose.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace lumeno::board {

void turnInPlace(render::Object3D& object, double degrees, double axisX, double axisY, double axisZ) {
  object.modelToWorld =
      glm::rotate(object.modelToWorld, degrees * std::numbers::pi / 180, glm::dvec3(axisX, axisY, axisZ));
}

namespace {
// Overwriting the diagonal undoes the sign flips of an earlier half-turn: with scaleY 2, the entry
// goes from -2 to 2, and the next turn makes it -2 again.
void setDiagonal(render::Object3D& block, double share) {
  block.modelToWorld[0][0] = share * block.scaleX;
  block.modelToWorld[1][1] = share * block.scaleY;
  block.modelToWorld[2][2] = share * block.scaleZ;
}
}  // namespace

void showPressed(render::Object3D& block) {
  setDiagonal(block, PressedSize);
  turnInPlace(block, 180, 1, 0, 0);
}

void showReleased(render::Object3D& block) {
  setDiagonal(block, 1);
  writePosition(block);
  turnInPlace(block, 180, 1, 0, 0);
}

void writePosition(render::Object3D& block) {
  block.modelToWorld[3] = glm::dvec4(block.posX, block.posY, block.posZ, 1.0);
}

}  // namespace lumeno::board
