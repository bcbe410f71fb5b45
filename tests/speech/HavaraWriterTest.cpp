// Tokens back to pointed text, as the board reading hands the learner's
// blocks over: names in any case, vowel blocks on their own, and read back
// into the engine's own names.
#include <gtest/gtest.h>

#include <ostream>

#include "speech/CodePoints.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraWriter.h"

using lumeno::HavaraReader;
using lumeno::HavaraTokens;
using lumeno::HavaraWriter;
using lumeno::testing::cps;
using lumeno::testing::utf8;

namespace {

// Each name is passed alone as a one-token list. Bet, Kaf, Pei and Taf carry the dagesh 05BC,
// while Vet, Chaf, Fei and Saf are the same letters without it. Shin and Sin differ only in the
// dot, 05C1 against 05C2.
TEST(Havara2text, EveryLetterNameGivesItsText) {
  const struct {
    const char* name;
    const char* text;
  } letters[] = {
      {"Alef", "05D0"},      {"Bet", "05D1 05BC"},  {"Vet", "05D1"},        {"Gimel", "05D2"},
      {"Daled", "05D3"},     {"Hei", "05D4"},       {"Vav", "05D5"},        {"Zain", "05D6"},
      {"Chet", "05D7"},      {"Tet", "05D8"},       {"Yud", "05D9"},        {"Kaf", "05DB 05BC"},
      {"Chaf", "05DB"},      {"Chaf_sofit", "05DA"}, {"Lamed", "05DC"},     {"Mem", "05DE"},
      {"Mem_sofit", "05DD"}, {"Nun", "05E0"},       {"Nun_sofit", "05DF"},  {"Samech", "05E1"},
      {"Ain", "05E2"},       {"Pei", "05E4 05BC"},  {"Fei", "05E4"},        {"Fei_sofit", "05E3"},
      {"Tzadi", "05E6"},     {"Tzadi_sofit", "05E5"}, {"Kuf", "05E7"},      {"Reish", "05E8"},
      {"Shin", "05E9 05C1"}, {"Sin", "05E9 05C2"},  {"Taf", "05EA 05BC"},   {"Saf", "05EA"},
  };
  for (const auto& l : letters) EXPECT_EQ(HavaraWriter::Havara2text16({l.name}), cps(l.text)) << l.name;
}

// Mem writes the single code point 05DE, so whatever follows it comes from the vowel. Some vowels
// bring a letter along, and its place differs: Chirik_male is the mark, then yud (05B4 05D9), but
// Cholam_male is vav, then the mark (05D5 05B9).
TEST(Havara2text, EveryVowelNameAddsItsMarks) {
  const struct {
    const char* name;
    const char* marks;
  } vowels[] = {
      {"Chataf_kamaz", "05B3"}, {"Chataf_patach", "05B2"}, {"Chataf_segol", "05B1"}, {"Chirik_Chaser", "05B4"},
      {"Chirik_male", "05B4 05D9"}, {"Cholam_chaser", "05B9"}, {"Cholam_male", "05D5 05B9"},
      {"shuruk", "05D5 05BC"}, {"Kubutz", "05BB"}, {"Shva", "05B0"}, {"Segol", "05B6"},
      {"Zere", "05B5"}, {"Kamaz", "05B8"}, {"Patach", "05B7"},
  };
  for (const auto& v : vowels)
    EXPECT_EQ(HavaraWriter::Havara2text16({std::string("Mem-") + v.name}), cps(std::string("05DE ") + v.marks))
        << v.name;
}

// One row gives the tokens and the expected text as hex code points. The same text serves both the
// UTF-16 and the UTF-8 check, so the two writers cannot drift apart.
struct WriteCase {
  const char* name;
  HavaraTokens tokens;
  const char* text;
};

// Failures name the case.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// A token is cut at its dashes into a letter part and a vowel part. "Bet-Kamaz-Patach" gives 05D1
// 05BC for Bet and 05B8 for Kamaz, and no 05B7. An unknown or empty letter part adds nothing but
// does not suppress the vowel, so "-Shuruk" still gives 05D5 05BC.
const WriteCase WriteCases[] = {
    {"case is ignored", {"CHAF_SOFIT", "Chaf_sofit", "chaf_Sofit"}, "05DA 05DA 05DA"},
    {"a letter with a vowel and a tav with dagesh", {"Bet-Kamaz", "Taf"}, "05D1 05BC 05B8 05EA 05BC"},
    {"an unknown letter part gives only the vowel", {"Xyz-Kamaz"}, "05B8"},
    {"separators, empty tokens and punctuation give nothing", {" ", "", "!", "\n"}, ""},
    {"a vowel block on its own", {"shuruk", "Kamaz", "Chirik_male"}, "05D5 05BC 05B8 05D9"},
    {"a token that starts with a dash", {"-Shuruk"}, "05D5 05BC"},
    {"parts after the second are ignored", {"Bet-Kamaz-Patach"}, "05D1 05BC 05B8"},
    {"shin with holam male", {"Shin-Cholam_male"}, "05E9 05C1 05D5 05B9"},
    {"the engine's own names", {"Chaf_Sofit-Kamaz", "Chirik_Chaser"}, "05DA 05B8 05B4"},
    {"no tokens", {}, ""},
};

class Havara2textCases : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Havara2textCases, WritesThePointedText) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(HavaraWriter::Havara2text16(c.tokens), cps(c.text)) << c.name;
  EXPECT_EQ(HavaraWriter::Havara2text(c.tokens), utf8(c.text)) << c.name << " (as UTF-8)";
}

INSTANTIATE_TEST_SUITE_P(Cases, Havara2textCases, ::testing::ValuesIn(WriteCases));

// The board's blocks, written out and read again, come back in the engine's
// own names.
TEST(Havara2text, ReadsBackInTheEnginesNames) {
  // The round trip is not an identity. Vowel names return in the reader's case, and Taf, written
  // as 05EA 05BC, returns as Saf because the reader is called without its optional flags.
  const struct {
    HavaraTokens board;
    HavaraTokens read;
  } rows[] = {
      {{"Bet-Kamaz", "Tet"}, {"Bet-Kamaz", "Tet"}},
      {{"Bet-Chirik_male"}, {"Bet-Chirik_Male"}},
      {{"Lamed-Cholam_male"}, {"Lamed-Cholam_Male"}},
      {{"Shin-Cholam_male"}, {"Shin-Cholam_Male"}},
      {{"shuruk", "Lamed"}, {"Shuruk", "Lamed"}},
      {{"Taf"}, {"Saf"}},
      {{"Alef-Segol", "Taf"}, {"Alef-Segol", "Saf"}},
      {{"Chaf_sofit-Kamaz"}, {"Chaf_Sofit-Kamaz"}},
  };
  // The first board token labels a failure, so a row needs at least one token: front() on an empty
  // vector is undefined.
  for (const auto& r : rows)
    EXPECT_EQ(HavaraReader::txt2havara(HavaraWriter::Havara2text(r.board)), r.read) << r.board.front();
}

}  // namespace
