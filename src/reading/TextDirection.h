#pragma once
// Which way a word or a paragraph runs. Neutral: it has no letter that
// tells (punctuation, symbols) and goes the way of what is around it.

namespace lumeno {

enum class TextDirection { RightToLeft, LeftToRight, Neutral };

}  // namespace lumeno
