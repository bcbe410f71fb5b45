#include "platform/sdl/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "resources/LiberationSansBold.h"
#include "resources/LiberationSansRegular.h"

namespace lumeno::platform {

namespace {

// True when the text has Hebrew letters and no Latin ones, so that it reads
// right to left as a whole.
bool readsRightToLeft(std::string_view utf8) {
  bool hebrew = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
    // U+0590..U+05FF are encoded as D6 xx and D7 xx.
    if (c == 0xD6 || c == 0xD7) hebrew = true;
  }
  return hebrew;
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    debugLog(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
    return;
  }
  ok_ = true;
}

TtfTextRasterizer::~TtfTextRasterizer() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ok_) TTF_Quit();
}

TTF_Font* TtfTextRasterizer::font(const FontStyle& style) {
  if (!ok_) return nullptr;
  const int size = std::max(1, static_cast<int>(std::lround(style.size)));
  const auto key = std::make_pair(size, style.bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const auto bytes = style.bold ? resources::LiberationSansBold() : resources::LiberationSansRegular();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!f) {
    debugLog(std::string("text: the built-in font does not open: ") + TTF_GetError());
    fonts_[key] = nullptr;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[key] = f;
  return f;
}

void TtfTextRasterizer::shapeFor(TTF_Font* f, std::string_view utf8) {
  if (readsRightToLeft(utf8)) {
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
  shapeFor(f, utf8);
  const std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w;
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
  shapeFor(f, utf8);
  const std::string text(utf8);
  const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), colour);
  if (!surface) return Picture();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return Picture();
  Picture picture(rgba->w, rgba->h);
  if (!picture.empty()) {
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(&picture.rgba()[static_cast<std::size_t>(y) * row], src + static_cast<std::size_t>(y) * rgba->pitch,
                  row);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace lumeno::platform
