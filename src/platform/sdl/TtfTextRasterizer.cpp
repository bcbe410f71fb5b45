#include "platform/sdl/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "resources/DavidClmBold.h"
#include "resources/DavidClmMedium.h"
#include "resources/LiberationSansBold.h"
#include "resources/LiberationSansRegular.h"

namespace lumeno::platform {

namespace {

enum class Strength { Left, Right, Neutral };

Strength strengthAt(std::string_view utf8, std::size_t i) {
  const auto c = static_cast<unsigned char>(utf8[i]);
  // U+0590..U+05FF (Hebrew letters and points) are encoded as D6 xx and D7 xx.
  if (c == 0xD6 || c == 0xD7) return Strength::Right;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0xC0) return Strength::Left;
  return Strength::Neutral;
}

std::size_t nextCodePoint(std::string_view utf8, std::size_t i) {
  ++i;
  while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// A line cut into runs of one direction, in reading order of a left-to-right
// line: Hebrew words (with the spaces and marks between them) form
// right-to-left runs among left-to-right text. A line with Hebrew and no
// Latin letters reads right to left as a whole. This is the part of the
// bidirectional algorithm that short lines of the app need.
struct Run {
  std::string text;
  bool rightToLeft;
};

std::vector<Run> runsOf(std::string_view utf8) {
  bool anyLeft = false, anyRight = false;
  for (std::size_t i = 0; i < utf8.size(); i = nextCodePoint(utf8, i)) {
    const Strength st = strengthAt(utf8, i);
    anyLeft = anyLeft || (st == Strength::Left && static_cast<unsigned char>(utf8[i]) < 0x80);
    anyRight = anyRight || st == Strength::Right;
  }
  if (!anyRight || !anyLeft) return {Run{std::string(utf8), anyRight}};
  std::vector<Run> runs;
  std::size_t runStart = 0, pendingNeutral = std::string_view::npos;
  bool runRight = false, started = false;
  for (std::size_t i = 0; i < utf8.size(); i = nextCodePoint(utf8, i)) {
    const Strength st = strengthAt(utf8, i);
    if (st == Strength::Neutral) {
      if (pendingNeutral == std::string_view::npos) pendingNeutral = i;
      continue;
    }
    const bool right = st == Strength::Right;
    if (!started) {
      started = true;
      runRight = right;
      // Neutrals before the first strong character belong to the line (left to right).
      if (right && i > 0) {
        runs.push_back(Run{std::string(utf8.substr(0, i)), false});
        runStart = i;
      }
    } else if (right != runRight) {
      // Neutrals between two runs of different directions go with the line's
      // direction: to the left-to-right side.
      const std::size_t cut = runRight ? (pendingNeutral == std::string_view::npos ? i : pendingNeutral) : i;
      runs.push_back(Run{std::string(utf8.substr(runStart, cut - runStart)), runRight});
      runStart = cut;
      runRight = right;
    }
    pendingNeutral = std::string_view::npos;
  }
  if (runRight && pendingNeutral != std::string_view::npos) {
    runs.push_back(Run{std::string(utf8.substr(runStart, pendingNeutral - runStart)), true});
    runs.push_back(Run{std::string(utf8.substr(pendingNeutral)), false});
  } else {
    runs.push_back(Run{std::string(utf8.substr(runStart)), runRight});
  }
  return runs;
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer() {
  // SDL_ttf counts its starts: each rasterizer starts it once and quits it
  // once, so one ending leaves another working.
  if (TTF_Init() != 0) {
    debugLog(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
    return;
  }
  ok_ = true;
}

TtfTextRasterizer::~TtfTextRasterizer() {
  closeFonts();
  if (ok_) TTF_Quit();
}

TTF_Font* TtfTextRasterizer::font(const FontStyle& style) {
  if (!ok_) return nullptr;
  const int size = std::max(1, static_cast<int>(std::lround(style.size)));
  const bool pointed = style.family == PointedFamily;
  const Face face = pointed ? (style.bold ? Face::PointedBold : Face::Pointed)
                            : (style.bold ? Face::SansBold : Face::Sans);
  const auto key = std::make_pair(size, face);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font;
  }
  if (fonts_.size() >= MaxOpenFonts) {
    // The font used longest ago goes; no caller keeps a font past its call.
    auto oldest = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  const auto bytes = face == Face::PointedBold ? resources::DavidClmBold()
                     : face == Face::Pointed   ? resources::DavidClmMedium()
                     : face == Face::SansBold  ? resources::LiberationSansBold()
                                               : resources::LiberationSansRegular();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!f) {
    debugLog(std::string("text: the built-in font does not open: ") + TTF_GetError());
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  fonts_[key] = OpenFont{f, ++uses_};
  return f;
}

void TtfTextRasterizer::closeFonts() {
  for (auto& [key, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  fonts_.clear();
}

void TtfTextRasterizer::shapeFor(TTF_Font* f, bool rightToLeft) {
  if (rightToLeft) {
    TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(f, "Hebr");
  } else {
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, "Latn");
  }
}

double TtfTextRasterizer::measureWidth(const FontStyle& style, std::string_view utf8) {
  TTF_Font* f = font(style);
  if (!f || utf8.empty()) return 0;
  double width = 0;
  for (const Run& run : runsOf(utf8)) {
    shapeFor(f, run.rightToLeft);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, run.text.c_str(), &w, &h) == 0) width += w;
  }
  return width;
}

double TtfTextRasterizer::caretOffset(const FontStyle& style, std::string_view utf8, std::size_t index) {
  TTF_Font* f = font(style);
  if (!f || utf8.empty()) return 0;
  index = std::min(index, utf8.size());
  // The runs stand side by side as renderLine puts them; the caret is in the
  // run that holds the index (the last one for the end of the line), counted
  // from that run's right edge when it reads right to left.
  const std::vector<Run> runs = runsOf(utf8);
  double x = 0;
  std::size_t start = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    shapeFor(f, run.rightToLeft);
    int width = 0, before = 0, h = 0;
    TTF_SizeUTF8(f, run.text.c_str(), &width, &h);
    if (index < start + run.text.size() || r + 1 == runs.size()) {
      const std::string prefix = run.text.substr(0, index - start);
      if (!prefix.empty()) TTF_SizeUTF8(f, prefix.c_str(), &before, &h);
      return x + (run.rightToLeft ? width - before : before);
    }
    x += width;
    start += run.text.size();
  }
  return x;
}

double TtfTextRasterizer::ascent(const FontStyle& style) {
  TTF_Font* f = font(style);
  return f ? TTF_FontAscent(f) : 0;
}

double TtfTextRasterizer::lineHeight(const FontStyle& style) {
  TTF_Font* f = font(style);
  return f ? TTF_FontHeight(f) : 0;
}

Picture TtfTextRasterizer::renderLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb) {
  TTF_Font* f = font(style);
  if (!f || utf8.empty()) return Picture();
  const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  std::vector<Picture> parts;
  int width = 0;
  const int height = TTF_FontHeight(f);
  for (const Run& run : runsOf(utf8)) {
    shapeFor(f, run.rightToLeft);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, run.text.c_str(), colour);
    if (!surface) continue;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) continue;
    Picture part(rgba->w, rgba->h);
    if (!part.empty()) {
      SDL_LockSurface(rgba);
      const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
      const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
      for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&part.rgba()[static_cast<std::size_t>(y) * row], src + static_cast<std::size_t>(y) * rgba->pitch,
                    row);
      SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    width += part.width();
    parts.push_back(std::move(part));
  }
  if (parts.size() == 1) return std::move(parts.front());
  // Runs side by side, in the order they read on a left-to-right line.
  Picture picture(width, height);
  int x = 0;
  for (const Picture& part : parts) {
    for (int y = 0; y < std::min(part.height(), height); ++y)
      std::memcpy(&picture.rgba()[(static_cast<std::size_t>(y) * width + x) * 4],
                  &part.rgba()[static_cast<std::size_t>(y) * part.width() * 4], static_cast<std::size_t>(part.width()) * 4);
    x += part.width();
  }
  return picture;
}

