// Text enters the engine as UTF-8 and is decoded once; ill-formed bytes must
// become replacement characters, never reads past the end.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/Utf8.h"

using namespace lumeno;

namespace {

// One input with the UTF-16 it must decode to. The bytes are a std::string because one case holds
// a NUL, which would end a plain C string.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string units;
};

// Failures name the case.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// A truncated sequence becomes one replacement character, as \xE2\x80 does, but bytes that can
// never start a valid sequence are replaced one by one, so \xE0\x80\x80 gives three. Literals such
// as "\x80" "a" are split because the letter would otherwise be read as part of the hex number.
const DecodeCase DecodeCases[] = {
    {"ASCII", "a!", u"a!"},
    {"Hebrew letter and point", "\xD7\x91\xD6\xBC", u"\u05D1\u05BC"},
    {"four-byte character becomes a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"stray continuation byte", "\x80" "a", u"\uFFFD" "a"},
    {"invalid lead byte", "\xFF", u"\uFFFD"},
    {"truncated at the end", "\xD7", u"\uFFFD"},
    {"truncated before a letter", "\xE2\x80" "a", u"\uFFFD" "a"},
    {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three-byte form", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"a NUL byte is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesAndReplacesIllFormedParts) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(utf8ToUtf16(c.bytes), c.units) << c.name;
  // Validity is derived from the expected text: a replacement character there means the input was
  // ill-formed. This works only while no case contains a genuine, well-formed U+FFFD.
  EXPECT_EQ(isValidUtf8(c.bytes), c.units.find(u'\uFFFD') == std::u16string::npos) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode, ::testing::ValuesIn(DecodeCases));

TEST(Utf8Encode, WritesPairsAsOneCharacterAndLoneSurrogatesAsReplacement) {
  EXPECT_EQ(utf16ToUtf8(u"\u05D1\u05BC"), "\xD7\x91\xD6\xBC");
  EXPECT_EQ(utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
  // A surrogate without its partner has no UTF-8 form and is written as U+FFFD, the bytes EF BF
  // BD. The letter after a lone one is kept.
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xD800') + u"a"), "\xEF\xBF\xBD" "a");
}

TEST(Utf8Length, CountsCodePoints) {
  EXPECT_EQ(utf8Length(""), 0u);
  EXPECT_EQ(utf8Length(" "), 1u);
  // Two bytes but one code point, so the length is not the byte count.
  EXPECT_EQ(utf8Length("\xD6\xBC"), 1u);
  EXPECT_EQ(utf8Length("Hei"), 3u);
}

}  // namespace

// Text fields clean their text with the same rule and step by code points.
TEST(Utf8Sanitize, ReplacesAsTheDecoderDoesAndKeepsGoodText) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(lumeno::utf8::sanitize("caf\xC3\xA9 \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  // The cut-off \xE2\x80 gives one replacement and the overlong \xC0\xAF gives two, the same
  // counts as in the decoder's cases.
  EXPECT_EQ(lumeno::utf8::sanitize("a\xE2\x80" "b\xC0\xAF"), "a" + fffd + "b" + fffd + fffd);
  EXPECT_EQ(lumeno::utf8::sanitize(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8Steps, MoveByWholeCodePointsAndStopAtTheEnds) {
  // The characters start at bytes 0, 1 and 3, and the text ends at 7. Those are the only positions
  // a step may return.
  const std::string s = "a\xD7\x91\xF0\x9F\x98\x80";  // a, bet (2 bytes), an emoji (4 bytes)
  EXPECT_EQ(lumeno::utf8::next(s, 0), 1u);
  EXPECT_EQ(lumeno::utf8::next(s, 1), 3u);
  EXPECT_EQ(lumeno::utf8::next(s, 3), 7u);
  EXPECT_EQ(lumeno::utf8::next(s, 7), 7u);
  EXPECT_EQ(lumeno::utf8::previous(s, 7), 3u);
  EXPECT_EQ(lumeno::utf8::previous(s, 3), 1u);
  EXPECT_EQ(lumeno::utf8::previous(s, 1), 0u);
  EXPECT_EQ(lumeno::utf8::previous(s, 0), 0u);
  // A position past the end counts as the end, so the step lands on the start of the last
  // character.
  EXPECT_EQ(lumeno::utf8::previous(s, 99), 3u);
}
