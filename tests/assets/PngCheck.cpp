/*
 * Walks a PNG chunk by chunk to verify its structure, then inflates the image data, and can turn
 * the result into plain RGBA pixels. The decoder runs the checker first and passes on its error,
 * so its own chunk walk does not repeat the length and CRC tests. Both gather the image data into
 * one buffer before inflating it. Failures come back as text in the result's error field.
 */
#include "assets/PngCheck.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lumeno::testing {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

PngInfo fail(std::string why) {
  // Starting from a fresh result means a failure reports zero width and height, even when the
  // header had already been read.
  PngInfo info;
  info.error = std::move(why);
  return info;
}

}  // namespace

PngInfo checkPng(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return fail("no PNG signature");
  std::size_t pos = 8;
  PngInfo info;
  int colourType = -1, bitDepth = 0;
  std::vector<std::uint8_t> idat;
  bool seenEnd = false;
  while (pos + 12 <= bytes.size() && !seenEnd) {
    std::uint32_t length = be32(&bytes[pos]);
    // Twelve bytes are the length, type and CRC fields around the data. The loop condition
    // guarantees they fit, so the subtraction cannot wrap below zero.
    if (length > bytes.size() - pos - 12) return fail("chunk runs past the end");
    const std::uint8_t* type = &bytes[pos + 4];
    const std::uint8_t* data = &bytes[pos + 8];
    // The CRC covers the four type bytes and the data but not the length field.
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, type, length + 4));
    if (crc != be32(data + length)) return fail("bad chunk CRC");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13) return fail("bad IHDR");
      info.width = be32(data);
      info.height = be32(data + 4);
      bitDepth = data[8];
      colourType = data[9];
      if (data[12] != 0) return fail("interlaced PNGs are not expected");
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The IDAT chunks are consecutive pieces of one zlib stream, so they must be joined in file
      // order before inflating.
      idat.insert(idat.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      seenEnd = true;
    }
    pos += 12 + length;
  }
  if (!seenEnd) return fail("no IEND chunk");
  if (info.width == 0 || info.height == 0 || bitDepth != 8) return fail("unexpected header");
  // Palette images (colour type 3) fall through to 0 and are refused below.
  int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 0 ? 1 : 0;
  if (channels == 0) return fail("unexpected colour type");
  // Each row starts with a filter byte: 16 RGBA pixels take 1 + 16 * 4 = 65 bytes.
  std::size_t rowBytes = 1 + std::size_t{info.width} * static_cast<std::size_t>(channels);
  // The spare byte lets a stream that is one byte too long inflate, so the size comparison below
  // reports it.
  std::vector<std::uint8_t> raw(rowBytes * info.height + 1);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK)
    return fail("image data does not inflate");
  if (rawSize != rowBytes * info.height) return fail("image data has the wrong size");
  for (std::size_t row = 0; row < info.height; ++row) {
    if (raw[row * rowBytes] > 4) return fail("bad row filter");
  }
  info.ok = true;
  return info;
}

PngPixels decodeRgbaPng(std::span<const std::uint8_t> bytes) {
  PngPixels out;
  const PngInfo info = checkPng(bytes);
  if (!info.ok) {
    out.error = info.error;
    return out;
  }
  std::vector<std::uint8_t> idat;
  int colourType = -1, bitDepth = 0;
  for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
    const std::uint32_t length = be32(&bytes[pos]);
    const std::uint8_t* type = &bytes[pos + 4];
    const std::uint8_t* data = &bytes[pos + 8];
    if (std::memcmp(type, "IHDR", 4) == 0) colourType = data[9], bitDepth = data[8];
    if (std::memcmp(type, "IDAT", 4) == 0) idat.insert(idat.end(), data, data + length);
    pos += 12 + length;
  }
  // The checker also accepts greyscale, which is refused here.
  if ((colourType != 6 && colourType != 2) || bitDepth != 8) {
    out.error = "not an 8-bit RGB or RGBA picture";
    return out;
  }
  const std::size_t bpp = colourType == 6 ? 4 : 3;
  const std::size_t stride = std::size_t{info.width} * bpp;
  std::vector<std::uint8_t> raw((stride + 1) * info.height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size()));
  std::vector<std::uint8_t> pixels(stride * info.height, 0);
  for (std::size_t y = 0; y < info.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* row = &pixels[y * stride];
    const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // Left, above and above-left come from rebuilt pixels, not filtered input, so rows and bytes
      // must be processed in order. Neighbours outside the picture count as 0.
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= bpp ? up[i - bpp] : 0;
      int value = in[i];
      switch (filter) {
        case 1: value += a; break;
        case 2: value += b; break;
        case 3: value += (a + b) / 2; break;
        case 4: {
          // Paeth picks the neighbour nearest to a + b - c, ties favouring a, then b. With a=10,
          // b=20, c=12, p is 18 and the distances are 8, 2 and 6, so b is added.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: break;
      }
      // The cast keeps the sum modulo 256, as PNG filters require: 250 + 10 is stored as 4.
      row[i] = static_cast<std::uint8_t>(value);
    }
  }
  out.width = info.width;
  out.height = info.height;
  if (bpp == 4) {
    out.rgba = std::move(pixels);
  } else {
    // An RGB picture is opaque.
    out.rgba.assign(std::size_t{info.width} * info.height * 4, 255);
    // Copies three bytes per pixel and leaves each fourth at the 255 filled in above.
    for (std::size_t i = 0, j = 0; i < pixels.size(); i += 3, j += 4) std::copy_n(&pixels[i], 3, &out.rgba[j]);
  }
  return out;
}

}  // namespace lumeno::testing
