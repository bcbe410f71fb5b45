#pragma once
// Font metrics and single-line text rendering, for the 2D display's text fields.
// "Arial" is served by the built-in Liberation Sans (metric-compatible).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace lumeno::platform {

struct FontStyle {
  std::string family = "Arial";
  double size = 12;  // pixels
  bool bold = false;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // The advance width of one line of `utf8` (no line breaks) in pixels.
  virtual double measureWidth(const FontStyle& style, std::string_view utf8) = 0;
  // Ascent and the full line height (ascent + descent) in pixels.
  virtual double ascent(const FontStyle& style) = 0;
  virtual double lineHeight(const FontStyle& style) = 0;
  // One line of text in colour 0xRRGGBB on a clear background, lineHeight high.
  virtual Picture renderLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb) = 0;

  // Lets go of the fonts it keeps open and their caches of drawn glyphs; they
  // open again when next used. Text follows the window's scale, so a run of
  // resizes leaves fonts of sizes no scene uses any more: a new scene starts
  // with none of them.
  virtual void closeFonts() = 0;
};

}  // namespace lumeno::platform