Picture TtfTextRasterizer::renderMarkedLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb,
                                            const std::vector<ColouredMarks>& marks) {
  Picture line = renderLine(style, utf8, rgb);
  if (line.empty()) return line;
  std::map<std::uint32_t, std::vector<ColouredMarks>> byColour;
  for (const ColouredMarks& m : marks)
    if (m.begin < m.end && m.end <= utf8.size()) byColour[m.rgb].push_back(m);
  for (auto& [markRgb, ranges] : byColour) {
    std::sort(ranges.begin(), ranges.end(), [](const ColouredMarks& a, const ColouredMarks& b) { return a.begin < b.begin; });
    // The line without these marks: what the line draws beyond it is them.
    std::string bare;
    std::size_t from = 0;
    for (const ColouredMarks& m : ranges) {
      if (m.begin < from) continue;
      bare.append(utf8.substr(from, m.begin - from));
      from = m.end;
    }
    bare.append(utf8.substr(from));
    const Picture without = renderLine(style, bare, rgb);
    // Marks that moved the letters (they would not, in a font that places
    // them) leave the line in one colour.
    if (without.width() != line.width() || without.height() != line.height()) continue;
    const double mr = (markRgb >> 16) & 0xFF, mg = (markRgb >> 8) & 0xFF, mb = markRgb & 0xFF;
    auto& px = line.rgba();
    const auto& bx = without.rgba();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
      const int a = px[i + 3], b = bx[i + 3];
      if (a <= b) continue;
      // The share of the pixel's ink that the marks add.
      const double share = static_cast<double>(a - b) / a;
      px[i] = static_cast<std::uint8_t>(std::lround(px[i] * (1 - share) + mr * share));
      px[i + 1] = static_cast<std::uint8_t>(std::lround(px[i + 1] * (1 - share) + mg * share));
      px[i + 2] = static_cast<std::uint8_t>(std::lround(px[i + 2] * (1 - share) + mb * share));
    }
  }
  return line;
}

}  // namespace lumeno::platform
