#pragma once
// MeshCache: the GPU buffers of the meshes that a scene draws many times over,
// shared by every object of the same mesh and size in one GPU context. The
// lesson boards build dozens of identical blocks (and a copy on every drop);
// with the cache they upload each mesh once per context instead of once per
// block, so rebuilding a board or dropping copies makes no new buffers.
//
// The cache belongs to one context at a time: attach() to another context (a
// scene shown again, a new context after a rebuild) forgets the old buffers,
// which went with their context's dispose.

#include <map>
#include <string>
#include <utility>

#include "platform/GpuContext.h"

namespace lumeno::render {

// The four buffers of one mesh (0: none).
struct MeshBuffers {
  platform::GpuHandle positions = 0;
  platform::GpuHandle texCoords = 0;
  platform::GpuHandle tris = 0;
  platform::GpuHandle normals = 0;
};

class MeshCache {
 public:
  // Makes `context` the one the cache serves; a different context than
  // before (or none) forgets every buffer. The context must outlive its use.
  void attach(platform::GpuContext* context);
  platform::GpuContext* context() const { return context_; }

  // The buffers of the mesh `kind` ("ChamferBox") built at `size`, or nullptr
  // when they have not been made in this context yet.
  const MeshBuffers* find(const std::string& kind, double size) const;
  // Remembers the buffers just made for `kind` at `size`.
  void remember(const std::string& kind, double size, const MeshBuffers& buffers);

  int meshCount() const { return static_cast<int>(meshes_.size()); }

 private:
  platform::GpuContext* context_ = nullptr;
  std::map<std::pair<std::string, double>, MeshBuffers> meshes_;
};

}  // namespace lumeno::render
