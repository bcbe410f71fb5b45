/*
 * Hands out one shared slot per picture address. acquire only finds or makes the slot; the first
 * texture() call uploads the pixels. The map holds weak references, so the last holder letting go
 * destroys the slot and releases its texture.
 */
#include "display/TextureCache.h"

#include <utility>

namespace lumeno {

TextureCache::Slot::Slot(platform::Renderer2D& renderer, std::shared_ptr<const platform::Picture> picture)
    : renderer_(renderer), picture_(std::move(picture)) {}

TextureCache::Slot::~Slot() {
  if (texture_) renderer_.releaseTexture(texture_);
}

platform::Texture2D TextureCache::Slot::texture() {
  if (!texture_) {
    texture_ = renderer_.createTexture(*picture_);
    // The new texture already has the current pixels, so an earlier change mark is spent.
    changed_ = false;
  } else if (changed_) {
    renderer_.updateTexture(texture_, *picture_);
    changed_ = false;
  }
  return texture_;
}

std::shared_ptr<TextureCache::Slot> TextureCache::acquire(const std::shared_ptr<const platform::Picture>& picture) {
  auto& weak = slots_[picture.get()];
  if (auto slot = weak.lock()) return slot;
  // Drop the entries whose pictures are gone, so the map does not grow.
  std::erase_if(slots_, [&](const auto& entry) { return entry.first != picture.get() && entry.second.expired(); });
  auto slot = std::make_shared<Slot>(renderer_, picture);
  slots_[picture.get()] = slot;
  return slot;
}

}  // namespace lumeno
