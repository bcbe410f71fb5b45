/*
 * Puts off decoding until drawContent() or decodeNow() calls for it, and answers localBounds()
 * from the PNG header before that. The flag attempted_ tells which state the image is in;
 * release() clears it, so the next draw decodes afresh.
 */
#include "ui/LazyImage.h"

#include <array>
#include <set>

#include "display/Container.h"
#include "platform/Log.h"

namespace lumeno {

LazyImage::LazyImage(std::span<const std::uint8_t> png, platform::ImageDecoder& decoder, Smoothing smoothing)
    : Image(nullptr, smoothing), png_(png), decoder_(decoder), headerBounds_(headerBounds(png)) {}

Rect LazyImage::headerBounds(std::span<const std::uint8_t> png) {
  static constexpr std::array<std::uint8_t, 16> Start = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // 24 bytes are the 16 compared here plus width at 16 and height at 20, each four bytes with the
  // highest first: 00 00 01 2C is 300.
  if (png.size() < 24 || !std::equal(Start.begin(), Start.end(), png.begin())) return Rect{};
  const auto be32 = [&](std::size_t at) {
    return double(std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
                  std::uint32_t(png[at + 2]) << 8 | std::uint32_t(png[at + 3]));
  };
  return Rect{0, 0, be32(16), be32(20)};
}

void LazyImage::decodeNow() {
  if (attempted_) return;
  // Set before the outcome is known, so a picture that fails is not tried again at each draw, only
  // after a release().
  attempted_ = true;
  std::shared_ptr<platform::Picture> picture = builtInPicture(png_, decoder_);
  // A picture that does not decode is said once, not at every draw after a
  // release nor for every image that shows it; one that is not built in at
  // all was said where it was looked up.
  static std::set<const std::uint8_t*> said;
  if (!picture && !png_.empty() && said.insert(png_.data()).second)
    platform::debugLog("LazyImage: a built-in picture could not be decoded ('" + name() + "')");
  setPicture(std::move(picture));
}

void LazyImage::release() {
  if (!attempted_) return;
  attempted_ = false;
  setPicture(nullptr);
}

void LazyImage::releaseHidden(DisplayObject& root) {
  // The lambda gets itself as an argument because it has no name to call itself by.
  const auto releaseAll = [](DisplayObject& object, const auto& self) -> void {
    if (auto* image = dynamic_cast<LazyImage*>(&object)) image->release();
    if (auto* container = dynamic_cast<Container*>(&object))
      for (const auto& child : container->children()) self(*child, self);
  };
  // Under a hidden object everything is released, also children whose own visible flag is set.
  // Under a visible one the search only goes deeper, and a visible image keeps its picture.
  if (!root.visible()) return releaseAll(root, releaseAll);
  if (auto* container = dynamic_cast<Container*>(&root))
    for (const auto& child : container->children()) releaseHidden(*child);
}

// After a failed attempt the bounds are those of an Image without a picture, no longer the
// header's.
Rect LazyImage::localBounds() const { return attempted_ ? Image::localBounds() : headerBounds_; }

void LazyImage::drawContent(DrawContext& context, const Transform2D& transform, double alpha) {
  decodeNow();
  Image::drawContent(context, transform, alpha);
}

}  // namespace lumeno
