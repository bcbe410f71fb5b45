#pragma once
// Camera3D: the look-at camera of every 3D scene. It keeps a position, a
// target and an up direction, builds the world-to-view (look-at), view-to-clip
// (perspective) and world-to-clip matrices and the six frustum planes at once
// whenever one of its values changes, and turns a pointer position into a
// picking ray. Matrices act on column vectors, translation in the fourth column.
//
// The right and the true up direction keep the length their cross products
// give them: when the up direction is not perpendicular to the view
// direction both are shorter than 1, and the look-at matrix and the picking
// ray use them at that length.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace lumeno::render {

class Camera3D {
 public:
  static constexpr double MIN_NEAR_DISTANCE = 0.001;
  static constexpr double MIN_PLANE_SEPARATION = 0.001;

  // vFOV is the half angle in radians whose cotangent is the vertical scale
  // of the projection. A near value below MIN_NEAR_DISTANCE becomes 0.001, a
  // far value below near + MIN_PLANE_SEPARATION becomes near + 0.001. The up
  // direction is made unit length.
  Camera3D(double near, double far, double aspect, double vFOV, double positionX, double positionY,
           double positionZ, double targetX, double targetY, double targetZ, double upX, double upY,
           double upZ);

  // viewToClip * worldToView, as of the last change.
  const glm::dmat4& worldToClipMatrix() const { return _worldToClip; }
  const glm::dmat4& worldToViewMatrix() const { return _worldToView; }
  const glm::dmat4& viewToClipMatrix() const { return _viewToClip; }

  // The ray through (x, y) in normalised device coordinates (-1 to 1, x to
  // the right, y up): `origin` becomes the position and `direction` a unit
  // vector. The opening is a fixed half angle of 0.22 radians vertically
  // (times the aspect horizontally); vFOV does not enter, so the ray and the
  // picture differ slightly (by up to 1.45 % at the picture's edges). The
  // scenes pick with the projection turned back instead, the ray through
  // what is drawn under the pointer.
  void getPickingRay(double x, double y, glm::dvec3& origin, glm::dvec3& direction) const;

  // Slide position and target together by d: forward and backward along the
  // unit view direction, right and left along the (shortened) right
  // direction, up and down along the caller's unit up direction.
  void moveForward(double d);
  void moveBackward(double d);
  void moveRight(double d);
  void moveLeft(double d);
  void moveUp(double d);
  void moveDown(double d);

  double positionX() const { return _position.x; }
  double positionY() const { return _position.y; }
  double positionZ() const { return _position.z; }
  double targetX() const { return _target.x; }
  double targetY() const { return _target.y; }
  double targetZ() const { return _target.z; }
  // Each rebuilds the look-at and the product matrix.
  void setPositionX(double value);
  void setPositionY(double value);
  void setPositionZ(double value);
  void setTargetX(double value);
  void setTargetY(double value);
  void setTargetZ(double value);
  void setPositionValues(double x, double y, double z);
  void setTargetValues(double x, double y, double z);

  double near() const { return _near; }
  double far() const { return _far; }
  double vFOV() const { return _vFOV; }
  double aspect() const { return _aspect; }
  // Each rebuilds the perspective and the product matrix (no clamping).
  void setNear(double value);
  void setFar(double value);
  void setVFOV(double value);
  void setAspect(double value);

  // Turns, in degrees; a NaN angle changes nothing. yaw and pitch turn the
  // view direction by minus the angle about the true up and the right
  // direction and move the target (the position stays); roll turns the up
  // direction by minus the angle about the view direction.
  void yaw(double degrees);
  void pitch(double degrees);
  void roll(double degrees);

  // False as soon as one frustum plane gives the point a value below 0.
  bool isPointInFrustum(const glm::dvec3& point) const;
  // `sphere` is the centre with the radius in its fourth component; false as
  // soon as one plane gives the centre a value below -radius.
  bool isSphereInFrustum(const glm::dvec4& sphere) const;

  const glm::dvec3& upDir() const { return _upDir; }
  const glm::dvec3& viewDir() const { return _viewDir; }
  double viewDirMag() const { return _viewDirMag; }
  const glm::dvec3& rightDir() const { return _rightDir; }
  const glm::dvec3& realUpDir() const { return _realUpDir; }
  // Left, right, bottom, top, near, far: rows r3 +/- r0, r1, r2 of
  // worldToClip, not normalised.
  const std::array<glm::dvec4, 6>& frustumPlanes() const { return _frustumPlanes; }

 private:
  void updateWorldToView();
  void updateViewToClip();
  void updateWorldToClip();
  void moveAlong(const glm::dvec3& axis, double d);

  glm::dvec3 _position;
  glm::dvec3 _target;
  glm::dvec3 _upDir;
  glm::dvec3 _viewDir{0, 0, -1};
  double _viewDirMag = 1;
  glm::dvec3 _rightDir{1, 0, 0};
  glm::dvec3 _realUpDir{0, 1, 0};
  double _near;
  double _far;
  double _aspect;
  double _vFOV;
  glm::dmat4 _worldToView{1.0};
  glm::dmat4 _viewToClip{1.0};
  glm::dmat4 _worldToClip{1.0};
  glm::dmat4 _tempWorldToViewMatrix{1.0};
  std::array<glm::dvec4, 6> _frustumPlanes{};
};

}  // namespace lumeno::render
