#pragma once
// A picture in the display tree, at its natural size at scale 1, hit by its
// rectangle. Several Images may show one picture object; they share its
// texture. Pixels rewritten after the picture was first drawn reach the
// screen once pictureChanged() is called.

#include <cstdint>
#include <memory>
#include <span>

#include "display/DisplayObject.h"
#include "display/TextureCache.h"
#include "platform/ImageDecoder.h"
#include "platform/Picture.h"

namespace lumeno {

enum class Smoothing {
  Smooth,     // bilinear filtering when scaled
  Pixelated,  // nearest texel
};

class Image : public DisplayObject {
 public:
  // Shows `picture` (nullptr shows nothing).
  explicit Image(std::shared_ptr<platform::Picture> picture = nullptr, Smoothing smoothing = Smoothing::Smooth);

  // The picture of PNG bytes built into the app, decoded now. The same bytes
  // (the same address) give the same shared picture while anything holds it,
  // so controls built many times cost one decode and one texture; copy the
  // picture before rewriting its pixels. nullptr for bytes that do not
  // decode (or none).
  static std::shared_ptr<platform::Picture> builtInPicture(std::span<const std::uint8_t> png,
                                                           platform::ImageDecoder& decoder);

  const std::shared_ptr<platform::Picture>& picture() const { return picture_; }
  void setPicture(std::shared_ptr<platform::Picture> picture);
  // Re-uploads the picture's pixels before the next frame that draws it.
  void pictureChanged();

  Smoothing smoothing() const { return smoothing_; }
  void setSmoothing(Smoothing smoothing) { smoothing_ = smoothing; }

  Rect localBounds() const override;
  // The texture goes; the picture stays (it may be the only copy).
  void releaseDrawing() override;

 protected:
  void drawContent(DrawContext& context, const Transform2D& transform, double alpha) override;

 private:
  std::shared_ptr<platform::Picture> picture_;
  Smoothing smoothing_;
  std::shared_ptr<TextureCache::Slot> slot_;
  bool changed_ = false;
};

}  // namespace lumeno
