/*
 * Converts between UTF-8 and UTF-16 and steps through UTF-8 by code point, for input that may be
 * ill-formed. decodeOne is the one strict decoder: utf8ToUtf16 and isValidUtf8 both loop on it, so
 * they agree on what is ill-formed, and sanitize makes the round trip through UTF-16 only when
 * validation fails. Encoding goes through appendUtf8, which replaces what cannot be encoded.
 * utf8Length, next and previous look only at continuation bits and do not validate.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace lumeno {

namespace {

// Decodes one code point starting at `i`; moves `i` past what it took. Returns
// ReplacementCharacter (and sets `bad`) for an ill-formed subpart, taking the
// longest prefix that could have begun a valid sequence, at least one byte.
char32_t decodeOne(std::string_view s, std::size_t& i, bool& bad) {
  // The first byte is read without a bounds check, so callers must pass i < s.size(). The cast
  // keeps bytes from 0x80 up positive where char is signed.
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int more = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // bounds of the second byte
  char32_t cp = 0;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    cp = b0 & 0x07;
    // A second byte below 0x90 would give a value under U+10000, which fits in three bytes.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    ++i;
    bad = true;
    return ReplacementCharacter;
  }
  ++i;
  for (int k = 0; k < more; ++k) {
    if (i >= s.size()) {
      bad = true;
      return ReplacementCharacter;
    }
    const std::uint8_t b = byte(i);
    const std::uint8_t low = k == 0 ? lo : 0x80;
    const std::uint8_t high = k == 0 ? hi : 0xBF;
    if (b < low || b > high) {
      bad = true;  // the byte at i is not taken: it may start the next character
      return ReplacementCharacter;
    }
    // Each step adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves 0xF600; its upper ten bits give D83D and its lower ten DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // No sequence yields more units than it has bytes, so this reservation is enough.
  out.reserve(text.size());
  bool bad = false;
  for (std::size_t i = 0; i < text.size();) appendUtf16(out, decodeOne(text, i, bad));
  return out;
}

bool isValidUtf8(std::string_view text) {
  bool bad = false;
  // decodeOne takes at least one byte, so the loop ends even on bad input.
  for (std::size_t i = 0; i < text.size() && !bad;) decodeOne(text, i, bad);
  return !bad;
}

void appendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = ReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // Skips the low surrogate, already used in the pair.
      ++i;
    } else {
      appendUtf8(out, u);  // a lone surrogate comes out as U+FFFD
    }
  }
  return out;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) ++n;
  return n;
}

namespace utf8 {

std::string sanitize(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  return utf16ToUtf8(utf8ToUtf16(text));
}

namespace {
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::size_t next(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  // The first byte is passed whatever it is, so an offset inside a character still moves forward.
  ++offset;
  while (offset < text.size() && isContinuation(text[offset])) ++offset;
  return offset;
}

std::size_t previous(std::string_view text, std::size_t offset) {
  if (offset == 0) return 0;
  // Past the end counts as the end, so the step back lands on the last byte.
  if (offset > text.size()) offset = text.size();
  --offset;
  while (offset > 0 && isContinuation(text[offset])) --offset;
  return offset;
}

}  // namespace utf8

}  // namespace lumeno
