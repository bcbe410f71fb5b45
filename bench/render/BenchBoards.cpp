/*
 * Paints test pictures pixel by pixel and fills a renderer's object list with boards made from
 * them. Both board builders need the renderer's GPU context to exist already. They replace the
 * whole object list and put the backdrop at index 0, so block i lands at index i + 1. A block
 * maker creates each mesh, then lessonColours turns and tints it before any selection or further
 * transform.
 */
#include "bench/render/BenchBoards.h"

#include <memory>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/ChamferBox.h"
#include "render/Plane.h"

namespace lumeno::bench {

using platform::Picture;
using render::Object3D;

Picture letterPicture(int size, int n, bool script) {
  Picture p(size, size);
  // The offset moves 7 pixels per n and wraps at half the width, so size must be at least 2. With
  // size 256 and n 5 it is 51 + 35 = 86, and the bar covers x 87 to 117.
  const int bar = size / 5 + (n * 7) % (size / 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint32_t c = 0xFFF4F0E0;
      const bool frame = x < size / 16 || y < size / 16 || x >= size - size / 16 || y >= size - size / 16;
      if (frame) c = 0xFF303040;
      if (!frame && y > size / 4 && y < size * 3 / 4 && x > bar && x < bar + size / 8)
        c = script ? 0xFF8020A0 : 0xFF101010;
      if (!frame && y > size / 4 && y < size / 4 + size / 10 && x > size / 4 && x < size * 3 / 4)
        c = script ? 0xFF8020A0 : 0xFF101010;
      p.setPixel32(x, y, c);
    }
  return p;
}

Picture backdropPicture(int size) {
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // At size 512 green runs from 60 to 179, so neither it nor the halved red spills into a
      // neighbouring channel.
      const int g = 60 + 120 * y / size;
      p.setPixel32(x, y, 0xFF000000u | std::uint32_t(g / 2) << 16 | std::uint32_t(g) << 8 | std::uint32_t(160));
    }
  return p;
}

namespace {

std::shared_ptr<Object3D> chamferBox(platform::GpuContext& gpu, const Picture* image, double x, double y, double z,
                                     double size) {
  return std::make_shared<render::ChamferBox>(gpu, image, x, y, z, 1, 1, 1, size);
}

void lessonColours(Object3D& block) {
  // glm multiplies the turn on the right, so the block turns about its own origin and keeps its
  // position.
  block.modelToWorld = glm::rotate(block.modelToWorld, std::numbers::pi, glm::dvec3(1, 0, 0));
  block.EmbientColor = Object3D::getColorVector(66050);
  block.SelectionColor = Object3D::getColorVector(16740721);
  block.DiffuseColor = Object3D::getColorVector(6875858);
  block.UnSelectObject();
}

std::shared_ptr<Object3D> lessonBackdrop(platform::GpuContext& gpu) {
  const Picture bg = backdropPicture(512);
  auto backdrop = std::make_shared<render::Plane>(gpu, &bg, 0, 16.8, -30, 1.7, 1, 1, 6.1);
  backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, glm::radians(25.0), glm::dvec3(1, 0, 0));
  backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, std::numbers::pi, glm::dvec3(0, 1, 0));
  backdrop->Name = "BackGround";
  backdrop->isBackGroundObject = true;
  return backdrop;
}

}  // namespace

void buildHeavyBoard(render::SceneRenderer& renderer, int textureSize, BlockMaker makeBlock) {
  if (!makeBlock) makeBlock = chamferBox;
  platform::GpuContext& gpu = *renderer.context3D();
  renderer.objects = {lessonBackdrop(gpu)};
  std::vector<platform::GpuHandle> textures;
  for (int i = 0; i < HeavyBlocks; ++i) {
    // Fifteen columns by ten rows: x runs from 5.7 down to -7.2, y from 17.5 down to 8.52.
    const int column = i % 15, row = i / 15;
    const double x = 5.7 - column * (12.9 / 14), y = 17.5 - row * (8.98 / 9);
    std::shared_ptr<Object3D> block;
    if (i < SwitchBlocks) {
      // The picture lives only for this branch, so the maker must be done with it on return.
      const Picture picture = letterPicture(textureSize, i, false);
      block = makeBlock(gpu, &picture, x, y, -22, 0.7);
      textures.push_back(block->texture);
    } else {
      block = makeBlock(gpu, nullptr, x, y, -22, 0.7);
      // The first 46 handles are stored by now; block 149 shares number 149 % 46 = 11.
      block->texture = textures[std::size_t(i % SwitchBlocks)];
    }
    lessonColours(*block);
    if (i == 20) block->SelectObject();
    renderer.objects.push_back(block);
  }
}

void buildCloseUp(render::SceneRenderer& renderer, BlockMaker makeBlock) {
  if (!makeBlock) makeBlock = chamferBox;
  platform::GpuContext& gpu = *renderer.context3D();
  renderer.objects = {lessonBackdrop(gpu)};
  for (int i = 0; i < 4; ++i) {
    const Picture picture = letterPicture(256, i * 5, i == 3);
    auto block = makeBlock(gpu, &picture, -3.3 + i * 2.2, 6.5, -10, 1);
    lessonColours(*block);
    if (i == 1) block->SelectObject();
    if (i == 2) {
      // Writing 0.9 over the diagonal drops the signs left by the half turn in lessonColours, so
      // that turn is made again.
      for (int k = 0; k < 3; ++k) block->modelToWorld[k][k] = 0.9;
      block->modelToWorld = glm::rotate(block->modelToWorld, std::numbers::pi, glm::dvec3(1, 0, 0));
    }
    if (i == 3) block->modelToWorld = glm::rotate(block->modelToWorld, glm::radians(30.0), glm::dvec3(1, 1, 0));
    renderer.objects.push_back(block);
  }
}

}  // namespace lumeno::bench
