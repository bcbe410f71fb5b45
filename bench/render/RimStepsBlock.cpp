/*
 * Builds blocks whose rim is cut into a chosen number of steps, and turns a step count into the
 * maker function that the bench boards take.
 */
#include "bench/render/RimStepsBlock.h"

namespace lumeno::bench {

RimStepsBlock::RimStepsBlock(platform::GpuContext& context, const platform::Picture* image, double x, double y,
                             double z, double size, int rimSteps)
    : ChamferBox(rimSteps, x, y, z, 1, 1, 1, size) {
  upload(context, image);
}

namespace {

// A maker's parameters have no place for the step count, so it is fixed at compile time.
template <int Steps>
std::shared_ptr<render::Object3D> makeBlock(platform::GpuContext& gpu, const platform::Picture* image, double x,
                                            double y, double z, double size) {
  return std::make_shared<RimStepsBlock>(gpu, image, x, y, z, size, Steps);
}

}  // namespace

BlockMaker blockMakerFor(int rimSteps) {
  if (rimSteps == render::ChamferBox::RimSteps) return nullptr;
  if (rimSteps == 1) return makeBlock<1>;
  if (rimSteps == 3) return makeBlock<3>;
  // Any other count, 5 say, gives the same null as the default count, so the caller cannot tell
  // the two apart.
  return nullptr;
}

}  // namespace lumeno::bench
