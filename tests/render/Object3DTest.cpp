// The mesh object's colours, corner box, measures and the two ray tests.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/testing/FakeGpu.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"

using namespace lumeno::render;
using lumeno::platform::testing::FakeGpuContext;

namespace {

glm::dmat4 turnedAboutX(const glm::dmat4& m, double degrees) {
  return glm::rotate(m, glm::radians(degrees), glm::dvec3(1, 0, 0));
}

}  // namespace

TEST(Object3D, ColorVectorSplitsTheChannelsWithAlphaOne) {
  const glm::dvec4 c = Object3D::getColorVector(6875858);
  EXPECT_DOUBLE_EQ(c.r, 104 / 255.0);
  EXPECT_DOUBLE_EQ(c.g, 234 / 255.0);
  EXPECT_DOUBLE_EQ(c.b, 210 / 255.0);
  EXPECT_DOUBLE_EQ(c.a, 1.0);
  EXPECT_EQ(Object3D::getColorVector(0x000000), glm::dvec4(0, 0, 0, 1));
}

TEST(Object3D, MaterialColorIsTheSelectedColourItselfNotACopy) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  EXPECT_EQ(*block.MaterialColor, glm::dvec4(1, 1, 1, 1));
  block.DiffuseColor = Object3D::getColorVector(6875858);
  block.SelectionColor = Object3D::getColorVector(16740721);
  block.UnSelectObject();
  EXPECT_FALSE(block.Selected);
  EXPECT_EQ(block.MaterialColor, &block.DiffuseColor);
  block.SelectObject();
  EXPECT_TRUE(block.Selected);
  EXPECT_EQ(block.MaterialColor, &block.SelectionColor);
  // A later change of the selection colour shows at once.
  block.SelectionColor.g = 0.5;
  EXPECT_EQ(block.MaterialColor->g, 0.5);
}

TEST(Object3D, CornerBoxKeepsEachDistinctCornerMinimumAndMaximumFirst) {
  FakeGpuContext gpu;
  Object3D empty;
  empty.createBoundingBox();
  EXPECT_EQ(empty.BoundingBox, (std::vector<glm::dvec3>{glm::dvec3(0), glm::dvec3(0)}));

  Plane plane(gpu, nullptr, 0, 0, 0, 1, 1, 1, 2);
  plane.createBoundingBox();
  ASSERT_EQ(plane.BoundingBox.size(), 4u);
  EXPECT_EQ(plane.BoundingBox[0], glm::dvec3(-2, -2, 0));
  EXPECT_EQ(plane.BoundingBox[1], glm::dvec3(2, 2, 0));
  EXPECT_EQ(plane.BoundingBox[2], glm::dvec3(2, -2, 0));  // (maxX, minY, minZ); (minX, minY, maxZ) repeated the minimum
  EXPECT_EQ(plane.BoundingBox[3], glm::dvec3(-2, 2, 0));

  ChamferBox block(gpu, nullptr, 5, 5, 5, 2, 2, 2, 0.7);
  block.createBoundingBox();
  ASSERT_EQ(block.BoundingBox.size(), 8u);
  // Size is in the corners; position and scales are not.
  const glm::dvec3 lo(-0.451307, -0.588751, -0.595252), hi(0.524332, 0.592285, 0.404539);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(block.BoundingBox[0][i], lo[i], 1e-5);
    EXPECT_NEAR(block.BoundingBox[1][i], hi[i], 1e-5);
  }
  // The last corner is (minX, maxY, minZ).
  EXPECT_EQ(block.BoundingBox[7], glm::dvec3(block.BoundingBox[0].x, block.BoundingBox[1].y, block.BoundingBox[0].z));
}

TEST(Object3D, DistanceCountsTheHeightTwice) {
  // From the standard camera to a block on the board centre: not the
  // Euclidean 29.07.
  EXPECT_NEAR(Object3D::DistanceBetween2Vectors({0, 0, 4}, {0, 13, -22}), std::sqrt(2 * 169.0 + 676), 1e-12);
  EXPECT_NEAR(Object3D::DistanceBetween2Vectors({0, 0, 4}, {0, 13, -22}), 31.84, 0.005);
  EXPECT_NEAR(Object3D::DistanceBetween2Vectors({3, 0, 0}, {0, 0, 4}), 5.0, 1e-12);
}

TEST(Object3D, AnglePairIsTheDirectionSeenFromTheFirstPoint) {
  // d = a - b; (atan2(dx, dz), atan2(dy, dz)) in degrees.
  const glm::dvec2 ahead = Object3D::AngleBetween2vectors({0, 0, 4}, {0, 0, 0});
  EXPECT_DOUBLE_EQ(ahead.x, 0);
  EXPECT_DOUBLE_EQ(ahead.y, 0);
  const glm::dvec2 p = Object3D::AngleBetween2vectors({0, 0, 0}, {-1, 1, -1});
  EXPECT_NEAR(p.x, 45, 1e-12);
  EXPECT_NEAR(p.y, -45, 1e-12);
}

