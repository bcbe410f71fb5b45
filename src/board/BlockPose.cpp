#include "board/BlockPose.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace lumeno::board {

namespace {
glm::dmat4 turned(const glm::dmat4& m, double degrees, const glm::dvec3& axis) {
  return glm::rotate(m, degrees * std::numbers::pi / 180, axis);
}
// The matrix with its diagonal at `share` of the block's base scales and
// then turned half about X: the usual pose at that size.
glm::dmat4 posed(const render::Object3D& block, glm::dmat4 m, double share) {
  m[0][0] = share * block.scaleX;
  m[1][1] = share * block.scaleY;
  m[2][2] = share * block.scaleZ;
  return turned(m, 180, glm::dvec3(1, 0, 0));
}
}  // namespace

void turnInPlace(render::Object3D& object, double degrees, double axisX, double axisY, double axisZ) {
  object.modelToWorld = turned(object.modelToWorld, degrees, glm::dvec3(axisX, axisY, axisZ));
}

void showPressed(render::Object3D& block) { block.modelToWorld = posed(block, block.modelToWorld, PressedSize); }

glm::dmat4 releasedMatrix(const render::Object3D& block) {
  glm::dmat4 m = block.modelToWorld;
  m[3] = glm::dvec4(block.posX, block.posY, block.posZ, 1.0);
  return posed(block, m, 1);
}

void showReleased(render::Object3D& block) { block.modelToWorld = releasedMatrix(block); }

void writePosition(render::Object3D& block) {
  block.modelToWorld[3] = glm::dvec4(block.posX, block.posY, block.posZ, 1.0);
}

}  // namespace lumeno::board
