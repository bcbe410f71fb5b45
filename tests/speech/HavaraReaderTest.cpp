// Pointed text to tokens: the reading rules case by case, with the text given
// as code points so that the order of the marks is explicit.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "speech/CodePoints.h"
#include "speech/HavaraReader.h"

using lumeno::HavaraReader;
using lumeno::HavaraTokens;
using lumeno::testing::cps;
using lumeno::testing::utf8;

namespace {

struct ReadCase {
  const char* name;
  // The blanks only separate the codes; a space in the text itself is written 0020.
  const char* text;  // code points
  // Empty text expects an empty list, which is not the same as a list holding one empty token.
  HavaraTokens tokens;
};

// Failures name the case.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// A token is a letter's name, followed by a hyphen and a vowel's name if it has one: 05D1 05BC
// 05B0 (bet, dagesh, sheva) gives "Bet-Shva", and without the dagesh the letter is "Vet". A
// separator gives its own token and then an empty one, and the next letter starts a further token.
// Vav with dagesh joins the token before it: after a lamed it makes "Lamed-Shuruk", after a space
// it turns the empty token into "-Shuruk", and at the start of the text, with no token to join, it
// stands as "Shuruk".
const ReadCase ReadCases[] = {
    {"empty text", "", {}},
    {"worked example of two words",
     "05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA 0020 05D1 05BC 05B8 05E8 05B8 05D0",
     {"Bet-Shva", "Reish-Zere", "Alef", "Shin-Chirik_Male", "Saf", " ", "", "Bet-Kamaz", "Reish-Kamaz", "Alef"}},
    {"one word has no separator", "05E9 05C1 05B8 05DC 05D5 05B9 05DD", {"Shin-Kamaz", "Lamed-Cholam_Male", "Mem_Sofit"}},
    {"two spaces give space, empty, space, empty", "05D0 0020 0020 05D1", {"Alef", " ", "", " ", "", "Vet"}},
    {"a line feed separates like a space", "05D0 000A 05D1", {"Alef", "\n", "", "Vet"}},
    {"vav and dagesh after a space take the empty token", "05D0 0020 05D5 05BC 05DC", {"Alef", " ", "-Shuruk", "Lamed"}},
    {"vav and dagesh at the start are Shuruk", "05D5 05BC 05DC", {"Shuruk", "Lamed"}},
    {"hiriq and yod at the end are hiriq male", "05D1 05BC 05B4 05D9", {"Bet-Chirik_Male"}},
    {"hiriq, yod and a point: the yod is a consonant", "05D1 05B4 05D9 05B8 05DD", {"Vet-Chirik_Chaser", "Yud-Kamaz", "Mem_Sofit"}},
    {"hiriq, yod, dagesh, vav with holam", "05E6 05B4 05D9 05BC 05D5 05B9 05DF", {"Tzadi-Chirik_Chaser", "Yud-Cholam_Male", "Nun_Sofit"}},
    {"hiriq, yod and dagesh before a letter are hiriq male", "05D7 05B4 05D9 05BC 05D4", {"Chet-Chirik_Male", "Hei"}},
    {"hiriq, yod, vav with dagesh: hiriq chaser", "05D1 05B4 05D9 05D5 05BC", {"Vet-Chirik_Chaser", "Yud-Shuruk"}},
    {"hiriq, yod and holam: male, the holam stands alone", "05D1 05B4 05D9 05B9", {"Vet-Chirik_Male", "\u05B9"}},
    {"a hiriq after another point is a Yud", "05D1 05B8 05B4 05DD", {"Vet-Kamaz", "Yud", "Mem_Sofit"}},
    {"a hiriq at the start is a Yud", "05B4 05D9", {"Yud", "Yud"}},
    {"a point before the dagesh: no dagesh, the dagesh alone", "05D1 05B8 05BC 05E8", {"Vet-Kamaz", "\u05BC", "Reish"}},
    {"a shin whose point stands before its dot loses the point", "05E9 05B8 05C1 05DC", {"Shin", "\u05C1", "Lamed"}},
    {"a shin without a dot loses the point after it", "05E9 05B8 05DC", {"Shin", "Lamed"}},
    {"shin, dagesh, sin dot", "05E9 05BC 05C2 05B8", {"Sin-Kamaz"}},
    {"shin, dagesh, shin dot", "05E9 05BC 05C1 05B8", {"Shin-Kamaz"}},
    {"shin and dagesh take the next unit as the dot", "05E9 05BC 05B8 05DC", {"Shin", "Lamed"}},
    {"shin with sin dot", "05E9 05C2 05B0 05DE", {"Sin-Shva", "Mem"}},
    {"holam after the shin dot", "05E9 05C1 05B9 05DE", {"Shin-Cholam_Chaser", "Mem"}},
    {"holam after the sin dot", "05E9 05C2 05B9", {"Sin-Cholam_Chaser"}},
    {"a shin at the very end", "05E9", {"Shin"}},
    {"tav reads Saf with or without a dagesh", "05EA 05BC 05B8 05EA", {"Saf-Kamaz", "Saf"}},
    {"letters with a dagesh", "05E4 05BC 05DB 05BC 05DA 05BC 05D2 05BC 05E3 05BC", {"Pei", "Kaf", "Kaf", "Gimel", "Fei_Sofit"}},
    {"holam male, shuruk and holam on the letter", "05DC 05D5 05B9 05DC 05D5 05BC 05DC 05B9",
     {"Lamed-Cholam_Male", "Lamed-Shuruk", "Lamed-Cholam_Chaser"}},
    {"two vav and a holam: the first takes both", "05D5 05D5 05B9 05DD", {"Vav-Cholam_Chaser", "Mem_Sofit"}},
    {"a lone dagesh after a space", "05D0 0020 05BC", {"Alef", " ", "", "\u05BC"}},
    {"Latin letters, digits and punctuation pass through", "0061 0031 0021 00E9", {"a", "1", "!", "\u00E9"}},
    {"presentation forms, quotes and cantillation pass through", "FB2A 201D 0591 05BD", {"\uFB2A", "\u201D", "\u0591", "\u05BD"}},
    {"a passed-through mark takes the vowel after it", "05D1 0591 05B8", {"Vet", "\u0591-Kamaz"}},
    {"a character above U+FFFF is one token", "1F600 05D0", {"\U0001F600", "Alef"}},
    // The holam for vav is the holam of a consonant vav (mits-vot, a-von),
    // never a holam male; the qamats qatan is a vowel of its own.
    {"holam for vav on a vav after a sheva", "05DE 05B4 05E6 05B0 05D5 05BA 05EA",
     {"Mem-Chirik_Chaser", "Tzadi-Shva", "Vav-Cholam_Chaser", "Saf"}},
    {"holam for vav after a vowel is no holam male", "05E2 05B8 05D5 05BA 05DF", {"Ain-Kamaz", "Vav-Cholam_Chaser", "Nun_Sofit"}},
    {"holam for vav on any letter is a holam", "05DE 05BA", {"Mem-Cholam_Chaser"}},
    {"qamats qatan", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", {"Chet-Kamaz_Katan", "Chaf-Shva", "Mem-Kamaz", "Hei"}},
    {"qamats qatan after a dagesh", "05DB 05BC 05C7 05DC", {"Kaf-Kamaz_Katan", "Lamed"}},
    // Words of the psalms.
    {"psalm word with hiriq male and final mem", "05D4 05B7 05D6 05BC 05B9 05E8 05B0 05E2 05B4 05D9 05DD",
     {"Hei-Patach", "Zain-Cholam_Chaser", "Reish-Shva", "Ain-Chirik_Male", "Mem_Sofit"}},
    {"psalm word beginning with shuruk", "05D5 05BC 05DC 05B0 05E9 05C1 05D5 05B9 05E0 05B5 05E0 05D5 05BC",
     {"Shuruk", "Lamed-Shva", "Shin-Cholam_Male", "Nun-Zere", "Nun-Shuruk"}},
};

// The fixture carries nothing but the case. Its tests run under the name Cases/Txt2havara, so the
// plain tests below can share the name Txt2havara, but a filter of "Txt2havara.*" picks only those
// and not the table.
class Txt2havara : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Txt2havara, ReadsTheTextIntoTokens) {
  const ReadCase& c = GetParam();
  // Both overloads must give the same tokens. In UTF-8 each Hebrew letter takes two bytes (05D1 is
  // D7 91), so a reader that stepped through bytes instead of characters would fail the second
  // check.
  EXPECT_EQ(HavaraReader::txt2havara(cps(c.text)), c.tokens) << c.name;
  EXPECT_EQ(HavaraReader::txt2havara(utf8(c.text)), c.tokens) << c.name << " (as UTF-8)";
}

// Each row becomes a test of its own, numbered from 0 in the order of the table, so a row inserted
// in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, Txt2havara, ::testing::ValuesIn(ReadCases));

TEST(Txt2havara, EachVowelPointHasItsName) {
  // Each point is read after a mem, a letter without the special rules that the table above shows
  // for shin, vav and yod. With 05B8 the text is "05DE 05B8" and the token "Mem-Kamaz". The blank
  // after 05DE matters: without it cps would read both codes as one number.
  const struct {
    const char* point;
    const char* vowel;
  } vowels[] = {{"05B8", "Kamaz"},        {"05B7", "Patach"},        {"05B6", "Segol"},
                {"05B5", "Zere"},         {"05B4", "Chirik_Chaser"}, {"05B9", "Cholam_Chaser"},
                {"05BB", "Kubutz"},       {"05B0", "Shva"},          {"05B2", "Chataf_Patach"},
                {"05B3", "Chataf_Kamaz"}, {"05B1", "Chataf_Segol"}};
  for (const auto& v : vowels)
    EXPECT_EQ(HavaraReader::txt2havara(cps(std::string("05DE ") + v.point)),
              (HavaraTokens{std::string("Mem-") + v.vowel}))
        << v.point;
}

TEST(Txt2havara, EachLetterHasItsName) {
  // The position is the letter's code minus 05D0, so the order must follow Unicode, where a final
  // form comes before its ordinary letter: 05DA is entry 10, "Chaf_Sofit", and 05DB is entry 11,
  // "Chaf". No letter here has a dagesh, hence Vet, Chaf, Fei and Saf.
  const char* names[] = {"Alef", "Vet", "Gimel", "Daled", "Hei", "Vav", "Zain", "Chet", "Tet",
                         "Yud", "Chaf_Sofit", "Chaf", "Lamed", "Mem_Sofit", "Mem", "Nun_Sofit", "Nun",
                         "Samech", "Ain", "Fei_Sofit", "Fei", "Tzadi_Sofit", "Tzadi", "Kuf", "Reish", "Shin", "Saf"};
  // 05D0 to 05EA are 27 letters, exactly the entries of names; a wider loop would read past the
  // array.
  for (char16_t letter = 0x05D0; letter <= 0x05EA; ++letter)
    EXPECT_EQ(HavaraReader::txt2havara(std::u16string(1, letter)), (HavaraTokens{names[letter - 0x05D0]}))
        << static_cast<int>(letter);
}

TEST(Txt2havara, TafWithDageshNamesOnlyATavWithADagesh) {
  // The second argument switches Shvana and the third Taf. Only the first tav has a dagesh, so the
  // last one stays "Saf".
  EXPECT_EQ(HavaraReader::txt2havara(cps("05EA 05BC 05B8 05EA"), false, true), (HavaraTokens{"Taf-Kamaz", "Saf"}));
}

TEST(Txt2havara, ShvanaOnDageshChangesOnlyAShevaOnALetterWithADagesh) {
  // Both letters carry a sheva, but only the bet has a dagesh before it, so the second token keeps
  // "Shva".
  EXPECT_EQ(HavaraReader::txt2havara(cps("05D1 05BC 05B0 05D1 05B0"), true), (HavaraTokens{"Bet-Shvana", "Vet-Shva"}));
  // The shin rules take the shin's dagesh themselves: no Shvana there.
  EXPECT_EQ(HavaraReader::txt2havara(cps("05E9 05BC 05C1 05B0"), true), (HavaraTokens{"Shin-Shva"}));
  // With both switches on, one tav shows both effects: the dagesh changes the letter's name and
  // the vowel's name.
  EXPECT_EQ(HavaraReader::txt2havara(cps("05EA 05BC 05B0"), true, true), (HavaraTokens{"Taf-Shvana"}));
  // Both switches are off when left out, so the same bet reads with a plain "Shva".
  EXPECT_EQ(HavaraReader::txt2havara(cps("05D1 05BC 05B0")), (HavaraTokens{"Bet-Shva"}));
}

// The text is that of exception 1 in CorrectCases. Correcting turns its ending 05DD 05B4 into 05D9
// 05B4 05DD, which is where the "Yud-Chirik_Chaser" before "Mem_Sofit" comes from.
TEST(Txt2havara, CorrectsExceptionWordsBeforeReading) {
  // The name written with its hiriq after the final mem reads as if written
  // with a yod before the mem.
  EXPECT_EQ(HavaraReader::txt2havara(cps("05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B8 05DD 05B4")),
            (HavaraTokens{"Yud-Shva", "Reish-Shuruk", "Shin-Kamaz", "Lamed-Kamaz", "Yud-Chirik_Chaser", "Mem_Sofit"}));
}

// Ill-formed UTF-8 never reads past its bytes: each ill-formed part becomes one
// U+FFFD, which passes through as a token of its own.
TEST(Txt2havara, IllFormedUtf8ReadsAsReplacementCharacters) {
  const std::string fffd = "\uFFFD";
  // The byte FF cannot occur in UTF-8 at all, so it is replaced on its own.
  EXPECT_EQ(HavaraReader::txt2havara(std::string("\xFF")), (HavaraTokens{fffd}));
  EXPECT_EQ(HavaraReader::txt2havara(std::string("\xD7")), (HavaraTokens{fffd}));  // a letter cut short
  // D7 91 is a bet and D6 BC a dagesh. The replacement character between them keeps them apart:
  // the letter stays "Vet" instead of "Bet", and the dagesh becomes a token of its own.
  EXPECT_EQ(HavaraReader::txt2havara(std::string("\xD7\x91\xFF\xD6\xBC")), (HavaraTokens{"Vet", fffd, "\u05BC"}));
  // D6 opens a two-byte character whose second byte is absent; the bet before it must still be
  // read.
  EXPECT_EQ(HavaraReader::txt2havara(std::string("\xD7\x91\xD6")), (HavaraTokens{"Vet", fffd}));
  EXPECT_EQ(HavaraReader::txt2havara(std::u16string(1, u'\xD800')), (HavaraTokens{fffd}));  // lone surrogate
}

struct CorrectCase {
  const char* name;
  const char* text;
  // In the rows whose names end in "stays" this equals the text: they mark where the silent-yod
  // rule must not apply.
  const char* corrected;
};

// Failures name the case.
void PrintTo(const CorrectCase& c, std::ostream* os) { *os << c.name; }

// The exception words and their corrections as the table lists them.
const CorrectCase CorrectCases[] = {
    {"exception 0", "05D9 05B4 05E9 05BC 05C2 05B8 05E9 05DB 05B8 05E8", "05D9 05B4 05E9 05BC 05C2 05B8 05DB 05B8 05E8"},
    {"exception 1", "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B8 05DD 05B4",
     "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B8 05D9 05B4 05DD"},
    {"exception 2", "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B8 05B4 05DD",
     "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B8 05D9 05B4 05DD"},
    {"exception 3", "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B7 05B4 05DD",
     "05D9 05B0 05E8 05D5 05BC 05E9 05C1 05B8 05DC 05B7 05D9 05B4 05DD"},
    // The correction itself holds segol, yod, final kaf: the silent-yod rule
    // then deletes that yod too.
    {"exception 4", "05DC 05B0 05D9 05B9 05D3 05B0 05E2 05B6 05D9 05DA 05B8", "05DC 05B0 05D9 05B9 05D3 05E2 05B6 05DA 05B8"},
    {"exception 5", "05DB 05BC 05B0 05D3 05B4 05DE 05B0 05D7 05B7 05D9 05B7 05D9 05D1 05B0 05EA 05BC 05B8",
     "05DB 05BC 05B0 05D3 05B4 05DE 05B0 05D7 05B7 05D9 05B7 05D1 05B0 05EA 05BC 05B8"},
    {"exception 6", "05DE 05B4 05D3 05B0 05D0 05D5 05B9 05E8 05B7 05D9 05B0 05D9 05EA 05B8 05D0",
     "05DE 05B4 05D3 05B0 05D0 05D5 05B9 05E8 05B7 05D9 05B0 05EA 05B8 05D0"},
    {"exception 7", "05DB 05BC 05B0 05D3 05B4 05DE 05B0 05D7 05B7 05D9 05B7 05D9 05D1 05B0 05EA 05BC 05B4 05D9",
     "05DB 05BC 05B0 05D3 05B4 05DE 05B0 05D7 05B7 05D9 05B7 05D1 05B0 05EA 05BC 05B4 05D9"},
    {"an exception inside a longer word", "05D5 05D9 05B4 05E9 05BC 05C2 05B8 05E9 05DB 05B8 05E8 05D9",
     "05D5 05D9 05B4 05E9 05BC 05C2 05B8 05DB 05B8 05E8 05D9"},
    {"every occurrence", "05D9 05B4 05E9 05BC 05C2 05B8 05E9 05DB 05B8 05E8 0020 05D9 05B4 05E9 05BC 05C2 05B8 05E9 05DB 05B8 05E8",
     "05D9 05B4 05E9 05BC 05C2 05B8 05DB 05B8 05E8 0020 05D9 05B4 05E9 05BC 05C2 05B8 05DB 05B8 05E8"},
    {"segol, yod, letter: the yod goes", "05D0 05B6 05D9 05DA", "05D0 05B6 05DA"},
    {"segol, yod, yod, letter: only the first yod goes", "05D0 05B6 05D9 05D9 05DA", "05D0 05B6 05D9 05DA"},
    {"a yod at the very start stays", "05D9 05D0", "05D9 05D0"},
    {"a yod at the end stays", "05D0 05B6 05D9", "05D0 05B6 05D9"},
    {"a yod followed by a point stays", "05D0 05B6 05D9 05B8", "05D0 05B6 05D9 05B8"},
    {"a yod followed by a space stays", "05D0 05B6 05D9 0020 05D0", "05D0 05B6 05D9 0020 05D0"},
    {"a yod after another point stays", "05D0 05B8 05D9 05DA", "05D0 05B8 05D9 05DA"},
};

// Besides the listed words, the cases cover the silent yod, which goes when a segol stands before
// it and a letter after it: 05B6 05D9 05DA becomes 05B6 05DA. The text is not gone over again, so
// of two yods after a segol only the first goes, although the second then stands between a segol
// and a letter itself.
class CorrectExecptions : public ::testing::TestWithParam<CorrectCase> {};

TEST_P(CorrectExecptions, CorrectsTheText) {
  const CorrectCase& c = GetParam();
  EXPECT_EQ(HavaraReader::correctExceptions(cps(c.text)), cps(c.corrected)) << c.name;
  // The UTF-8 overload must hand back UTF-8, so the expected text is converted the same way as the
  // input.
  EXPECT_EQ(HavaraReader::correctExceptions(utf8(c.text)), utf8(c.corrected)) << c.name << " (as UTF-8)";
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectExecptions, ::testing::ValuesIn(CorrectCases));

TEST(SearchAndReplace, ReplacesLeftToRightWithoutOverlapping) {
  // The match at the start uses up two letters and leaves a single "a", which no longer matches.
  // Matching from the right would give "ab".
  EXPECT_EQ(HavaraReader::searchAndReplace(u"aaa", u"aa", u"b"), u"ba");
  EXPECT_EQ(HavaraReader::searchAndReplace(u"abab", u"ab", u""), u"");
  // Each "a" is replaced once, so two become four; searching the replacement again would never
  // end.
  EXPECT_EQ(HavaraReader::searchAndReplace(u"aa", u"a", u"aa"), u"aaaa");  // no rescanning of replacements
  EXPECT_EQ(HavaraReader::searchAndReplace(u"", u"a", u"b"), u"");
  EXPECT_EQ(HavaraReader::searchAndReplace(u"xyz", u"", u"b"), u"xyz");  // an empty search changes nothing
}

TEST(CharacterClasses, HebrewLettersAndVowelPointsByCodePoint) {
  // 1488 to 1514 are 05D0 to 05EA, alef to tav, final forms included. The numbers on either side
  // check that both ends of the range are exact.
  EXPECT_FALSE(HavaraReader::isHebrew(1487));
  EXPECT_TRUE(HavaraReader::isHebrew(1488));
  EXPECT_TRUE(HavaraReader::isHebrew(1514));
  EXPECT_FALSE(HavaraReader::isHebrew(1515));
  EXPECT_FALSE(HavaraReader::isNikud(1455));
  // 1456 to 1464 are 05B0 to 05B8, sheva to qamats. Qubuts at 1467 lies apart from them and has to
  // be accepted separately.
  for (int point = 1456; point <= 1464; ++point) EXPECT_TRUE(HavaraReader::isNikud(point)) << point;
  // Holam is no nikud here although txt2havara names it as a vowel, so isNikud cannot serve as the
  // full list of vowel points.
  EXPECT_FALSE(HavaraReader::isNikud(1465));  // holam
  EXPECT_FALSE(HavaraReader::isNikud(1466));
  EXPECT_TRUE(HavaraReader::isNikud(1467));   // qubuts
  EXPECT_FALSE(HavaraReader::isNikud(1468));  // dagesh
}

}  // namespace