TEST(Object3D, GiftWrappingKeepsEdgePointsNearestFirst) {
  using P = glm::dvec2;
  struct Case {
    const char* name;
    std::vector<P> points;
    std::vector<P> hull;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"one point", {P(1, 2)}, {P(1, 2)}},
      {"repeated point", {P(1, 2), P(1, 2)}, {P(1, 2)}},
      {"square with an inner point", {P(1, 1), P(0, 0), P(0.5, 0.5), P(1, 0), P(0, 1)},
       {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}},
      // The start is the smallest x, then the smallest y; points on an edge
      // come in order of nearness.
      {"points on the edges", {P(0, 1), P(0, 0.5), P(2, 0), P(1, 0), P(0, 0), P(2, 1)},
       {P(0, 0), P(1, 0), P(2, 0), P(2, 1), P(0, 1), P(0, 0.5)}},
      {"all on one line", {P(2, 2), P(0, 0), P(1, 1)}, {P(0, 0), P(1, 1), P(2, 2)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Object3D::convexHull(c.points), c.hull) << c.name;
}

TEST(Object3D, CrossingRuleTellsInsideFromOutside) {
  using P = glm::dvec2;
  const std::vector<P> square = {P(0, 0), P(2, 0), P(2, 2), P(0, 2)};
  EXPECT_TRUE(Object3D::insidePolygon(square, P(1, 1)));
  EXPECT_TRUE(Object3D::insidePolygon(square, P(0.1, 1.9)));
  EXPECT_FALSE(Object3D::insidePolygon(square, P(2.1, 1)));
  EXPECT_FALSE(Object3D::insidePolygon(square, P(1, -0.1)));
  EXPECT_FALSE(Object3D::insidePolygon({}, P(0, 0)));
  EXPECT_FALSE(Object3D::insidePolygon({P(0, 0)}, P(0, 0)));
  EXPECT_FALSE(Object3D::insidePolygon({P(0, 0), P(1, 1), P(2, 2)}, P(1, 1)));
}

// A block of size 1 on the board centre, seen from the standard camera's
// position. Its corner box runs x -0.644724 ... 0.749045 (mesh x is kept) and
// z -0.850360 ... 0.577914 about the position.
class BoxTest : public ::testing::Test {
 protected:
  FakeGpuContext gpu;
  const glm::dvec3 origin{0, 0, 4};
  const glm::dvec3 centre{0, 13, -22};

  std::unique_ptr<ChamferBox> block() {
    auto b = std::make_unique<ChamferBox>(gpu, nullptr, centre.x, centre.y, centre.z);
    b->createBoundingBox();
    return b;
  }
  glm::dvec3 towards(double dx, double dy) const {
    return glm::normalize(centre + glm::dvec3(dx, dy, 0) - origin);
  }
};

TEST_F(BoxTest, HitReportsTheDistanceToThePositionAndAMissNaN) {
  auto b = block();
  EXPECT_NEAR(b->intersectRay(origin, towards(0, 0)), std::sqrt(2 * 169.0 + 676), 1e-9);
  // The distance is to the position, wherever the ray meets the box.
  EXPECT_NEAR(b->intersectRay(origin, towards(0.5, 0.5)), std::sqrt(2 * 169.0 + 676), 1e-9);
  EXPECT_TRUE(std::isnan(b->intersectRay(origin, towards(3, 0))));
  EXPECT_TRUE(std::isnan(b->intersectRay(origin, towards(0, -3))));
}

TEST_F(BoxTest, HitAreaFollowsTheCornerBoxAndIgnoresScaleAndTurn) {
  // Seen from the camera the box's near corners reach 0.749 to the right and
  // 0.645 to the left: a ray 0.70 to the right of the centre hits, 0.70 to
  // the left and 0.80 to the right miss.
  struct Ray {
    double dx;
    bool hits;
  };
  const Ray rays[] = {{-0.70, false}, {-0.60, true}, {0.70, true}, {0.80, false}};
  auto plain = block();
  auto turned = block();
  turned->modelToWorld = turnedAboutX(turned->modelToWorld, 180);
  auto pressed = block();  // the board's press: 90 % in the usual pose
  pressed->modelToWorld = turnedAboutX(pressed->modelToWorld, 180);
  for (int i = 0; i < 3; ++i) pressed->modelToWorld[i][i] = 0.9;
  pressed->modelToWorld = turnedAboutX(pressed->modelToWorld, 180);
  for (const Ray& r : rays) {
    for (const ChamferBox* b : {plain.get(), turned.get(), pressed.get()}) {
      const double d = b->intersectRay(origin, towards(r.dx, 0));
      EXPECT_EQ(!std::isnan(d), r.hits) << "dx " << r.dx;
    }
  }
}

TEST(Object3D, SphereTestGivesTheNearerRootNegativeInsideAndNaNOutside) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr, 0, 0, 0, 1.3, 1, 1, 1);  // radius 1.3 / 1.3 * 1 = 1
  ASSERT_DOUBLE_EQ(block.radius, 1.0);
  EXPECT_DOUBLE_EQ(block.intersectRay2({0, 0, 10}, {0, 0, -1}), 9.0);
  // In units of the direction's length.
  EXPECT_DOUBLE_EQ(block.intersectRay2({0, 0, 10}, {0, 0, -2}), 4.5);
  EXPECT_DOUBLE_EQ(block.intersectRay2({0, 0, 0.5}, {0, 0, -1}), -0.5);
  EXPECT_TRUE(std::isnan(block.intersectRay2({0, 2, 10}, {0, 0, -1})));
  // Grazing the sphere is a hit.
  EXPECT_DOUBLE_EQ(block.intersectRay2({0, 1, 10}, {0, 0, -1}), 10.0);
}
