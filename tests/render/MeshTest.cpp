// The block and plane meshes: their numbers, their winding, their texture
// projection and what they upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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

// The block as the app builds it: two steps of 45 degrees round each rounded
// edge and corner, 56 vertices (4 + 4 rings of 12 + 4) and 108 triangles
// (2 + 16 + 3 bands of 24 + 16 + 2).
constexpr int Vertices = 56, Triangles = 108, Back = 52;  // Back: the first back-face vertex

TEST(ChamferBox, UploadsItsFourBuffersTextureAndBlending) {
  FakeGpuContext gpu;
  Picture image(8, 4);
  ChamferBox block(gpu, &image);
  ASSERT_EQ(gpu.buffers.size(), 4u);
  for (auto handle : {block.positions, block.texCoords, block.normals}) {
    EXPECT_EQ(gpu.buffers[handle].count, Vertices);
    EXPECT_EQ(gpu.buffers[handle].floatsPerVertex, 3);
    EXPECT_EQ(gpu.buffers[handle].floats.size(), std::size_t(Vertices * 3));
  }
  EXPECT_EQ(gpu.buffers[block.tris].count, Triangles * 3);
  EXPECT_EQ(gpu.buffers[block.tris].indices.size(), std::size_t(Triangles * 3));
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
  ASSERT_EQ(block.vertexCount(), Vertices);
  // Mesh coordinates with y negated on storing. The rings: r cos 45 at
  // z0 - r sin 45, r at z0, r at z1, r cos 45 at z1 + r sin 45.
  struct Case {
    int index;
    glm::dvec3 mesh;
  };
  const double c45 = std::sqrt(0.5), rho = R * c45;
  const Case cases[] = {
      {0, {X0, Y1, Z0 - R}},
      {3, {X1, Y0, Z0 - R}},
      {4, {X0, Y1 + rho, Z0 - R * c45}},                    // ring 1, first point (90 degrees)
      {5, {X0 - rho * c45, Y1 + rho * c45, Z0 - R * c45}},  // 135 degrees
      {6, {X0 - rho, Y1, Z0 - R * c45}},                    // 180 degrees
      {7, {X0 - rho, Y0, Z0 - R * c45}},                    // next corner, 180 degrees
      {16, {X0, Y1 + R, Z0}},                               // ring 2
      {39, {X1, Y1 + R, Z1}},                               // ring 3, last point (90 degrees)
      {40, {X0, Y1 + rho, Z1 + R * c45}},                   // ring 4
      {Back, {X1, Y0, Z1 + R}},
      {Back + 3, {X0, Y1, Z1 + R}},
  };
  for (const Case& c : cases) {
    const glm::dvec3 p = at(vs, c.index);
    EXPECT_NEAR(p.x, c.mesh.x, 1e-5) << c.index;
    EXPECT_NEAR(p.y, -c.mesh.y, 1e-5) << c.index;
    EXPECT_NEAR(p.z, c.mesh.z, 1e-5) << c.index;
  }
  // Every vertex lies on the rounded box: r from the inner box.
  for (int i = 0; i < Vertices; ++i) {
    const glm::dvec3 p = at(vs, i) * glm::dvec3(1, -1, 1);
    const glm::dvec3 inner = glm::clamp(p, glm::dvec3(X0, Y0, Z0), glm::dvec3(X1, Y1, Z1));
    EXPECT_NEAR(glm::length(p - inner), R, 1e-9) << i;
  }
  // The outer extents in mesh coordinates: those of the block's first form.
  block.createBoundingBox();
  const glm::dvec3 lo = block.BoundingBox[0], hi = block.BoundingBox[1];
  EXPECT_NEAR(lo.x, -0.644724, 1e-5);
  EXPECT_NEAR(hi.x, 0.749045, 1e-5);
  EXPECT_NEAR(-hi.y, -0.846122, 1e-5);
  EXPECT_NEAR(-lo.y, 0.841073, 1e-5);
  EXPECT_NEAR(lo.z, -0.850360, 1e-5);
  EXPECT_NEAR(hi.z, 0.577914, 1e-5);
}

