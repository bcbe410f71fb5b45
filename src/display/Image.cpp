#include "display/Image.h"

#include <map>
#include <utility>

#include "platform/Log.h"

namespace lumeno {

Image::Image(std::shared_ptr<platform::Picture> picture, Smoothing smoothing)
    : picture_(std::move(picture)), smoothing_(smoothing) {}

std::shared_ptr<platform::Picture> Image::builtInPicture(std::span<const std::uint8_t> png,
                                                         platform::ImageDecoder& decoder) {
  if (png.empty()) return nullptr;
  // Built-in bytes live as long as the program, so their address is a key.
  static std::map<const std::uint8_t*, std::weak_ptr<platform::Picture>> decoded;
  auto& entry = decoded[png.data()];
  std::shared_ptr<platform::Picture> picture = entry.lock();
  if (!picture) {
    picture = decoder.decodeNow(png);
    if (picture) entry = picture;
  }
  return picture;
}

void Image::setPicture(std::shared_ptr<platform::Picture> picture) {
  picture_ = std::move(picture);
  slot_.reset();
}

void Image::pictureChanged() {
  // Another Image may have uploaded the picture already; its shared slot is
  // marked when this Image first draws.
  if (slot_)
    slot_->markChanged();
  else
    changed_ = true;
}

Rect Image::localBounds() const {
  if (!picture_) return Rect{};
  return Rect{0, 0, double(picture_->width()), double(picture_->height())};
}

void Image::drawContent(DrawContext& context, const Transform2D& transform, double alpha) {
  if (!picture_ || picture_->empty()) return;
  if (!slot_) {
    slot_ = context.textures.acquire(picture_);
    if (changed_) slot_->markChanged();
    changed_ = false;
  }
  context.renderer.drawTexture(slot_->texture(), picture_->width(), picture_->height(), transform,
                               smoothing_ == Smoothing::Smooth, alpha);
}

void Image::releaseDrawing() { slot_.reset(); }

}  // namespace lumeno
