// The block and plane meshes: their numbers, their winding, their texture
// projection and what they upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/testing/FakeGpu.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"

using namespace lumeno::render;
using lumeno::platform::BlendFactor;
using lumeno::platform::Picture;
using lumeno::platform::testing::FakeGpuContext;

namespace {

glm::dvec3 at(const std::vector<double>& list, int i) {
  return {list[i * 3], list[i * 3 + 1], list[i * 3 + 2]};
}

// The inner box of the block (mesh coordinates) and its rounding radius.
constexpr double X0 = -0.498012, X1 = 0.602332, Y0 = -0.699410, Y1 = 0.694360, Z0 = -0.703647, Z1 = 0.431201;
constexpr double R = 0.146712;

}  // namespace

TEST(ChamferBox, UploadsItsFourBuffersTextureAndBlending) {
  FakeGpuContext gpu;
  Picture image(8, 4);
  ChamferBox block(gpu, &image);
  ASSERT_EQ(gpu.buffers.size(), 4u);
  for (auto handle : {block.positions, block.texCoords, block.normals}) {
    EXPECT_EQ(gpu.buffers[handle].count, 104);
    EXPECT_EQ(gpu.buffers[handle].floatsPerVertex, 3);
    EXPECT_EQ(gpu.buffers[handle].floats.size(), 312u);
  }
  EXPECT_EQ(gpu.buffers[block.tris].count, 612);
  EXPECT_EQ(gpu.buffers[block.tris].indices.size(), 612u);
  ASSERT_EQ(gpu.textures.count(block.texture), 1u);
  EXPECT_EQ(gpu.textures[block.texture].width, 8);
  EXPECT_EQ(gpu.textures[block.texture].height, 4);
  EXPECT_EQ(gpu.textures[block.texture].uploads, 1);
  EXPECT_EQ(gpu.blendSource, BlendFactor::SourceAlpha);
  EXPECT_EQ(gpu.blendDestination, BlendFactor::OneMinusSourceAlpha);

  // A board copy brings no picture and gets no texture of its own.
  ChamferBox copy(gpu, nullptr);
  EXPECT_EQ(copy.texture, 0u);
  EXPECT_EQ(gpu.textures.size(), 1u);
}

TEST(ChamferBox, PlacementGoesIntoTheFieldsAndTheMatrixSizeIntoTheMesh) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr, 1, 2, 3, 1, 0.5, 0.7, 0.7);
  EXPECT_EQ(block.posX, 1);
  EXPECT_EQ(block.posY, 2);
  EXPECT_EQ(block.posZ, 3);
  EXPECT_EQ(block.scaleY, 0.5);
  const glm::dmat4 expected(glm::dvec4(1, 0, 0, 0), glm::dvec4(0, 0.5, 0, 0), glm::dvec4(0, 0, 0.7, 0),
                            glm::dvec4(1, 2, 3, 1));
  EXPECT_EQ(block.modelToWorld, expected);
  EXPECT_DOUBLE_EQ(block.size(), 0.7);
  EXPECT_NEAR(block.radius, 1 / 1.3 * 0.7, 1e-12);
  EXPECT_NEAR(ChamferBox(gpu, nullptr, 0, 0, 0, 1, 1, 1, 0.7).radius, 0.538462, 1e-6);
  EXPECT_NEAR(Plane(gpu, nullptr, 0, 0, 0, 1.7, 1, 1, 6.1).radius, 6.913333, 1e-6);
}