// Clockwise seen from outside in stored coordinates, every vertex used, and
// the surface closed: each edge belongs to two triangles, once each way.
void expectClosedAndClockwiseFromOutside(const ChamferBox::Mesh& mesh) {
  const glm::dvec3 centre((X0 + X1) / 2, (Y0 + Y1) / 2, (Z0 + Z1) / 2);
  std::map<std::pair<int, int>, int> edges;
  std::vector<bool> used(mesh.vertices.size(), false);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const auto& tri = mesh.triangles[t];
    // Stored coordinates: y negated.
    auto stored = [&](int i) { return mesh.vertices[std::size_t(i)] * glm::dvec3(1, -1, 1); };
    const glm::dvec3 a = stored(tri[0]), b = stored(tri[1]), c = stored(tri[2]);
    const glm::dvec3 n = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(n), 1e-9) << "degenerate triangle " << t;
    // Clockwise seen from outside: the right-hand normal points inwards.
    EXPECT_LT(glm::dot(n, (a + b + c) / 3.0 - centre * glm::dvec3(1, -1, 1)), 0) << "triangle " << t;
    for (int k = 0; k < 3; ++k) {
      used[std::size_t(tri[k])] = true;
      ++edges[{tri[k], tri[(k + 1) % 3]}];
    }
  }
  for (std::size_t v = 0; v < used.size(); ++v) EXPECT_TRUE(used[v]) << v;
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second << " is open";
  }
}

TEST(ChamferBox, TrianglesRunClockwiseSeenFromOutsideAndCloseTheBlock) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  const auto& ix = block.indexList();
  ASSERT_EQ(ix.size(), std::size_t(Triangles * 3));
  auto triangles = [&](int first, int count) {
    return std::vector<int>(ix.begin() + 3 * first, ix.begin() + 3 * (first + count));
  };
  // The first triangles of each group: the front face, the fan at corner 0
  // (three triangles to its ring points, one to the next face corner), the
  // last of the fans, the first band, the last ring to the back face, the
  // back face.
  EXPECT_EQ(triangles(0, 6), (std::vector<int>{0, 3, 2, 0, 1, 3, 0, 5, 4, 0, 6, 5, 0, 7, 6, 0, 2, 7}));
  EXPECT_EQ(triangles(17, 1), (std::vector<int>{1, 0, 4}));
  EXPECT_EQ(triangles(18, 2), (std::vector<int>{4, 17, 16, 4, 5, 17}));
  EXPECT_EQ(triangles(90, 4), (std::vector<int>{40, 41, 55, 41, 42, 55, 42, 53, 55, 42, 43, 53}));
  EXPECT_EQ(triangles(106, 2), (std::vector<int>{54, 53, 52, 54, 55, 53}));
  expectClosedAndClockwiseFromOutside(ChamferBox::buildMesh(ChamferBox::RimSteps));
}

TEST(ChamferBox, NormalsAreUnitAndPointOutOfTheRoundedBox) {
  FakeGpuContext gpu;
  ChamferBox block(gpu, nullptr);
  for (int v = 0; v < Vertices; ++v) {
    const glm::dvec3 n = at(block.normalList(), v);
    EXPECT_NEAR(glm::length(n), 1, 1e-12) << v;
    // The surface's own normal there (mesh coordinates: y not negated),
    // from the inner box out to the vertex.
    const glm::dvec3 p = at(block.vertexList(), v) * glm::dvec3(1, -1, 1);
    const glm::dvec3 out = glm::normalize(p - glm::clamp(p, glm::dvec3(X0, Y0, Z0), glm::dvec3(X1, Y1, Z1)));
    // Within half a rim step of it.
    EXPECT_GT(glm::dot(n, out), std::cos(glm::radians(22.5))) << v;
  }
  // The front face's corner 0 leans out to its corner, symmetrically in x and y.
  const glm::dvec3 corner = at(block.normalList(), 0);
  EXPECT_LT(corner.x, 0);
  EXPECT_NEAR(corner.y, -corner.x, 1e-9);
  EXPECT_LT(corner.z, -0.9);
}

