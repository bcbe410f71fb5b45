/*
 * Keeps buffer handles in a map keyed by kind and exact size, so sizes that differ by a rounding
 * error count as separate meshes.
 */
#include "render/MeshCache.h"

namespace lumeno::render {

void MeshCache::attach(platform::GpuContext* context) {
  if (context == context_) return;
  context_ = context;
  meshes_.clear();
}

const MeshBuffers* MeshCache::find(const std::string& kind, double size) const {
  const auto it = meshes_.find({kind, size});
  return it == meshes_.end() ? nullptr : &it->second;
}

void MeshCache::remember(const std::string& kind, double size, const MeshBuffers& buffers) {
  meshes_[{kind, size}] = buffers;
}

}  // namespace lumeno::render
