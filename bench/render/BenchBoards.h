#pragma once
// The scenes the render benchmarks draw: stand-in letter pictures, the
// heaviest lesson board and a close-up of a few large blocks.

#include "platform/Picture.h"
#include "render/SceneRenderer.h"

namespace lumeno::bench {

constexpr int HeavyBlocks = 150;
constexpr int SwitchBlocks = 46;  // the combined letter and vowel list

// A stand-in for a letter picture: a light tile with a dark frame and a bar
// whose place and colour vary with `n`.
platform::Picture letterPicture(int size, int n, bool script);
platform::Picture backdropPicture(int size);

// Block mesh to build the board with (ChamferBox, or a stand-in for a
// measurement); it must make a block as ChamferBox does.
using BlockMaker = std::shared_ptr<render::Object3D> (*)(platform::GpuContext& gpu, const platform::Picture* image,
                                                         double x, double y, double z, double size);

// The heaviest board: the lesson backdrop (marked as the backdrop) and 150
// blocks of size 0.7 over the board's drag area, with the lesson colours
// (block 20 selected), textured from 46 distinct pictures of `textureSize`
// pixels as copies share them. Objects 1 to 46 have textures of their own.
void buildHeavyBoard(render::SceneRenderer& renderer, int textureSize, BlockMaker makeBlock = nullptr);
// Four large blocks near the camera: plain, selected, pressed (90 %) and
// turned a little to show its rim.
void buildCloseUp(render::SceneRenderer& renderer, BlockMaker makeBlock = nullptr);

}  // namespace lumeno::bench
