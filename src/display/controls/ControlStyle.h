#pragma once
// The plain look shared by the ready-made controls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "display/DisplayObject.h"
#include "display/TextField.h"
#include "display/TextFormat.h"

namespace lumeno::controls {

constexpr std::uint32_t Frame = 0x7A7A7A;       // outlines
constexpr std::uint32_t FrameHover = 0x2F6FCF;  // outline under the pointer
constexpr std::uint32_t Face = 0xFFFFFF;        // insides of boxes and lists
constexpr std::uint32_t Mark = 0x1F5FBF;        // the dot, the tick
constexpr std::uint32_t Highlight = 0x3875D7;   // the chosen list item
constexpr std::uint32_t HoverRow = 0xE3ECFA;    // the list item under the pointer
constexpr std::uint32_t Track = 0xEFEFEF;       // scroll bar
constexpr std::uint32_t Button = 0xD6D6D6;
constexpr std::uint32_t Thumb = 0xB0B0B0;
constexpr std::uint32_t Arrow = 0x505050;

inline TextFormat labelFormat() {
  TextFormat f;
  f.font = "Arial";
  f.size = 11;
  f.color = 0x000000;
  return f;
}

// The label of a check box or radio button: one line in labelFormat, sized
// to its text, not selectable, its left edge at x and its middle at middleY.
std::shared_ptr<TextField> makeLabel(platform::TextRasterizer& text, std::string_view label, double x,
                                     double middleY);

// Keeps `hover` true while the pointer is over `control`, calling `redraw`
// at each change.
void followHover(DisplayObject& control, bool& hover, std::function<void()> redraw);

}  // namespace lumeno::controls
