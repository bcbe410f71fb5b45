#pragma once
// How a text field's text looks. One format applies to the whole field.

#include <cstdint>
#include <string>

namespace lumeno {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  std::string font = "Arial";  // "Arial" is drawn in the built-in Liberation Sans
  double size = 12;            // pixels at scale 1
  std::uint32_t color = 0x000000;  // 0xRRGGBB
  bool bold = false;
  TextAlign align = TextAlign::Left;
  double leading = 0;  // extra pixels between lines

  bool operator==(const TextFormat&) const = default;
};

}  // namespace lumeno
