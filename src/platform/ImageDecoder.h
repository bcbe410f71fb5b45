#pragma once
// Decoding PNG bytes into pictures.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace lumeno::platform {

class ImageDecoder {
 public:
  // The largest width and height a picture may have: every picture of the
  // app is smaller, and a decoded one this size takes 16 MiB. A larger one
  // is refused from its header, before any pixel is decoded.
  static constexpr std::uint32_t MaxSide = 2048;

  virtual ~ImageDecoder() = default;

  // Decodes `bytes` and reports on a later turn of the loop, never inside this
  // call: onReady with the picture, or onError with a reason (also for a
  // picture larger than MaxSide on a side).
  virtual void decode(std::vector<std::uint8_t> bytes,
                      std::function<void(std::shared_ptr<Picture>)> onReady,
                      std::function<void(const std::string& error)> onError) = 0;

  // Decodes at once; for pictures built into the app. nullptr on failure.
  virtual std::shared_ptr<Picture> decodeNow(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace lumeno::platform
