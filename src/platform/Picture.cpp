/*
 * Stores pixels as R, G, B, A bytes and converts them to and from packed 0xAARRGGBB values, with
 * the same bounds test and index arithmetic for reading and writing.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <cstddef>

namespace lumeno::platform {

Picture::Picture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {
  // A 5 x 0 picture becomes 0 x 0; the buffer is already empty, since one factor of its size was
  // 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

std::uint32_t Picture::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // y is widened before multiplying, so the index is not computed in int.
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void Picture::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = static_cast<std::uint8_t>(argb >> 16);
  p[1] = static_cast<std::uint8_t>(argb >> 8);
  p[2] = static_cast<std::uint8_t>(argb);
  p[3] = static_cast<std::uint8_t>(argb >> 24);
}

}  // namespace lumeno::platform
