// Text read in pieces: the words cut from it, the tokens of the stream (those
// of txt2havara on the whole text, wherever the pieces are cut) and the
// words of the sequencer as tokens arrive.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"
#include "speech/HavaraStream.h"
#include "speech/HavaraWords.h"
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

HavaraTokens streamed(std::string_view text, const std::vector<std::size_t>& cuts, bool shvana, bool taf) {
  HavaraTokens out;
  HavaraStream stream(shvana, taf, [&](HavaraToken&& t) { out.push_back(std::move(t)); });
  std::size_t from = 0;
  for (std::size_t at : cuts) {
    stream.feed(text.substr(from, at - from));
    from = at;
  }
  stream.feed(text.substr(from));
  stream.finish();
  return out;
}

// Random text from the units the rules name (letters, every mark, the dots,
// the vav and yod of the look-ahead rules, separators), with other
// characters, a character outside the 16-bit range and bytes that do not
// decode, cut at random places, reads as txt2havara reads it whole.
TEST(HavaraStream, ReadsAsTheWholeTextReadsWhereverItIsCut) {
  std::vector<std::string> alphabet;
  for (char32_t c = 0x05B0; c <= 0x05C7; ++c) alphabet.push_back(utf8(c));
  for (char32_t c : {0x05D0, 0x05D1, 0x05D4, 0x05D5, 0x05D9, 0x05DB, 0x05DA, 0x05DC, 0x05E4, 0x05E9, 0x05EA})
    for (int weight = 0; weight < 4; ++weight) alphabet.push_back(utf8(c));
  for (const char* other : {" ", " ", "\n", "a", "-", ",", "\xF0\x9F\x98\x80", "\xFF", "\xE2\x82"})
    alphabet.emplace_back(other);
  // Words the corrections change, so that they meet the cuts too.
  for (const auto& exception : HavaraReader::exception) alphabet.push_back(utf16ToUtf8(exception));

  std::mt19937 random(20270101);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int parts = static_cast<int>(random() % 60);
    for (int i = 0; i < parts; ++i) text += alphabet[random() % alphabet.size()];
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < text.size(); at += 1 + random() % 9)
      if (random() % 2) cuts.push_back(at);
    const bool shvana = random() % 2, taf = random() % 2;
    ASSERT_EQ(streamed(text, cuts, shvana, taf), HavaraReader::txt2havara(text, shvana, taf))
        << "round " << round << ", text of " << text.size() << " bytes";
  }
}

// A word too long to be read is left out; its separators stay, so the words
// after it keep their places.
TEST(HavaraStream, AWordTooLongIsSkippedAndTold) {
  std::string longWord;
  for (std::size_t i = 0; i < 5000; ++i) longWord += utf8(i % 2 ? 0x05D1 : 0x05B8);
  const std::string text = utf8(0x05D0) + " " + longWord + "\n" + utf8(0x05D1);
  std::vector<TextWords::SkippedWord> skipped;
  HavaraTokens tokens;
  HavaraStream stream(false, false, [&](HavaraToken&& t) { tokens.push_back(std::move(t)); });
  stream.onSkipped = [&](const TextWords::SkippedWord& s) { skipped.push_back(s); };
  for (std::size_t at = 0; at < text.size(); at += 1000) stream.feed(std::string_view(text).substr(at, 1000));
  stream.finish();
  EXPECT_EQ(tokens, HavaraReader::txt2havara(utf8(0x05D0) + " \n" + utf8(0x05D1)));
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].line, 1u);
  EXPECT_EQ(skipped[0].word, 2u);
  EXPECT_EQ(skipped[0].length, 5000u);
}

// The words made as tokens arrive: upper-cased, empty tokens gone, each
// separator opening the next word, and always a first word.
TEST(HavaraWords, CutsAsTheSequencerCuts) {
  const struct {
    HavaraTokens tokens;
    std::vector<HavaraTokens> words;
  } cases[] = {
      {{}, {{}}},
      {{" "}, {{}, {" "}}},
      {{"bet-kamaz", "", " ", "", "alef", "\n", "-Patach", "Mem"},
       {{"Bet-Kamaz"}, {" ", "Alef"}, {"\n", "-Patach", "Mem"}}},
      {{"", "", "\n", "\n"}, {{}, {"\n"}, {"\n"}}},
  };
  for (const auto& c : cases) {
    std::vector<HavaraTokens> words;
    HavaraWords cutter([&](HavaraTokens&& w) { words.push_back(std::move(w)); });
    for (const auto& t : c.tokens) cutter.push(t);
    cutter.finish();
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(HavaraSounds::words(c.tokens), c.words);
  }
}

}  // namespace
}  // namespace lumeno
