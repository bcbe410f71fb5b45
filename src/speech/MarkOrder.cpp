/*
 * Sorts the run of marks behind each letter by rank, in place on 16-bit units; the UTF-8 form
 * converts, calls that one and converts back.
 */
#include "speech/MarkOrder.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace lumeno {

namespace {

constexpr char16_t Dagesh = 0x05BC;
constexpr char16_t ShinDot = 0x05C1;
constexpr char16_t SinDot = 0x05C2;

bool isLetter(char16_t unit) { return unit >= 0x05D0 && unit <= 0x05EA; }

// The place of a mark after its letter: dagesh, then the dots, then the rest.
int rank(char16_t mark) {
  if (mark == Dagesh) return 0;
  if (mark == ShinDot || mark == SinDot) return 1;
  return 2;
}

}  // namespace

bool MarkOrder::isMark(char16_t unit) {
  if (unit < 0x0591 || unit > 0x05C7) return false;
  return unit != 0x05BE && unit != 0x05C0 && unit != 0x05C3 && unit != 0x05C6;
}

int MarkOrder::toAppOrder(std::u16string& units) {
  int moved = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!isLetter(units[i])) continue;
    std::size_t end = i + 1;
    while (end < units.size() && isMark(units[end])) ++end;
    const auto first = units.begin() + static_cast<std::ptrdiff_t>(i + 1);
    const auto last = units.begin() + static_cast<std::ptrdiff_t>(end);
    if (!std::is_sorted(first, last, [](char16_t a, char16_t b) { return rank(a) < rank(b); })) {
      // Stable, so marks of equal rank keep their order: qamats, shin dot, dagesh (ranks 2, 1, 0)
      // become dagesh, shin dot, qamats, while a vowel and a meteg (both 2) stay as they came.
      std::stable_sort(first, last, [](char16_t a, char16_t b) { return rank(a) < rank(b); });
      ++moved;
    }
    // The loop's ++i then lands on the first unit after the marks; without marks, end is i + 1 and
    // i stays put.
    i = end - 1;
  }
  return moved;
}

MarkOrder::Result MarkOrder::toAppOrder(std::string_view text) {
  std::u16string units = utf8ToUtf16(text);
  Result result;
  result.lettersMoved = toAppOrder(units);
  result.text = utf16ToUtf8(units);
  return result;
}

}  // namespace lumeno