TEST(ChamferBox, VerticesFollowTheRoundedBoxRule) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  const auto& vs = block.vertexList();
  // Mesh coordinates with y negated on storing.
  struct Case {
    int index;
    glm::dvec3 mesh;
  };
  const double c60 = 0.5, s60 = std::sqrt(3.0) / 2;
  const Case cases[] = {
      {0, {X0, Y1, Z0 - R}},
      {3, {X1, Y0, Z0 - R}},
      {4, {X0, Y1 + R * c60, Z0 - R * s60}},          // ring 1, first point (90 degrees)
      {5, {X0 - R * c60 * 0.5, Y1 + R * c60 * s60, Z0 - R * s60}},  // 120 degrees
      {7, {X0 - R * c60, Y1, Z0 - R * s60}},          // 180 degrees
      {8, {X0 - R * c60, Y0, Z0 - R * s60}},          // next corner, 180 degrees
      {36, {X0, Y1 + R, Z0}},                         // ring 3
      {67, {X1, Y1 + R, Z1}},                         // ring 4, last point (90 degrees)
      {84, {X0, Y1 + R * c60, Z1 + R * s60}},         // ring 6
      {100, {X1, Y0, Z1 + R}},
      {103, {X0, Y1, Z1 + R}},
  };
  for (const Case& c : cases) {
    const glm::dvec3 p = at(vs, c.index);
    EXPECT_NEAR(p.x, c.mesh.x, 1e-5) << c.index;
    EXPECT_NEAR(p.y, -c.mesh.y, 1e-5) << c.index;
    EXPECT_NEAR(p.z, c.mesh.z, 1e-5) << c.index;
  }
  // The outer extents in mesh coordinates.
  block.createBoundingBox();
  const glm::dvec3 lo = block.BoundingBox[0], hi = block.BoundingBox[1];
  EXPECT_NEAR(lo.x, -0.644724, 1e-5);
  EXPECT_NEAR(hi.x, 0.749045, 1e-5);
  EXPECT_NEAR(-hi.y, -0.846122, 1e-5);
  EXPECT_NEAR(-lo.y, 0.841073, 1e-5);
  EXPECT_NEAR(lo.z, -0.850360, 1e-5);
  EXPECT_NEAR(hi.z, 0.577914, 1e-5);
}

TEST(ChamferBox, TrianglesRunClockwiseSeenFromOutsideInStoredCoordinates) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  const auto& vs = block.vertexList();
  const auto& ix = block.indexList();
  ASSERT_EQ(ix.size(), 612u);
  // The first triangles of each group, as listed for the mesh.
  EXPECT_EQ(std::vector<int>(ix.begin(), ix.begin() + 9), (std::vector<int>{0, 3, 2, 0, 1, 3, 0, 5, 4}));
  EXPECT_EQ(std::vector<int>(ix.begin() + 3 * 21, ix.begin() + 3 * 22), (std::vector<int>{1, 0, 4}));
  EXPECT_EQ(std::vector<int>(ix.begin() + 3 * 22, ix.begin() + 3 * 24), (std::vector<int>{4, 21, 20, 4, 5, 21}));
  EXPECT_EQ(std::vector<int>(ix.begin() + 3 * 182, ix.begin() + 3 * 186),
            (std::vector<int>{84, 85, 103, 85, 86, 103, 86, 87, 103, 87, 101, 103}));
  EXPECT_EQ(std::vector<int>(ix.end() - 6, ix.end()), (std::vector<int>{102, 101, 100, 102, 103, 101}));

  const glm::dvec3 centre((X0 + X1) / 2, -(Y0 + Y1) / 2, (Z0 + Z1) / 2);
  for (std::size_t t = 0; t < ix.size(); t += 3) {
    const glm::dvec3 a = at(vs, ix[t]), b = at(vs, ix[t + 1]), c = at(vs, ix[t + 2]);
    const glm::dvec3 n = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(n), 1e-9) << "degenerate triangle " << t / 3;
    // Clockwise seen from outside: the right-hand normal points inwards.
    EXPECT_LT(glm::dot(n, (a + b + c) / 3.0 - centre), 0) << "triangle " << t / 3;
  }
  // Every vertex is used.
  for (int v = 0; v < 104; ++v) EXPECT_NE(std::find(ix.begin(), ix.end(), v), ix.end()) << v;
}

TEST(ChamferBox, NormalsAreTheAngleWeightedFaceNormals) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  struct Case {
    int index;
    glm::dvec3 normal;
  };
  const Case cases[] = {
      {0, {-0.108729, 0.108729, -0.988107}},  {4, {-0.069812, 0.514025, -0.854930}},
      {36, {-0.128149, 0.983441, -0.128149}}, {52, {-0.128149, 0.983441, 0.128149}},
      {103, {-0.108729, 0.108729, 0.988107}},
  };
  for (const Case& c : cases) {
    const glm::dvec3 n = at(block.normalList(), c.index);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], c.normal[i], 1e-5) << c.index << " component " << i;
  }
  for (int v = 0; v < 104; ++v) EXPECT_NEAR(glm::length(at(block.normalList(), v)), 1, 1e-12);
}

