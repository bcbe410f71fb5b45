#pragma once
// A stand-in for the rounded block with fewer facets round its rim, for
// measuring and looking at what that would save and change (the app does
// not use it). It is the block's mesh rule with each rounded edge and corner
// cut into `arcSteps` steps of 90 / arcSteps degrees in place of three of
// 30: with 3 it is the block itself (104 vertices, 204 triangles), with 2 it
// has 56 and 108, with 1 (plain 45-degree bevels) 24 and 44. Same inner box,
// radius, picture projection and normal rule, placed and turned as a block.

#include <memory>

#include "platform/GpuContext.h"
#include "platform/Picture.h"
#include "render/Object3D.h"

namespace lumeno::bench {

class LeanBlock : public render::Object3D {
 public:
  LeanBlock(platform::GpuContext& context, const platform::Picture* image, double x, double y, double z, double size,
            int arcSteps);
};

// A BlockMaker (see BenchBoards.h) for blocks of one and two rim steps.
std::shared_ptr<render::Object3D> makeLeanBlock1(platform::GpuContext& gpu, const platform::Picture* image, double x,
                                                 double y, double z, double size);
std::shared_ptr<render::Object3D> makeLeanBlock2(platform::GpuContext& gpu, const platform::Picture* image, double x,
                                                 double y, double z, double size);

}  // namespace lumeno::bench
