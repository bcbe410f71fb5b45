#pragma once
// A decoded picture: 32-bit RGBA pixels in rows from the top, straight (not
// premultiplied) alpha. Pure data, shared by the 2D display, the GPU upload and
// the lessons that rewrite pixels (the word hint turns light pixels clear).

#include <cstdint>
#include <vector>

namespace lumeno::platform {

class Picture {
 public:
  Picture() = default;
  // A picture of width x height pixels, every pixel transparent black.
  // Negative sizes count as 0.
  Picture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // The pixel at (x, y) as 0xAARRGGBB; 0 outside the picture.
  std::uint32_t getPixel32(int x, int y) const;
  // Sets the pixel at (x, y) from 0xAARRGGBB; ignored outside the picture.
  void setPixel32(int x, int y, std::uint32_t argb);

  // Bytes R, G, B, A per pixel, width * 4 bytes per row, rows from the top.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  std::vector<std::uint8_t>& rgba() { return rgba_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace lumeno::platform
