#pragma once
// Text through SDL2_ttf (FreeType, with HarfBuzz shaping where SDL_ttf was
// built with it) in the faces built into the app: PointedFamily in David CLM
// (medium and bold), every other family, "Arial" included, in Liberation
// Sans, which has Arial's metrics. A line in Hebrew letters only is shaped
// right to left; in a line that also has Latin letters, each Hebrew run is.
// Marks in a colour of their own are found as what the line draws beyond the
// same line without them.
// Sizes are whole pixels (rounded, at least 1). An open font with its glyph
// cache holds from a hundred kilobytes to a megabyte, and text follows the
// window's scale to a new size at every resize: only the most recently used
// few stay open.

#include <cstdint>
#include <map>
#include <utility>

#include "platform/TextRasterizer.h"

struct _TTF_Font;

namespace lumeno::platform {

class TtfTextRasterizer : public TextRasterizer {
 public:
  TtfTextRasterizer();
  ~TtfTextRasterizer() override;
  TtfTextRasterizer(const TtfTextRasterizer&) = delete;
  TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

  // False when SDL_ttf could not start; every measure is then 0 and every
  // line empty (and the reason was logged).
  bool ok() const { return ok_; }

  // How many sizes and weights stay open at most.
  static constexpr std::size_t MaxOpenFonts = 16;
  std::size_t openFontCount() const { return fonts_.size(); }

  double measureWidth(const FontStyle& style, std::string_view utf8) override;
  double ascent(const FontStyle& style) override;
  double lineHeight(const FontStyle& style) override;
  Picture renderLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb) override;
  double caretOffset(const FontStyle& style, std::string_view utf8, std::size_t index) override;
  Picture renderMarkedLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb,
                           const std::vector<ColouredMarks>& marks) override;
  void closeFonts() override;

 private:
  _TTF_Font* font(const FontStyle& style);
  // Sets the shaping direction (and script) on `font`.
  void shapeFor(_TTF_Font* font, bool rightToLeft);
  bool ok_ = false;
  struct OpenFont {
    _TTF_Font* font = nullptr;  // nullptr: the font did not open (logged once)
    std::uint64_t lastUse = 0;
  };
  enum class Face { Sans, SansBold, Pointed, PointedBold };
  std::map<std::pair<int, Face>, OpenFont> fonts_;  // by pixel size and face
  std::uint64_t uses_ = 0;
};

}  // namespace lumeno::platform
