// Picking: the ray through the pointer's place in the fitted view, and the
// nearest-hit rule.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "board/BlockPicker.h"
#include "board/BlockPose.h"
#include "render/SceneRenderer.h"

namespace lumeno::testing {
namespace {


TEST(BlockPicker, ViewCoordinatesSpanTheFittedViewNotTheWindow) {
  // 1200 x 600: the view is 979 x 600 from x = 100.5.
  const auto fit = render::SceneRenderer::fitToWindow(1200, 600);
  const auto left = board::viewCoordinates(fit, Point{100.5, 600});
  const auto right = board::viewCoordinates(fit, Point{100.5 + 979, 0});
  const auto middle = board::viewCoordinates(fit, Point{100.5 + 979 / 2.0, 300});
  ASSERT_TRUE(left && right && middle);
  EXPECT_NEAR(left->x, -1, 1e-12);
  EXPECT_NEAR(left->y, -1, 1e-12);
  EXPECT_NEAR(right->x, 1, 1e-12);
  EXPECT_NEAR(right->y, 1, 1e-12);
  EXPECT_NEAR(middle->x, 0, 1e-12);
  EXPECT_NEAR(middle->y, 0, 1e-12);
  EXPECT_FALSE(board::viewCoordinates(render::SceneRenderer::fitToWindow(0, 0), Point{1, 1}).has_value());
}

TEST(BlockPicker, At800By480TheFittedViewAgreesWithTheWholeWindowPickWithinTwoHundredths) {
  // The lessons' own window: view coordinates of the fitted view and those
  // of the whole window with the factor 1.023 on x agree within 0.02.
  const auto fit = render::SceneRenderer::fitToWindow(800, 480);
  double worst = 0;
  for (double px = 0; px <= 784; px += 8)
    for (double py = 0; py <= 480; py += 8) {
      const auto v = board::viewCoordinates(fit, Point{px, py});
      ASSERT_TRUE(v);
      const glm::dvec2 whole(px * 1.023 * 2 / 800 - 1, -(py * 2 / 480 - 1));
      worst = std::max(worst, glm::length(*v - whole));
    }
  EXPECT_LT(worst, 0.02);
  EXPECT_GT(worst, 0.001) << "they are not the same rule";
}

class PickNearest : public ::testing::Test {
 protected:
  std::vector<std::shared_ptr<render::Object3D>> objects;
  board::PickRay ray{{0, 0, 4}, glm::normalize(glm::dvec3(0, 13, -26))};

  std::shared_ptr<render::Object3D> add(glm::dvec3 at, double radius = 0.5) {
    auto o = std::make_shared<render::Object3D>();
    o->BoundingBox = {{-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, {-0.5, -0.5, 0.5}, {0.5, -0.5, -0.5},
                      {0.5, -0.5, 0.5},  {0.5, 0.5, -0.5}, {-0.5, 0.5, 0.5}, {-0.5, 0.5, -0.5}};
    o->modelToWorld[3] = glm::dvec4(at, 1);
    o->posX = at.x, o->posY = at.y, o->posZ = at.z;
    o->radius = radius;
    objects.push_back(o);
    return o;
  }
};

TEST_F(PickNearest, TheNearerBlockWinsAndATieGoesToTheLaterOne) {
  auto far = add({0, 13, -22});
  auto near = add({0, 6.5, -9});
  auto hit = board::pickNearest(objects, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near);
  objects = {far};
  auto twin = add({0, 13, -22});
  hit = board::pickNearest(objects, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, twin);
  EXPECT_EQ(hit->index, 1u);
  // The distance is where the ray enters the block's front (z = -21.5),
  // 25.5 of the ray's 26 units down z; the hit keeps the ray.
  EXPECT_NEAR(hit->distance, 25.5 / 26 * std::sqrt(169.0 + 676), 1e-9);
  EXPECT_EQ(hit->ray.origin, ray.origin);
  EXPECT_EQ(hit->ray.direction, ray.direction);
}

TEST_F(PickNearest, MissesUnselectableAndSkippedObjectsAreNeverPicked) {
  add({3, 13, -22});  // off the ray
  EXPECT_FALSE(board::pickNearest(objects, ray));
  auto hidden = add({0, 13, -22});
  hidden->IsSelectable = false;
  EXPECT_FALSE(board::pickNearest(objects, ray));
  board::PickOptions any;
  any.selectableOnly = false;
  EXPECT_EQ(board::pickNearest(objects, ray, any)->object, hidden);
  any.firstIndex = 2;
  EXPECT_FALSE(board::pickNearest(objects, ray, any));
}

TEST_F(PickNearest, TheSphereTestUsesTheRadius) {
  auto block = add({0.6, 13, -22}, 0.5);
  board::PickOptions sphere;
  sphere.test = board::PickTest::Sphere;
  EXPECT_FALSE(board::pickNearest(objects, ray, sphere));
  block->radius = 0.8;
  EXPECT_EQ(board::pickNearest(objects, ray, sphere)->object, block);
}

TEST(DrawnBox, TheBoxIsTheVerticesAsDrawnWithScalesAndTurns) {
  // A slab 1 wide, 2 high and 0.5 deep in the mesh, drawn at half height
  // and 0.7 depth; a ray straight down the z axis from z = 10.
  render::Object3D slab;
  slab.BoundingBox = {{-0.5, -1, -0.25}, {0.5, 1, 0.25}};
  slab.modelToWorld = glm::dmat4(1.0);
  slab.modelToWorld[1][1] = 0.5;
  slab.modelToWorld[2][2] = 0.7;
  auto along = [](double x, double y) { return board::PickRay{{x, y, 10}, {0, 0, -1}}; };
  EXPECT_NEAR(board::drawnBoxDistance(slab, along(0.45, 0.45)), 10 - 0.25 * 0.7, 1e-12) << "near a corner";
  EXPECT_TRUE(std::isnan(board::drawnBoxDistance(slab, along(0, 0.55)))) << "past the scaled height";
  EXPECT_TRUE(std::isnan(board::drawnBoxDistance(slab, along(0.55, 0))));
  // Turned a quarter about X, its height lies along z and its depth along y.
  board::turnInPlace(slab, 90, 1, 0, 0);
  EXPECT_TRUE(std::isnan(board::drawnBoxDistance(slab, along(0, 0.2))));
  EXPECT_NEAR(board::drawnBoxDistance(slab, along(0, 0.1)), 10 - 0.7, 1e-12);
  // A ray pointing away, or a box with no size, is never hit ahead.
  EXPECT_TRUE(std::isnan(board::drawnBoxDistance(slab, board::PickRay{{0, 0, 10}, {0, 0, 1}})));
  slab.modelToWorld[0][0] = 0;
  EXPECT_TRUE(std::isnan(board::drawnBoxDistance(slab, along(0, 0))));
}

TEST_F(PickNearest, TheDrawnBoxTestTakesTheBlockTheRayEntersFirst) {
  // Two blocks in a row along the ray; the sphere about each is far too
  // small to be hit, the boxes are.
  auto far = add({0, 13, -22}, 0.01);
  auto near = add({0, 6.5, -9}, 0.01);
  board::PickOptions drawn;
  drawn.test = board::PickTest::DrawnBox;
  const auto hit = board::pickNearest(objects, ray, drawn);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near);
  EXPECT_LT(hit->distance, glm::length(glm::dvec3(0, 6.5, -13))) << "where the ray enters, before the centre";
  (void)far;
}

}  // namespace
}  // namespace lumeno::testing
