#pragma once
// PickResult: what a press on the board picked, handed to every board hook.

#include <memory>

#include "render/Object3D.h"

namespace lumeno {

struct PickResult {
  // The block that was hit.
  std::shared_ptr<render::Object3D> obj;
  // The hit distance: the distance measure of Object3D from the ray's origin
  // (the camera) to the block's position.
  double distanceOfObj = 0;
  // tx - D.x * distance and ty - D.y * distance, with (tx, ty) the block's
  // translation and D the ray's unit direction at the press; a drag step puts
  // the block at D'.x * distance + X_Diff (and likewise for y).
  double X_Diff = 0;
  double Y_Diff = 0;
  // The block's translation at the press.
  double Original_X = 0;
  double Original_Y = 0;
  // Where the press took hold of the block: the point of its drawn front
  // face (as pressed, at 90 %) under the pointer, as an offset from the
  // block's position in x and y, and the depth of that face in front of the
  // position. A drag step keeps this point under the pointer.
  double Grab_X = 0;
  double Grab_Y = 0;
  double Grab_Depth = 0;
};

}  // namespace lumeno
