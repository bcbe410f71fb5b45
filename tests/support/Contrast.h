#pragma once
// The contrast of two colours 0xRRGGBB as readers of text see it: the ratio
// of their relative luminances, each plus 0.05, from 1 (alike) to 21
// (black on white). Text wants at least 4.5.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumeno::testing {

inline double luminance(std::uint32_t rgb) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(((rgb >> 16) & 0xFF) / 255.0) + 0.7152 * channel(((rgb >> 8) & 0xFF) / 255.0) +
         0.0722 * channel((rgb & 0xFF) / 255.0);
}

inline double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace lumeno::testing
