#pragma once
// LazyImage: an Image of PNG bytes built into the app that is decoded when it
// is first drawn (or asked for with decodeNow), not when it is made. Its size
// comes from the PNG header meanwhile, so layout, bounds and hit tests work
// from the start. Building the kits of all scenes thus costs no decoding, and
// only the pictures a learner gets to see are ever decoded.
//
// The picture comes from Image::builtInPicture: the same bytes (the same
// address) give the same shared picture while any image holds it, so the
// kits of the scenes share one decode and one texture per picture.

#include <cstdint>
#include <memory>
#include <span>

#include "display/Image.h"
#include "platform/ImageDecoder.h"

namespace lumeno {

class LazyImage : public Image {
 public:
  // `png` must live as long as the program (built-in bytes); `decoder` must
  // outlive the image.
  LazyImage(std::span<const std::uint8_t> png, platform::ImageDecoder& decoder,
            Smoothing smoothing = Smoothing::Smooth);

  // Decodes now unless that has happened; a failure is logged once and
  // leaves the image without a picture (it then shows nothing).
  void decodeNow();
  bool decoded() const { return attempted_; }

  // Gives the decoded picture back, and with it the texture once no other
  // image of the same bytes holds them; the picture is decoded again when the
  // image is next drawn.
  void release();

  // Releases every LazyImage under `root` that does not show because it or a
  // container above it is hidden: the panels and alternative buttons of a
  // scene that is left, which would otherwise hold their pixels for good.
  static void releaseHidden(DisplayObject& root);

  // The picture and its texture go (release()).
  void releaseDrawing() override { release(); }

  // The PNG header's size until the picture is decoded, then the picture's.
  Rect localBounds() const override;

  // Width and height written in a PNG header; 0 x 0 when the bytes do not
  // begin with a PNG signature and header.
  static Rect headerBounds(std::span<const std::uint8_t> png);

 protected:
  void drawContent(DrawContext& context, const Transform2D& transform, double alpha) override;

 private:
  std::span<const std::uint8_t> png_;
  platform::ImageDecoder& decoder_;
  Rect headerBounds_;
  bool attempted_ = false;
};

}  // namespace lumeno
