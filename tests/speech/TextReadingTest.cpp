// The shared text path: where each token was read from, the words with
// their readings and recordings, and the preparation of text from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/CodePoints.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"
#include "speech/TextReading.h"

using lumeno::HavaraReader;
using lumeno::HavaraSounds;
using lumeno::HavaraTokens;
using lumeno::TextReading;
using lumeno::testing::cps;
using lumeno::testing::utf8;

namespace {

using Span = HavaraReader::Span;

// A span is half-open and counts 16-bit units of the input, marks included. In shalom, units 0 to
// 2 (05E9 05C1 05B8) give Shin-Kamaz the span {0, 3}, the lamed with its vav and holam takes {3,
// 6}, and the final mem takes {6, 7}.
TEST(TokenSpans, EachTokenKnowsTheUnitsItWasReadFrom) {
  const struct {
    const char* name;
    const char* text;
    HavaraTokens tokens;
    // One span per token, in the same order. Spans need not tile the text: an empty token has an
    // empty span such as {4, 4}, and two tokens made from the same letter share one, such as {10,
    // 12} twice in the corrected name.
    std::vector<Span> spans;
  } cases[] = {
      {"shalom: holam male takes its vav", "05E9 05C1 05B8 05DC 05D5 05B9 05DD",
       {"Shin-Kamaz", "Lamed-Cholam_Male", "Mem_Sofit"}, {{0, 3}, {3, 6}, {6, 7}}},
      {"a separator spans itself, the empty token after it nothing", "05D0 05B8 05D6 0020 05D1 05BC 05B8 05D0",
       {"Alef-Kamaz", "Zain", " ", "", "Bet-Kamaz", "Alef"}, {{0, 2}, {2, 3}, {3, 4}, {4, 4}, {4, 7}, {7, 8}}},
      {"a vav with dagesh after a space is read with the separator's step", "05D0 0020 05D5 05BC 05DC",
       {"Alef", " ", "-Shuruk", "Lamed"}, {{0, 1}, {1, 2}, {2, 4}, {4, 5}}},
      // The corrected name gains a yod before its final mem: the yod and the
      // mem both stand for the final mem with its hiriq as written.
      {"a corrected word keeps its unchanged letters", "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B8 05DD 05B4",
       {"Yud-Shva", "Reish-Shuruk", "Shin-Kamaz", "Lamed-Kamaz", "Yud-Chirik_Chaser", "Mem_Sofit"},
       {{0, 2}, {2, 5}, {5, 8}, {8, 10}, {10, 12}, {10, 12}}},
      {"the yod deleted after a segol joins the letter before it", "05D0 05B1 05DC 05B9 05D4 05B6 05D9 05DA 05B8",
       {"Alef-Chataf_Segol", "Lamed-Cholam_Chaser", "Hei-Segol", "Chaf_Sofit-Kamaz"},
       {{0, 2}, {2, 4}, {4, 7}, {7, 9}}},
      {"a shin without a dot takes the next letter as its dot", "05E9 05DD", {"Shin"}, {{0, 2}}},
      {"a shin at the very end reaches no further than the text", "05D0 05E9", {"Alef", "Shin"}, {{0, 1}, {1, 2}}},
  };
  for (const auto& c : cases) {
    std::vector<Span> spans;
    const HavaraTokens tokens = HavaraReader::txt2havara(cps(c.text), false, false, spans);
    EXPECT_EQ(tokens, c.tokens) << c.name;
    // Asking for spans must not change the reading, so the call without them has to give the same
    // tokens. This also holds the defaults of the two flags to the false values passed above.
    EXPECT_EQ(tokens, HavaraReader::txt2havara(cps(c.text))) << c.name;
    EXPECT_EQ(spans, c.spans) << c.name;
  }
}

// Word bounds are byte offsets into the UTF-8 text, not code points. With two bytes to each letter
// or mark and one to the space and the line end, the three words lie at [0, 8), [9, 21) and [22,
// 30), so the separators belong to no word's range.
TEST(TextReading, WordsLieWhereTheirLettersAreAndPlayWhatTheSequencerPlays) {
  // "ki shamor" and the divine name: two-byte letters and marks.
  const std::string text = utf8("05DB 05BC 05B4 05D9 0020 05D9 05B0 05D4 05D5 05B8 05D4 000A 05D0 05B6 05EA 05BC");
  for (const char* dialect : {"S", "A", "C"}) {
    const TextReading::Reading r = TextReading::read(text, dialect);
    // The lines below index words 0 to 2, so a wrong count has to stop the test here.
    ASSERT_EQ(r.words.size(), 3u) << dialect;
    EXPECT_EQ(text.substr(r.words[0].begin, r.words[0].end - r.words[0].begin), utf8("05DB 05BC 05B4 05D9"));
    EXPECT_EQ(text.substr(r.words[1].begin, r.words[1].end - r.words[1].begin),
              utf8("05D9 05B0 05D4 05D5 05B8 05D4"));
    EXPECT_EQ(text.substr(r.words[2].begin, r.words[2].end - r.words[2].begin), utf8("05D0 05B6 05EA 05BC"));
    // The queue is built a second time from the bare tokens, apart from the reading's own words.
    // Comparing the two entry by entry shows that the files a word lists are the ones that will be
    // played for it.
    const lumeno::SoundQueue queue = HavaraSounds::buildQueue(r.tokens, dialect);
    ASSERT_EQ(queue.size(), r.words.size());
    for (std::size_t w = 0; w < queue.size(); ++w) EXPECT_EQ(r.words[w].files(), queue[w]) << dialect << w;
    EXPECT_TRUE(r.words[1].rules.divineName);
    // The second word begins with its separator; its letters read as the name.
    EXPECT_EQ(r.words[1].tokens[0].written, " ");
    EXPECT_EQ(r.words[1].tokens[1].read, "Alef-Chataf_Patach");
    EXPECT_EQ(r.words[1].tokens[1].cause, HavaraSounds::Cause::DivineName);
  }
  // The tav with dagesh is read apart only where the dialect tells it.
  EXPECT_EQ(TextReading::read(text, "A").words[2].tokens.back().written, "Taf");
  EXPECT_EQ(TextReading::read(text, "S").words[2].tokens.back().written, "Saf");
}

// Each row lists the cause expected for every token of its first word. None means that no special
// rule changed the mark, which is why the silent sheva of yish-mor has no cause while the sounded
// ones each name theirs.
TEST(TextReading, TheMarksOfTheReadingAreTheEnginesOwn) {
  // What each token became, and why, for words where the rules read a mark
  // otherwise than it is written.
  using C = HavaraSounds::Cause;
  const struct {
    const char* name;
    const char* text;
    std::vector<C> causes;  // per token of the (first) word
  } cases[] = {
      {"a sheva that opens a word (be-re-shit)", "05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA",
       {C::ShevaOpensWord, C::None, C::None, C::None, C::None}},
      {"after a long vowel (ko-te-vim)", "05DB 05BC 05D5 05B9 05EA 05B0 05D1 05B4 05D9 05DD",
       {C::None, C::ShevaAfterLongVowel, C::None, C::None}},
      {"the second of two (yish-me-ru)", "05D9 05B4 05E9 05C1 05B0 05DE 05B0 05E8 05D5 05BC",
       {C::None, C::None, C::ShevaAfterSheva, C::None}},
      {"a silent sheva after a short vowel (yish-mor)", "05D9 05B4 05E9 05C1 05B0 05DE 05B9 05E8",
       {C::None, C::None, C::None, C::None}},
      {"qamats qatan (chokh-ma)", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", {C::QamatsQatan, C::None, C::None, C::None}},
      {"qamats before hataf qamats (tso-ho-ra-yim)", "05E6 05B8 05D4 05B3 05E8 05B7 05D9 05B4 05DD",
       {C::QamatsBeforeHatafQamats, C::None, C::None, C::None, C::None}},
      {"kol", "05DB 05BC 05B8 05DC", {C::QamatsOfKol, C::None}},
      {"furtive patah (ru-ach)", "05E8 05D5 05BC 05D7 05B7", {C::None, C::FurtivePatach}},
  };
  for (const auto& c : cases) {
    const TextReading::Reading r = TextReading::read(utf8(c.text), "S");
    // Letters that only carry a vowel get no token of their own, so the counts are smaller than
    // the letters suggest. Ko-te-vim has ten code points but four tokens: kaf with vav and holam,
    // tav with sheva, bet with hiriq and yod, final mem. The loop below indexes both lists by k,
    // so they must be equally long.
    ASSERT_EQ(r.words[0].tokens.size(), c.causes.size()) << c.name;
    for (std::size_t k = 0; k < c.causes.size(); ++k)
      EXPECT_EQ(r.words[0].tokens[k].cause, c.causes[k]) << c.name << " token " << k;
  }
  // A sounded sheva reads Shvana and plays its e; the silent one plays none.
  const TextReading::Reading sounded = TextReading::read(utf8("05DB 05BC 05D5 05B9 05EA 05B0 05D1 05B4 05D9 05DD"), "S");
  // `written` keeps the token as the text has it, and `read` holds what the rules made of it. The
  // recording has to follow `read`, or the sounded sheva would be shown but not heard.
  EXPECT_EQ(sounded.words[0].tokens[1].written, "Saf-Shva");
  EXPECT_EQ(sounded.words[0].tokens[1].read, "Saf-Shvana");
  EXPECT_EQ(sounded.words[0].tokens[1].file, "sounds/ABSounds2/S/09-tav-tet-eh.mp3");
}

TEST(TextReading, TavWithDageshAfterAVowelTellsTheDialectsApart) {
  // va-te-hi: the sheva under the doubled tav is sounded where the dialect
  // reads the tav with its dagesh as Taf (A), and silent where it is Saf.
  const std::string text = utf8("05D5 05B7 05EA 05BC 05B0 05D4 05B4 05D9");
  // Token 0 is the vav with its patah (05D5 05B7), so index 1 is the tav with dagesh and sheva
  // (05EA 05BC 05B0), the only token whose cause is compared here.
  EXPECT_EQ(TextReading::read(text, "A").words[0].tokens[1].cause, HavaraSounds::Cause::ShevaUnderDagesh);
  EXPECT_EQ(TextReading::read(text, "S").words[0].tokens[1].cause, HavaraSounds::Cause::None);
}

TEST(TextReading, PreparingTextFromOutside) {
  const struct {
    const char* name;
    std::string raw;
    TextReading::Cleaning cleaning;
    std::string text;
    // `moved` counts letters whose marks were reordered, not the marks: swapping the two marks of
    // one shin gives 1. A maqaf turned into a space counts under `maqafs` and not under `dropped`,
    // so the row with one maqaf and one sof pasuq expects 1 of each. Spaces and line ends that are
    // merged or trimmed count nowhere.
    int moved, dropped, maqafs;
  } cases[] = {
      {"canonical order (vowel before dot) is put into the app's order", utf8("05E9 05B8 05C1 05DC 05D5 05B9 05DD"),
       TextReading::Cleaning::ForReading, utf8("05E9 05C1 05B8 05DC 05D5 05B9 05DD"), 1, 0, 0},
      {"cantillation and meteg go, the vowels stay", utf8("05D1 05BC 05B0 0596 05E8 05B5 05BD 05D0"),
       TextReading::Cleaning::ForReading, utf8("05D1 05BC 05B0 05E8 05B5 05D0"), 0, 2, 0},
      {"a maqaf is a space; sof pasuq goes", utf8("05DB 05BC 05B8 05DC 05BE 05D4 05B8 05D0 05B8 05E8 05B6 05E5 05C3"),
       TextReading::Cleaning::ForReading, utf8("05DB 05BC 05B8 05DC 0020 05D4 05B8 05D0 05B8 05E8 05B6 05E5"), 0, 1, 1},
      {"line ends and every kind of space", " a\t\u00A0b\r\nc\r\r\n\nd\u2029e  ", TextReading::Cleaning::ForReading,
       "a b\nc\nd\ne", 0, 0, 0},
      {"invisible and control characters go", "a\u200Fb\u200Bc\x01" "d\uFEFF", TextReading::Cleaning::ForReading,
       "abcd", 0, 4, 0},
      {"only the order, for the command-line reader", std::string(" ") + utf8("05D1 05B8 05BC 05BE") + "\t",
       TextReading::Cleaning::OrderOnly, std::string(" ") + utf8("05D1 05BC 05B8 05BE") + "\t", 1, 0, 0},
  };
  // ForReading trims the ends and merges runs: a tab and a no-break space become one space, and
  // several line ends become one. OrderOnly reorders marks and leaves the rest, so its row keeps
  // the leading space, the maqaf and the tab.
  for (const auto& c : cases) {
    const TextReading::Prepared p = TextReading::prepare(c.raw, c.cleaning);
    EXPECT_EQ(p.text, c.text) << c.name;
    EXPECT_EQ(p.lettersMoved, c.moved) << c.name;
    EXPECT_EQ(p.signsDropped, c.dropped) << c.name;
    EXPECT_EQ(p.maqafs, c.maqafs) << c.name;
    EXPECT_FALSE(p.illFormed) << c.name;
  }
  // The byte FF cannot occur in UTF-8. The literal is split because b is a hexadecimal digit and
  // would otherwise be taken into the \xFF escape.
  const TextReading::Prepared bad = TextReading::prepare("a\xFF" "b", TextReading::Cleaning::ForReading);
  EXPECT_TRUE(bad.illFormed);
  // Only the bad byte is replaced, by U+FFFD; its neighbours stay.
  EXPECT_EQ(bad.text, "a\uFFFD" "b");
}

// The name of a letter decides, not the vowel after the dash: a-Kamaz is refused though Kamaz is a
// known vowel. Shuruk counts with or without its dash, while a lone dash does not. Raw Hebrew
// marks are refused too, because tokens are Latin names.
TEST(TextReading, HebrewTokensAreTheOnesTheRulesName) {
  const struct {
    const char* token;
    bool hebrew;
  } cases[] = {{"Bet-Kamaz", true}, {"Mem_Sofit", true}, {"-Shuruk", true}, {"Shuruk", true}, {"Sin", true},
               {"Saf", true},       {" ", false},       {"", false},       {"a", false},     {"a-Kamaz", false},
               {"-", false},        {"!", false},       {"\u05B8-Patach", false}, {"\u0591", false}};
  for (const auto& c : cases) EXPECT_EQ(TextReading::isHebrewToken(c.token), c.hebrew) << c.token;
}

}  // namespace
