#pragma once
// Font metrics and single-line text rendering, for the 2D display's text fields.
// "Arial" is served by the built-in Liberation Sans (metric-compatible);
// PointedFamily by a built-in face made for pointed Hebrew.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"

namespace lumeno::platform {

// The family of the built-in face for pointed Hebrew (David CLM, of the
// Culmus fonts), which places every vowel point, dot and dagesh itself.
inline constexpr std::string_view PointedFamily = "David CLM";

// Marks of a line drawn in a colour of their own: the bytes [begin, end),
// which hold only marks that take no width (vowel points, a dagesh), so that
// the letters stand as in the plain line.
struct ColouredMarks {
  std::size_t begin = 0, end = 0;
  std::uint32_t rgb = 0;
};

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
  // Where a caret before byte `index` (a code point boundary, at most the
  // line's size) stands in the line as renderLine draws it: pixels from its
  // left edge. Right-to-left text starts at its right, so there the caret
  // moves left as the index grows. This default draws every line left to
  // right.
  virtual double caretOffset(const FontStyle& style, std::string_view utf8, std::size_t index) {
    return measureWidth(style, utf8.substr(0, std::min(index, utf8.size())));
  }
  // The same line with the given marks in their own colours; the same size
  // as renderLine's picture. This default draws the plain line.
  virtual Picture renderMarkedLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb,
                                   const std::vector<ColouredMarks>& marks) {
    (void)marks;
    return renderLine(style, utf8, rgb);
  }

  // Lets go of the fonts it keeps open and their caches of drawn glyphs; they
  // open again when next used. Text follows the window's scale, so a run of
  // resizes leaves fonts of sizes no scene uses any more: a new scene starts
  // with none of them.
  virtual void closeFonts() = 0;
};

}  // namespace lumeno::platform
