#pragma once
// The looks of a block in a learner's hand. A lesson block stands in the
// usual pose: its base scales (scaleX, scaleY, scaleZ) on the diagonal,
// turned in place 180 degrees about X so that its picture faces the camera.
// Pressed, it shows at 90 % of that size; released, at full size again.

#include <glm/mat4x4.hpp>

#include "render/Object3D.h"

namespace lumeno::board {

// The share of its size a pressed block shows at.
inline constexpr double PressedSize = 0.9;

// Turns the object in place (its matrix times a rotation on the right).
void turnInPlace(render::Object3D& object, double degrees, double axisX, double axisY, double axisZ);

// The diagonal becomes 0.9 times the base scales (the translation stays),
// then the matrix is turned 180 degrees about X.
void showPressed(render::Object3D& block);

// The diagonal becomes the base scales, the translation the logical
// position, then the matrix is turned 180 degrees about X.
void showReleased(render::Object3D& block);

// The matrix showReleased would give the block, the block left as it is.
glm::dmat4 releasedMatrix(const render::Object3D& block);

// Writes the logical position into the translation; the linear part stays.
void writePosition(render::Object3D& block);

}  // namespace lumeno::board
