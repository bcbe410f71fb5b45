/*
 * Derives the camera's matrices, directions and frustum planes from a position, a target, an up
 * direction and four projection values. Each change first rebuilds the view or the projection
 * matrix, whichever it affects, and then the product with its planes, so readers never need to ask
 * for an update. Moves, yaw and pitch work by setting new points, while roll replaces the up
 * direction.
 */
#include "render/Camera3D.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace lumeno::render {

namespace {

// The half angle of the picking ray's vertical opening, in radians.
constexpr double PickingHalfAngle = 0.22;

// `v` turned by `degrees` (right-handed) about `axis`.
glm::dvec3 turned(const glm::dvec3& v, double degrees, const glm::dvec3& axis) {
  const glm::dmat4 r = glm::rotate(glm::dmat4(1.0), glm::radians(degrees), axis);
  return glm::dvec3(r * glm::dvec4(v, 0.0));
}

}  // namespace

Camera3D::Camera3D(double near, double far, double aspect, double vFOV, double positionX, double positionY,
                   double positionZ, double targetX, double targetY, double targetZ, double upX, double upY,
                   double upZ)
    : _position(positionX, positionY, positionZ),
      _target(targetX, targetY, targetZ),
      _upDir(upX, upY, upZ),
      _near(near),
      _far(far),
      _aspect(aspect),
      _vFOV(vFOV) {
  // Near is settled first because the limit for far depends on it: near 0 and far 0 become 0.001
  // and 0.002.
  if (_near < MIN_NEAR_DISTANCE) _near = MIN_NEAR_DISTANCE;
  if (_far < _near + MIN_PLANE_SEPARATION) _far = _near + MIN_PLANE_SEPARATION;
  _upDir = glm::normalize(_upDir);
  updateWorldToView();
  updateViewToClip();
  updateWorldToClip();
}

void Camera3D::updateWorldToView() {
  _viewDir = _target - _position;
  // Position and target must differ, because the direction is divided by this distance. Yaw and
  // pitch reuse the distance to keep the target equally far away.
  _viewDirMag = glm::length(_viewDir);
  _viewDir /= _viewDirMag;
  _rightDir = glm::cross(_viewDir, _upDir);
  _realUpDir = glm::cross(_rightDir, _viewDir);

  glm::dmat4 translation(1.0);
  translation[3] = glm::dvec4(-_position, 1.0);
  // Rows (right, 0), (true up, 0), (-view, 0), (0, 0, 0, 1); glm indexes [column][row].
  _tempWorldToViewMatrix = glm::dmat4(1.0);
  for (int c = 0; c < 3; ++c) {
    _tempWorldToViewMatrix[c][0] = _rightDir[c];
    _tempWorldToViewMatrix[c][1] = _realUpDir[c];
    // Negating the view direction puts points ahead of the camera at negative z, which the -1 in
    // the projection turns into a positive w.
    _tempWorldToViewMatrix[c][2] = -_viewDir[c];
  }
  _worldToView = _tempWorldToViewMatrix * translation;
}

void Camera3D::updateViewToClip() {
  const double f = 1.0 / std::tan(_vFOV);
  _viewToClip = glm::dmat4(0.0);
  _viewToClip[0][0] = f / _aspect;
  _viewToClip[1][1] = f;
  // Maps depth near to -1 and far to 1 after the division by w. With near 1 and far 3 the two
  // entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  _viewToClip[2][2] = (_far + _near) / (_near - _far);
  _viewToClip[3][2] = 2.0 * _far * _near / (_near - _far);
  _viewToClip[2][3] = -1.0;
}

