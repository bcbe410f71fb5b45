#pragma once
// Conversions between UTF-8 (how text enters and leaves the speech engine) and
// 16-bit text units (what its reading rules walk over).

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

// The number of code points in well-formed UTF-8 (bytes that do not continue
// a sequence); for other input, an estimate that never reads out of bounds.
std::size_t utf8Length(std::string_view text);

}  // namespace lumeno
