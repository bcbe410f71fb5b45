#pragma once
// An independent check that bytes are a whole, decodable PNG file: the
// signature, every chunk's CRC, the header, and image data that inflates to
// exactly the size its header promises, with a valid filter byte per row.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumeno::testing {

struct PngInfo {
  bool ok = false;
  std::string error;   // why it is not a PNG, when ok is false
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

PngInfo checkPng(std::span<const std::uint8_t> bytes);

// An 8-bit RGBA picture, rows top to bottom, four bytes a pixel.
struct PngPixels {
  std::string error;  // empty when decoded
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const { return &rgba[(std::size_t{y} * width + x) * 4]; }
};

// Decodes a non-interlaced 8-bit RGBA or RGB PNG (what the picture generator
// writes) into RGBA; an RGB picture comes out opaque.
PngPixels decodeRgbaPng(std::span<const std::uint8_t> bytes);

}  // namespace lumeno::testing