TEST(ChamferBox, PictureIsProjectedStraightThroughTheBlock) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  const auto& uvt = block.uvtList();
  auto range = [&](int first, int last, int component) {
    double lo = 1e9, hi = -1e9;
    for (int i = first; i <= last; ++i) {
      lo = std::min(lo, uvt[i * 3 + component]);
      hi = std::max(hi, uvt[i * 3 + component]);
    }
    return std::pair{lo, hi};
  };
  // The flat front face.
  EXPECT_NEAR(range(0, 3, 0).first, 0.194349, 1e-5);
  EXPECT_NEAR(range(0, 3, 0).second, 0.805651, 1e-5);
  EXPECT_NEAR(range(0, 3, 1).first, 0.252488, 1e-5);
  EXPECT_NEAR(range(0, 3, 1).second, 0.949373, 1e-5);
  // The rim reaches past the lower edge of the picture.
  EXPECT_NEAR(range(0, 103, 0).first, 0.112842, 1e-5);
  EXPECT_NEAR(range(0, 103, 0).second, 0.887158, 1e-5);
  EXPECT_NEAR(range(0, 103, 1).first, 0.179131, 1e-5);
  EXPECT_NEAR(range(0, 103, 1).second, 1.022730, 1e-5);
  for (int i = 0; i < 104; ++i) EXPECT_EQ(uvt[i * 3 + 2], 1.0);
  // Front and back show the same picture: the back face's corners (x1, y0),
  // (x0, y0), (x1, y1), (x0, y1) take the front's coordinates of those corners.
  for (int c = 0; c < 2; ++c) {
    EXPECT_DOUBLE_EQ(uvt[100 * 3 + c], uvt[3 * 3 + c]);
    EXPECT_DOUBLE_EQ(uvt[101 * 3 + c], uvt[2 * 3 + c]);
    EXPECT_DOUBLE_EQ(uvt[102 * 3 + c], uvt[1 * 3 + c]);
    EXPECT_DOUBLE_EQ(uvt[103 * 3 + c], uvt[0 * 3 + c]);
  }
}

TEST(ChamferBox, HalfTurnAboutXShowsThePictureUprightOnTheFrontTowardsTheViewer) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  const glm::dmat4 m = glm::rotate(block.modelToWorld, glm::radians(180.0), glm::dvec3(1, 0, 0));
  auto world = [&](int i) { return glm::dvec3(m * glm::dvec4(at(block.vertexList(), i), 1)); };
  const auto& uvt = block.uvtList();
  // Front corners 0 (top left), 1 (top right), 2 (bottom left), 3 (bottom right)
  // in the world: the picture's top (v small) is up, its left (u small) left.
  EXPECT_GT(world(0).y, world(2).y);
  EXPECT_LT(uvt[0 * 3 + 1], uvt[2 * 3 + 1]);
  EXPECT_LT(world(0).x, world(1).x);
  EXPECT_LT(uvt[0 * 3 + 0], uvt[1 * 3 + 0]);
  // The front face is the side nearest the viewer (+z).
  EXPECT_GT(world(0).z, world(103).z);
  EXPECT_NEAR(world(0).z, 0.850360, 1e-5);
}

TEST(Plane, FourCornersTwoTrianglesAndInsetTextureCoordinates) {
  FakeGpuContext gpu;
  Picture image(2, 2);
  Plane plane(gpu, &image, 0, 16.8, -30, 1.7, 1, 1, 6.1);
  EXPECT_EQ(gpu.buffers[plane.positions].count, 4);
  EXPECT_EQ(gpu.buffers[plane.tris].count, 6);
  EXPECT_EQ(plane.indexList(), (std::vector<int>{2, 3, 0, 1, 0, 3}));
  const auto& vs = plane.vertexList();
  const std::vector<double> stored = {-6.1, 6.1, 0, 6.1, 6.1, 0, -6.1, -6.1, 0, 6.1, -6.1, 0};
  ASSERT_EQ(vs.size(), stored.size());
  for (std::size_t i = 0; i < vs.size(); ++i) EXPECT_NEAR(vs[i], stored[i], 1e-12) << i;
  const std::vector<double> uvt = {0.000499517, 0.9995,      1, 0.9995,   0.999501,    1,
                                   0.000499755, 0.000499487, 1, 0.999501, 0.000499725, 1};
  EXPECT_EQ(plane.uvtList(), uvt);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(at(plane.normalList(), i), glm::dvec3(0, 0, -1));
  // Both triangles run clockwise seen from negative z.
  for (int t = 0; t < 2; ++t) {
    const auto& ix = plane.indexList();
    const glm::dvec3 a = at(vs, ix[t * 3]), b = at(vs, ix[t * 3 + 1]), c = at(vs, ix[t * 3 + 2]);
    EXPECT_GT(glm::cross(b - a, c - a).z, 0) << t;  // counter-clockwise from +z
  }
  EXPECT_EQ(gpu.textures.size(), 1u);
  EXPECT_EQ(gpu.blendSource, BlendFactor::SourceAlpha);
}
