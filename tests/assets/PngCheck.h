#pragma once
// An independent check that bytes are a whole, decodable PNG file: the
// signature, every chunk's CRC, the header, and image data that inflates to
// exactly the size its header promises, with a valid filter byte per row.

#include <cstdint>
#include <span>
#include <string>

namespace lumeno::testing {

struct PngInfo {
  bool ok = false;
  std::string error;   // why it is not a PNG, when ok is false
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

PngInfo checkPng(std::span<const std::uint8_t> bytes);

}  // namespace lumeno::testing
