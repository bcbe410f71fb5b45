/*
 * Cleans and walks UTF-8 text. sanitize decodes each sequence strictly and substitutes what fails.
 * next, previous and length only check whether a byte has the continuation form 10xxxxxx, so they
 * find true code points only in text that is already valid.
 */
#include "display/Utf8.h"

namespace lumeno::utf8 {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The length of the valid sequence at `i`, or 0 when it is not valid.
std::size_t validSequence(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n;
  char32_t cp;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Rejects what the lead byte alone lets through: E0 80 80 is overlong, ED A0 80 gives the
  // surrogate D800, and F4 90 80 80 gives 110000, past the last code point.
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = validSequence(text, i);
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Skip the bad lead byte and the continuation bytes that follow it.
    out.append(Replacement);
    // Moves at least one byte, so the loop ends even on a stray continuation byte. E2 82 41 yields
    // one replacement, then "A".
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

std::size_t next(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  ++offset;
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  return offset;
}

std::size_t previous(std::string_view text, std::size_t offset) {
  if (offset == 0) return 0;
  if (offset > text.size()) offset = text.size();
  --offset;
  while (offset > 0 && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) --offset;
  return offset;
}

std::size_t length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace lumeno::utf8
