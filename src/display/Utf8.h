#pragma once
// UTF-8 helpers for text fields. Offsets are byte offsets on code point
// boundaries.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumeno::utf8 {

// `text` with every byte sequence that is not valid UTF-8 (stray continuation
// bytes, truncated or overlong sequences, surrogates, values past U+10FFFF)
// replaced by U+FFFD, one replacement per maximal invalid part.
std::string sanitize(std::string_view text);

// The offset after the code point at `offset` (text.size() at the end).
std::size_t next(std::string_view text, std::size_t offset);
// The offset of the code point before `offset` (0 at the start).
std::size_t previous(std::string_view text, std::size_t offset);
// The number of code points.
std::size_t length(std::string_view text);

}  // namespace lumeno::utf8
