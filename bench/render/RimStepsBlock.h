#pragma once
// A block like the app's ChamferBox with another number of steps round its
// rounded edges, for measuring and looking at what that saves or changes
// (the app does not use it): with 3 steps it is the block's first form (104
// vertices, 204 triangles), with 1 (plain 45-degree bevels) it has 24 and 44.

#include <memory>

#include "bench/render/BenchBoards.h"
#include "platform/GpuContext.h"
#include "platform/Picture.h"
#include "render/ChamferBox.h"

namespace lumeno::bench {

class RimStepsBlock : public render::ChamferBox {
 public:
  RimStepsBlock(platform::GpuContext& context, const platform::Picture* image, double x, double y, double z,
                double size, int rimSteps);
};

// The BlockMaker (see BenchBoards.h) of blocks of `rimSteps` steps: nullptr,
// the app's own ChamferBox, for ChamferBox::RimSteps; 1 and 3 otherwise
// (other counts are not offered).
BlockMaker blockMakerFor(int rimSteps);

}  // namespace lumeno::bench
