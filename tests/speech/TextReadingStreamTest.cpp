// Text read in pieces: the words cut from it, and the reading of the stream,
// which is TextReading's of the whole text wherever the pieces are cut.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "speech/HavaraReader.h"
#include "speech/TextReading.h"
#include "speech/TextReadingStream.h"
#include "speech/TextWords.h"

namespace lumeno {
namespace {

// The UTF-8 of one code point.
std::string utf8(char32_t codePoint) {
  std::string out;
  appendUtf8(out, codePoint);
  return out;
}

// What TextWords hands on, written out: words in [], separators as they are,
// skipped words as <line:word:length>.
std::string cut(const std::vector<std::string>& pieces) {
  std::string out;
  TextWords words;
  words.onWord = [&](std::string_view w) { out += "[" + std::string(w) + "]"; };
  words.onSeparator = [&](char c) { out += c; };
  words.onSkipped = [&](const TextWords::SkippedWord& s) {
    out += "<" + std::to_string(s.line) + ":" + std::to_string(s.word) + ":" + std::to_string(s.length) + ">";
  };
  for (const auto& piece : pieces) words.feed(piece);
  words.finish();
  return out;
}

TEST(TextWords, WordsAndSeparatorsComeOutInPlaceWhereverThePiecesAreCut) {
  const std::string longWord(TextWords::MaxWordLength + 1, 'x');
  const std::string longest(TextWords::MaxWordLength, 'y');
  // A Hebrew letter is two bytes but one character.
  const std::string longHebrew = [] {
    std::string s;
    for (std::size_t i = 0; i <= TextWords::MaxWordLength; ++i) s += "\xD7\x90";
    return s;
  }();
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {"two words", {"ab cd"}, "[ab] [cd]"},
      {"cut inside a word and a letter", {"a", "b \xD7", "\x90", "c"}, "[ab] [\xD7\x90" "c]"},
      {"separators only", {"  \n"}, "  \n"},
      {"separators at both ends", {" a\n"}, " [a]\n"},
      {"nothing", {}, ""},
      {"the longest word is read", {longest}, "[" + longest + "]"},
      {"one character more is skipped, with its place", {"a\nb ", longWord, " c"}, "[a]\n[b] <2:3:4097> [c]"},
      {"the same cut into pieces", {"a\nb ", longWord.substr(0, 10), longWord.substr(10), " c"},
       "[a]\n[b] <2:3:4097> [c]"},
      {"a long word of two-byte letters", {longHebrew, "\n"}, "<1:1:4097>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(cut(c.pieces), c.expected) << c.what;
}

// A text read in pieces, gathered back into one reading with the offsets of
// the whole text, and the parts' offsets and word places checked on the way.
TextReading::Reading streamed(std::string_view text, const std::vector<std::size_t>& cuts, const char* dialect) {
  TextReading::Reading out;
  std::size_t expectedOffset = 0;
  TextReadingStream stream(dialect, [&](const TextReadingStream::Part& part) {
    EXPECT_EQ(part.offset, expectedOffset);
    EXPECT_EQ(part.firstWord, out.words.size() + 1);
    EXPECT_EQ(text.substr(part.offset, part.text.size()), part.text);
    expectedOffset += part.text.size();
    out.tokens.insert(out.tokens.end(), part.tokens->begin(), part.tokens->end());
    for (TextReading::Word word : *part.words) {
      word.begin += part.offset;
      word.end += part.offset;
      for (auto& token : word.tokens) {
        token.begin += part.offset;
        token.end += part.offset;
      }
      out.words.push_back(std::move(word));
    }
  });
  std::size_t from = 0;
  for (std::size_t at : cuts) {
    stream.feed(text.substr(from, at - from));
    from = at;
  }
  stream.feed(text.substr(from));
  stream.finish();
  return out;
}

void expectSameReading(const TextReading::Reading& got, const TextReading::Reading& whole) {
  ASSERT_EQ(got.tokens, whole.tokens);
  ASSERT_EQ(got.words.size(), whole.words.size());
  for (std::size_t w = 0; w < whole.words.size(); ++w) {
    SCOPED_TRACE("word " + std::to_string(w + 1));
    const auto &a = got.words[w], &b = whole.words[w];
    EXPECT_EQ(a.begin, b.begin);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.files(), b.files());
    EXPECT_EQ(a.rules.divineName, b.rules.divineName);
    EXPECT_EQ(a.rules.kol, b.rules.kol);
    ASSERT_EQ(a.tokens.size(), b.tokens.size());
    for (std::size_t k = 0; k < b.tokens.size(); ++k) {
      EXPECT_EQ(a.tokens[k].written, b.tokens[k].written);
      EXPECT_EQ(a.tokens[k].read, b.tokens[k].read);
      EXPECT_EQ(a.tokens[k].cause, b.tokens[k].cause);
      EXPECT_EQ(a.tokens[k].begin, b.tokens[k].begin);
      EXPECT_EQ(a.tokens[k].end, b.tokens[k].end);
    }
  }
}

// Random text from the units the rules name (letters, every mark, the dots,
// the vav and yod of the look-ahead rules, a shin at words' ends, separators),
// with words the corrections change, other characters and a character
// outside the 16-bit range, long enough to be read in several parts and cut
// at random places, reads as TextReading reads it whole: the same tokens,
// words, recordings, rules and offsets.
TEST(TextReadingStream, ReadsAsTheWholeTextReadsWhereverItIsCut) {
  std::vector<std::string> alphabet;
  for (char32_t c = 0x05B0; c <= 0x05C7; ++c) alphabet.push_back(utf8(c));
  for (char32_t c : {0x05D0, 0x05D1, 0x05D4, 0x05D5, 0x05D9, 0x05DB, 0x05DA, 0x05DC, 0x05E4, 0x05E9, 0x05EA})
    for (int weight = 0; weight < 4; ++weight) alphabet.push_back(utf8(c));
  for (const char* other : {" ", " ", " ", "\n", "a", "-", ",", "\xF0\x9F\x98\x80"}) alphabet.emplace_back(other);
  for (const auto& exception : HavaraReader::exception) alphabet.push_back(utf16ToUtf8(exception));
  alphabet.push_back(utf8(0x05E9) + " ");                   // a shin that takes the space
  alphabet.push_back(utf8(0x05E9) + utf8(0x05BC) + "\n");   // and one with a dagesh, the line end

  std::mt19937 random(20270101);
  for (int round = 0; round < 60; ++round) {
    std::string text;
    // Some texts short, some of several parts.
    const std::size_t parts = round % 3 == 0 ? 20 : 2 * TextReadingStream::PartBytes + random() % 40000;
    while (text.size() < parts) text += alphabet[random() % alphabet.size()];
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < text.size(); at += 1 + random() % 5000) cuts.push_back(at);
    const char* dialect = round % 2 ? "A" : "S";
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");
    expectSameReading(streamed(text, cuts, dialect), TextReading::read(text, dialect));
  }
}

// A word too long to be read is left out; its separators stay, so the words
// after it keep their places.
TEST(TextReadingStream, AWordTooLongIsSkippedAndTold) {
  std::string longWord;
  for (std::size_t i = 0; i < 5000; ++i) longWord += utf8(i % 2 ? 0x05D1 : 0x05B8);
  const std::string text = utf8(0x05D0) + " " + longWord + "\n" + utf8(0x05D1);
  std::vector<TextWords::SkippedWord> skipped;
  HavaraTokens tokens;
  std::size_t words = 0;
  TextReadingStream stream("S", [&](const TextReadingStream::Part& part) {
    tokens.insert(tokens.end(), part.tokens->begin(), part.tokens->end());
    words += part.words->size();
  });
  stream.onSkipped = [&](const TextWords::SkippedWord& s) { skipped.push_back(s); };
  for (std::size_t at = 0; at < text.size(); at += 1000) stream.feed(std::string_view(text).substr(at, 1000));
  stream.finish();
  EXPECT_EQ(tokens, TextReading::read(utf8(0x05D0) + " \n" + utf8(0x05D1), "S").tokens);
  EXPECT_EQ(words, 3u);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].line, 1u);
  EXPECT_EQ(skipped[0].word, 2u);
  EXPECT_EQ(skipped[0].length, 5000u);
}

}  // namespace
}  // namespace lumeno
