#pragma once
// Test text written as the code points it is made of ("05D1 05BC 05B8"), so
// that cases state exactly which marks stand in which order.

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

namespace lumeno::testing {

// The 16-bit units of the hexadecimal code points in `hex` (separated by spaces).
inline std::u16string cps(std::string_view hex) {
  std::u16string out;
  std::istringstream in{std::string(hex)};
  std::string word;
  while (in >> word) {
    const unsigned long cp = std::strtoul(word.c_str(), nullptr, 16);
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// The same text as UTF-8.
inline std::string utf8(std::string_view hex) { return utf16ToUtf8(cps(hex)); }

}  // namespace lumeno::testing