// The same rule with three steps of 30 degrees is the block's first form,
// triangle for triangle and normal for normal as its table gave them.
TEST(ChamferBox, ThreeRimStepsMakeTheBlocksFirstForm) {
  const ChamferBox::Mesh mesh = ChamferBox::buildMesh(3);
  ASSERT_EQ(mesh.vertices.size(), 104u);
  ASSERT_EQ(mesh.triangles.size(), 204u);
  auto triangles = [&](std::size_t first, std::size_t count) {
    std::vector<int> out;
    for (std::size_t t = first; t < first + count; ++t) out.insert(out.end(), mesh.triangles[t].begin(), mesh.triangles[t].end());
    return out;
  };
  EXPECT_EQ(triangles(0, 3), (std::vector<int>{0, 3, 2, 0, 1, 3, 0, 5, 4}));
  EXPECT_EQ(triangles(21, 1), (std::vector<int>{1, 0, 4}));
  EXPECT_EQ(triangles(22, 2), (std::vector<int>{4, 21, 20, 4, 5, 21}));
  EXPECT_EQ(triangles(182, 4), (std::vector<int>{84, 85, 103, 85, 86, 103, 86, 87, 103, 87, 101, 103}));
  EXPECT_EQ(triangles(202, 2), (std::vector<int>{102, 101, 100, 102, 103, 101}));
  const double c60 = 0.5, s60 = std::sqrt(3.0) / 2;
  EXPECT_NEAR(glm::length(mesh.vertices[5] - glm::dvec3(X0 - R * c60 * 0.5, Y1 + R * c60 * s60, Z0 - R * s60)), 0,
              1e-9);
  struct Case {
    std::size_t index;
    glm::dvec3 normal;
  };
  const Case cases[] = {
      {0, {-0.108729, 0.108729, -0.988107}},  {4, {-0.069812, 0.514025, -0.854930}},
      {36, {-0.128149, 0.983441, -0.128149}}, {52, {-0.128149, 0.983441, 0.128149}},
      {103, {-0.108729, 0.108729, 0.988107}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(mesh.normals[c.index][i], c.normal[i], 1e-5) << c.index << " " << i;
  expectClosedAndClockwiseFromOutside(mesh);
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
  EXPECT_NEAR(range(0, Vertices - 1, 0).first, 0.112842, 1e-5);
  EXPECT_NEAR(range(0, Vertices - 1, 0).second, 0.887158, 1e-5);
  EXPECT_NEAR(range(0, Vertices - 1, 1).first, 0.179131, 1e-5);
  EXPECT_NEAR(range(0, Vertices - 1, 1).second, 1.022730, 1e-5);
  for (int i = 0; i < Vertices; ++i) EXPECT_EQ(uvt[i * 3 + 2], 1.0);
  // Front and back show the same picture: the back face's corners (x1, y0),
  // (x0, y0), (x1, y1), (x0, y1) take the front's coordinates of those corners.
  for (int c = 0; c < 2; ++c) {
    EXPECT_DOUBLE_EQ(uvt[Back * 3 + c], uvt[3 * 3 + c]);
    EXPECT_DOUBLE_EQ(uvt[(Back + 1) * 3 + c], uvt[2 * 3 + c]);
    EXPECT_DOUBLE_EQ(uvt[(Back + 2) * 3 + c], uvt[1 * 3 + c]);
    EXPECT_DOUBLE_EQ(uvt[(Back + 3) * 3 + c], uvt[0 * 3 + c]);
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
  EXPECT_GT(world(0).z, world(Back + 3).z);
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
