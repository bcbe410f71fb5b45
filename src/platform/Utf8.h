#pragma once
// UTF-8, the app's text encoding: conversions to and from 16-bit text units
// (what the speech engine's reading rules walk over), and the code point steps
// and clean-up that text fields need. Every function takes any bytes: an
// ill-formed part is replaced, never read past.

#include <string>
#include <string_view>

namespace lumeno {

// The code point that stands in for every byte sequence or unit that does not
// decode (U+FFFD REPLACEMENT CHARACTER).
inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes UTF-8 into 16-bit units (characters above U+FFFF become surrogate
// pairs). Each ill-formed part (a stray continuation byte, a truncated or
// overlong sequence, an encoded surrogate, a value above U+10FFFF) becomes one
// U+FFFD per maximal ill-formed subpart, as Unicode recommends; decoding then
// goes on with the next byte. Never reads past the end of `text`.
std::u16string utf8ToUtf16(std::string_view text);

// True when `text` is well-formed UTF-8 (utf8ToUtf16 would replace nothing).
bool isValidUtf8(std::string_view text);

// Encodes 16-bit units as UTF-8. A surrogate pair becomes its code point; a
// lone surrogate becomes U+FFFD, so the result is always well-formed.
std::string utf16ToUtf8(std::u16string_view text);

// Appends the UTF-8 form of `codePoint` to `out`; surrogates and values above
// U+10FFFF are written as U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

namespace utf8 {
// `text` with every ill-formed part replaced by U+FFFD, exactly as
// utf8ToUtf16 replaces it (well-formed text comes back unchanged).
std::string sanitize(std::string_view text);
// The byte offset after the code point that starts at `offset` (text.size()
// at the end), and the offset of the code point before `offset` (0 at the
// start), stepping over continuation bytes.
std::size_t next(std::string_view text, std::size_t offset);
std::size_t previous(std::string_view text, std::size_t offset);
}  // namespace utf8

// The number of code points in well-formed UTF-8 (bytes that do not continue
// a sequence); for other input, an estimate that never reads out of bounds.
std::size_t utf8Length(std::string_view text);

}  // namespace lumeno