void Camera3D::updateWorldToClip() {
  _worldToClip = _viewToClip * _worldToView;
  const glm::dvec4 r0 = glm::row(_worldToClip, 0), r1 = glm::row(_worldToClip, 1);
  const glm::dvec4 r2 = glm::row(_worldToClip, 2), r3 = glm::row(_worldToClip, 3);
  // A visible point has clip x, y and z between -w and w, so each sum or difference is at least 0
  // inside. Clip x = -3 with w = 2 gives -1 on the left plane, which is outside.
  _frustumPlanes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

void Camera3D::getPickingRay(double x, double y, glm::dvec3& origin, glm::dvec3& direction) const {
  origin = _position;
  // Near scales all three terms of the direction, so it cancels when the sum is normalised.
  const double h = _near * std::tan(PickingHalfAngle);
  const double w = h * _aspect;
  direction = glm::normalize(_viewDir * _near + _rightDir * (x * w) + _realUpDir * (y * h));
}

void Camera3D::moveAlong(const glm::dvec3& axis, double d) {
  // The axis is copied first: moving the position rebuilds the directions.
  const glm::dvec3 step = axis * d;
  // Between these two calls the view direction is temporarily wrong, even NaN if the position
  // lands on the old target. The second call recomputes it from both moved points.
  setPositionValues(_position.x + step.x, _position.y + step.y, _position.z + step.z);
  setTargetValues(_target.x + step.x, _target.y + step.y, _target.z + step.z);
}

void Camera3D::moveForward(double d) { moveAlong(_viewDir, d); }
void Camera3D::moveBackward(double d) { moveForward(-d); }
void Camera3D::moveRight(double d) { moveAlong(_rightDir, d); }
void Camera3D::moveLeft(double d) { moveRight(-d); }
void Camera3D::moveUp(double d) { moveAlong(_upDir, d); }
void Camera3D::moveDown(double d) { moveUp(-d); }

void Camera3D::setPositionX(double value) { setPositionValues(value, _position.y, _position.z); }
void Camera3D::setPositionY(double value) { setPositionValues(_position.x, value, _position.z); }
void Camera3D::setPositionZ(double value) { setPositionValues(_position.x, _position.y, value); }
void Camera3D::setTargetX(double value) { setTargetValues(value, _target.y, _target.z); }
void Camera3D::setTargetY(double value) { setTargetValues(_target.x, value, _target.z); }
void Camera3D::setTargetZ(double value) { setTargetValues(_target.x, _target.y, value); }

void Camera3D::setPositionValues(double x, double y, double z) {
  _position = {x, y, z};
  updateWorldToView();
  updateWorldToClip();
}

void Camera3D::setTargetValues(double x, double y, double z) {
  _target = {x, y, z};
  updateWorldToView();
  updateWorldToClip();
}

void Camera3D::setNear(double value) {
  _near = value;
  updateViewToClip();
  updateWorldToClip();
}

void Camera3D::setFar(double value) {
  _far = value;
  updateViewToClip();
  updateWorldToClip();
}

void Camera3D::setVFOV(double value) {
  _vFOV = value;
  updateViewToClip();
  updateWorldToClip();
}

void Camera3D::setAspect(double value) {
  _aspect = value;
  updateViewToClip();
  updateWorldToClip();
}

void Camera3D::yaw(double degrees) {
  if (std::isnan(degrees)) return;
  // The rotation normalises its axis, so a shortened up direction does not alter the angle.
  // Looking along -z with up +y, yaw(90) turns the view to +x; a target 5 units away stays 5 units
  // away.
  const glm::dvec3 view = glm::normalize(turned(_viewDir, -degrees, _realUpDir)) * _viewDirMag;
  setTargetValues(_position.x + view.x, _position.y + view.y, _position.z + view.z);
}

void Camera3D::pitch(double degrees) {
  if (std::isnan(degrees)) return;
  const glm::dvec3 view = glm::normalize(turned(_viewDir, -degrees, _rightDir)) * _viewDirMag;
  setTargetValues(_position.x + view.x, _position.y + view.y, _position.z + view.z);
}

void Camera3D::roll(double degrees) {
  if (std::isnan(degrees)) return;
  _upDir = glm::normalize(turned(_upDir, -degrees, _viewDir));
  updateWorldToView();
  updateWorldToClip();
}

bool Camera3D::isPointInFrustum(const glm::dvec3& point) const {
  // A point exactly on a plane gives 0 and counts as inside.
  for (const glm::dvec4& p : _frustumPlanes)
    if (p.x * point.x + p.y * point.y + p.z * point.z + p.w < 0) return false;
  return true;
}

bool Camera3D::isSphereInFrustum(const glm::dvec4& sphere) const {
  for (const glm::dvec4& p : _frustumPlanes)
    if (p.x * sphere.x + p.y * sphere.y + p.z * sphere.z + p.w < -sphere.w) return false;
  return true;
}

}  // namespace lumeno::render
