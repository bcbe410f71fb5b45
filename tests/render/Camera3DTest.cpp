// The look-at camera: its vectors and matrices, the picking ray, moves and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

#include "render/Camera3D.h"

using lumeno::render::Camera3D;

namespace {

// The camera every lesson makes.
Camera3D standardCamera() {
  return Camera3D(0.1, 100, 5.0 / 3.0, 10 * std::numbers::pi / 180, 0, 0, 4, 0, 2, 0, 0, 1, 0);
}

glm::dvec3 project(const Camera3D& camera, const glm::dvec3& world) {
  const glm::dvec4 clip = camera.worldToClipMatrix() * glm::dvec4(world, 1.0);
  return glm::dvec3(clip) / clip.w;
}

void expectNear(const glm::dvec3& actual, const glm::dvec3& expected, double tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

}  // namespace

TEST(Camera3D, StandardCameraHasItsDirectionsAndScales) {
  const Camera3D camera = standardCamera();
  expectNear(camera.viewDir(), {0, 0.4472, -0.8944}, 1e-4);
  // Not normalised: the up direction is not perpendicular to the view.
  expectNear(camera.rightDir(), {0.8944, 0, 0}, 1e-4);
  expectNear(camera.realUpDir(), {0, 0.8, 0.4}, 1e-4);
  EXPECT_NEAR(camera.viewDirMag(), std::sqrt(20.0), 1e-12);
  EXPECT_NEAR(camera.viewToClipMatrix()[1][1], 5.6713, 1e-4);
  EXPECT_NEAR(camera.viewToClipMatrix()[0][0], 3.4028, 1e-4);
}

TEST(Camera3D, StandardCameraProjectsTheBoardLimits) {
  const Camera3D camera = standardCamera();
  struct Case {
    glm::dvec3 world;
    double x, y;
  };
  const Case cases[] = {
      {{0, 13, -22}, 0, 0},             // the board centre
      {{-7.2, 17.5, -22}, -0.705, 0.657},  // top-left drag limit
      {{5.7, 8.52, -22}, 0.641, -0.751},   // bottom-right drag limit
  };
  for (const Case& c : cases) {
    const glm::dvec3 ndc = project(camera, c.world);
    EXPECT_NEAR(ndc.x, c.x, 0.0015) << c.world.x;
    EXPECT_NEAR(ndc.y, c.y, 0.0015) << c.world.x;
  }
}

TEST(Camera3D, ProjectionMapsNearToMinusOneAndFarToPlusOne) {
  // Looking down -z from the origin: view depth equals -z.
  const Camera3D camera(0.5, 50, 1, 0.4, 0, 0, 0, 0, 0, -1, 0, 1, 0);
  EXPECT_NEAR(project(camera, {0, 0, -0.5}).z, -1, 1e-12);
  EXPECT_NEAR(project(camera, {0, 0, -50}).z, 1, 1e-12);
}

TEST(Camera3D, PickingRayOpensAtTheFixedHalfAngleNotTheProjections) {
  const Camera3D camera = standardCamera();
  glm::dvec3 origin(9), direction(9);
  camera.getPickingRay(0, 1, origin, direction);
  expectNear(origin, {0, 0, 4}, 0);
  EXPECT_NEAR(glm::length(direction), 1, 1e-12);
  // It rises at tan 0.2000 against the view direction...
  const double along = glm::dot(direction, camera.viewDir());
  const double across = glm::length(direction - along * camera.viewDir());
  EXPECT_NEAR(across / along, 0.2000, 1e-4);
  // ... while the picture's top edge lies at tan 0.1971: a point on the ray
  // shows about 1.45 % above the top edge.
  EXPECT_NEAR(project(camera, origin + direction * 30.0).y, 1.0145, 5e-4);

  camera.getPickingRay(0, 0, origin, direction);
  expectNear(direction, camera.viewDir(), 1e-12);
  // Sideways the opening is the vertical one times the aspect.
  camera.getPickingRay(1, 0, origin, direction);
  const double side = glm::dot(direction, glm::normalize(camera.rightDir()));
  EXPECT_NEAR(side / glm::dot(direction, camera.viewDir()), std::tan(0.22) * 5.0 / 3.0 * 0.894427, 1e-5);
}

TEST(Camera3D, ConstructorClampsNearAndFar) {
  const Camera3D zeroNear(0, 100, 1, 0.5, 0, 0, 0, 0, 0, -1, 0, 1, 0);
  EXPECT_DOUBLE_EQ(zeroNear.near(), 0.001);
  const Camera3D flat(0.5, 0.5, 1, 0.5, 0, 0, 0, 0, 0, -1, 0, 1, 0);
  EXPECT_DOUBLE_EQ(flat.near(), 0.5);
  EXPECT_DOUBLE_EQ(flat.far(), 0.501);
  // The up direction is made unit length.
  const Camera3D longUp(0.1, 10, 1, 0.5, 0, 0, 0, 0, 0, -1, 0, 7, 0);
  expectNear(longUp.upDir(), {0, 1, 0}, 1e-15);
}

TEST(Camera3D, FullScreenMovesReturnTheCameraWhereItWas) {
  Camera3D camera = standardCamera();
  const glm::dmat4 before = camera.worldToClipMatrix();
  camera.moveForward(6);
  camera.moveLeft(0.3);
  camera.moveDown(0.2);
  EXPECT_GT(glm::length(glm::dvec3(camera.positionX(), camera.positionY(), camera.positionZ()) -
                        glm::dvec3(0, 0, 4)),
            5.9);
  camera.moveBackward(6);
  camera.moveRight(0.3);
  camera.moveUp(0.2);
  expectNear({camera.positionX(), camera.positionY(), camera.positionZ()}, {0, 0, 4}, 1e-12);
  expectNear({camera.targetX(), camera.targetY(), camera.targetZ()}, {0, 2, 0}, 1e-12);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(camera.worldToClipMatrix()[c][r], before[c][r], 1e-9);
}

TEST(Camera3D, MovesUseTheirOwnAxesAtTheirOwnLengths) {
  Camera3D camera = standardCamera();
  camera.moveForward(1);  // unit view direction
  expectNear({camera.positionX(), camera.positionY(), camera.positionZ()}, {0, 0.4472, 4 - 0.8944}, 1e-4);
  expectNear({camera.targetX(), camera.targetY(), camera.targetZ()}, {0, 2.4472, -0.8944}, 1e-4);
  camera = standardCamera();
  camera.moveRight(1);  // the right direction at its shortened length 0.8944
  EXPECT_NEAR(camera.positionX(), 0.8944, 1e-4);
  EXPECT_NEAR(camera.targetX(), 0.8944, 1e-4);
  camera = standardCamera();
  camera.moveUp(1);  // the caller's unit up, not the true up
  expectNear({camera.positionX(), camera.positionY(), camera.positionZ()}, {0, 1, 4}, 1e-12);
  expectNear(camera.viewDir(), {0, 0.4472, -0.8944}, 1e-4);
}

TEST(Camera3D, SettersRebuildTheMatrices) {
  Camera3D camera = standardCamera();
  camera.setTargetValues(0, 0, 0);
  expectNear(camera.viewDir(), {0, 0, -1}, 1e-12);
  EXPECT_NEAR(project(camera, {0, 0, -10}).y, 0, 1e-12);
  camera.setPositionY(1);
  EXPECT_NEAR(project(camera, {0, 0, 0}).y, 0, 1e-12);
  EXPECT_GT(project(camera, {0, 1, 0}).y, 0.1);
  camera.setAspect(1);
  EXPECT_NEAR(camera.viewToClipMatrix()[0][0], camera.viewToClipMatrix()[1][1], 1e-12);
  camera.setVFOV(std::numbers::pi / 4);
  EXPECT_NEAR(camera.viewToClipMatrix()[1][1], 1, 1e-12);
}

TEST(Camera3D, TurnsFollowTheRightHandRuleByMinusTheAngleAndIgnoreNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Camera3D camera(0.1, 100, 1, 0.5, 0, 0, 0, 0, 0, -2, 0, 1, 0);
  const glm::dmat4 before = camera.worldToClipMatrix();
  camera.yaw(nan);
  camera.pitch(nan);
  camera.roll(nan);
  EXPECT_EQ(camera.worldToClipMatrix(), before);
  expectNear(camera.upDir(), {0, 1, 0}, 0);

  camera.yaw(90);  // to the right, keeping the distance to the target
  expectNear({camera.targetX(), camera.targetY(), camera.targetZ()}, {2, 0, 0}, 1e-12);
  camera = Camera3D(0.1, 100, 1, 0.5, 0, 0, 0, 0, 0, -2, 0, 1, 0);
  camera.pitch(90);  // downwards
  expectNear({camera.targetX(), camera.targetY(), camera.targetZ()}, {0, -2, 0}, 1e-12);
  camera = Camera3D(0.1, 100, 1, 0.5, 0, 0, 0, 0, 0, -2, 0, 1, 0);
  camera.roll(90);
  expectNear(camera.upDir(), {-1, 0, 0}, 1e-12);
  expectNear({camera.positionX(), camera.positionY(), camera.positionZ()}, {0, 0, 0}, 0);
}

TEST(Camera3D, FrustumPlanesBoundWhatTheCameraSees) {
  const Camera3D camera = standardCamera();
  EXPECT_TRUE(camera.isPointInFrustum({0, 13, -22}));
  EXPECT_TRUE(camera.isPointInFrustum({-7.2, 17.5, -22}));
  EXPECT_FALSE(camera.isPointInFrustum({0, 0, 10}));     // behind the camera
  EXPECT_FALSE(camera.isPointInFrustum({20, 13, -22}));  // far to the right
  EXPECT_FALSE(camera.isPointInFrustum({0, 200, -400}));  // beyond the far plane
  // The planes are not normalised: a centre to the right of the view gives
  // the right plane w - x = 29.07 - 60.87 = -31.8 in clip units, so a radius
  // of 30 is not enough and 40 is.
  EXPECT_FALSE(camera.isSphereInFrustum({20, 13, -22, 30}));
  EXPECT_TRUE(camera.isSphereInFrustum({20, 13, -22, 40}));
  EXPECT_TRUE(camera.isSphereInFrustum({0, 13, -22, 0}));
}
