/*
 * Builds the board's 3D objects and keeps their textures in a map keyed by styled picture name, so
 * that objects showing the same picture share one handle. A context must be attached first:
 * without one the builders return null and texture() returns 0. block() looks up its texture by
 * name and style and hands it to blockWithTexture(), while restyle() later swaps the textures of
 * finished objects through the same map.
 */
#include "board/BlockFactory.h"

#include <utility>

#include "board/BlockPose.h"
#include "platform/Log.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"

namespace lumeno::board {

std::string styledName(const std::string& name, LetterStyle style) {
  return style == LetterStyle::Script ? name + "2" : name;
}

BlockFactory::BlockFactory(platform::ImageDecoder& decoder) : registry_(decoder) {}

BlockFactory::BlockFactory(TextureAssets registry) : registry_(std::move(registry)) {}

void BlockFactory::attach(platform::GpuContext* context) {
  // Attaching the same context again must change nothing: clearing the map here would upload every
  // picture a second time on its next use.
  if (context == context_) return;
  context_ = context;
  meshes_.attach(context);
  // A handle from the old context means nothing in the new one, so none may survive the switch.
  textures_.clear();
}

// The map is tried before the registry, so a repeated name needs no picture lookup. A failure is
// not remembered: the next call tries again.
platform::GpuHandle BlockFactory::texture(const std::string& name, LetterStyle style) {
  const std::string key = styledName(name, style);
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (!context_) return 0;
  const auto picture = registry_.picture(key);  // logs a name it does not know
  if (!picture) return 0;
  return texture(key, *picture);
}

// The key alone decides: a second picture under a used key gets the first one's texture. Callers'
// keys must therefore also differ from registry names such as "Alef2", which share this map.
platform::GpuHandle BlockFactory::texture(const std::string& key, const platform::Picture& picture) {
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (!context_ || picture.empty()) return 0;
  const platform::GpuHandle made = context_->createTexture(picture.width(), picture.height());
  context_->uploadTexture(made, picture);
  textures_.emplace(key, made);
  return made;
}

void BlockFactory::colourAsBlock(render::Object3D& block) {
  block.EmbientColor = render::Object3D::getColorVector(AmbientColour);
  block.SelectionColor = render::Object3D::getColorVector(SelectionColour);
  block.DiffuseColor = render::Object3D::getColorVector(DiffuseColour);
  block.UnSelectObject();
}

// A missing picture does not stop the block: it is built with texture 0. Null means only that
// there is no context.
std::shared_ptr<render::Object3D> BlockFactory::block(const std::string& name, const glm::dvec3& position,
                                                      double size, const glm::dvec3& scales, LetterStyle style) {
  return blockWithTexture(name, texture(name, style), position, size, scales);
}

std::shared_ptr<render::Object3D> BlockFactory::blockWithTexture(const std::string& name,
                                                                 platform::GpuHandle shownTexture,
                                                                 const glm::dvec3& position, double size,
                                                                 const glm::dvec3& scales) {
  if (!context_) return nullptr;
  auto made = std::make_shared<render::ChamferBox>(meshes_, nullptr, position.x, position.y, position.z, scales.x,
                                                   scales.y, scales.z, size);
  made->texture = shownTexture;
  made->Name = name;
  colourAsBlock(*made);
  made->createBoundingBox();
  turnInPlace(*made, 180, 1, 0, 0);
  return made;
}

std::shared_ptr<render::Object3D> BlockFactory::box(const std::string& picture, const glm::dvec3& position,
                                                    double size, const glm::dvec3& scales) {
  if (!context_) return nullptr;
  auto made = std::make_shared<render::ChamferBox>(meshes_, nullptr, position.x, position.y, position.z, scales.x,
                                                   scales.y, scales.z, size);
  made->texture = texture(picture);
  made->createBoundingBox();
  return made;
}

std::shared_ptr<render::Object3D> BlockFactory::backdrop() {
  if (!context_) return nullptr;
  auto plane = std::make_shared<render::Plane>(meshes_, nullptr, 0, 16.8, -30, 1.7, 1, 1, 6.1);
  plane->texture = texture("bg");
  // Tilted towards the camera, which looks up at the board, then turned
  // round so that its picture reads the right way.
  turnInPlace(*plane, 25, 1, 0, 0);
  turnInPlace(*plane, 180, 0, 1, 0);
  plane->Name = "BackGround";
  plane->isBackGroundObject = true;
  // pickNearest() passes over the backdrop only when its selectableOnly option is set.
  plane->IsSelectable = false;
  plane->createBoundingBox();
  return plane;
}

// The objects from `first` on must not be null, since each is dereferenced unchecked. A `first` at
// or past the end changes nothing.
void BlockFactory::restyle(const std::vector<std::shared_ptr<render::Object3D>>& objects, std::size_t first,
                           LetterStyle style) {
  for (std::size_t i = first; i < objects.size(); ++i) {
    render::Object3D& object = *objects[i];
    // Asking the registry first keeps names without a picture in this style away from texture(),
    // which would log each of them.
    if (!registry_.contains(styledName(object.Name, style))) continue;
    if (const platform::GpuHandle t = texture(object.Name, style)) object.texture = t;
  }
}

}  // namespace lumeno::board
