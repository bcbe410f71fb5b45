// Why a word is read as it is: the notes of each reading rule, in the order
// of the word's letters, and none where the word reads as it is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/CodePoints.h"
#include "speech/ReadingNotes.h"
#include "speech/TextReading.h"

using lumeno::ReadingNotes;
using lumeno::TextReading;
using lumeno::testing::utf8;

namespace {

std::vector<std::string> sentences(const char* hex, const char* dialect = "S") {
  const std::string text = utf8(hex);
  const TextReading::Reading r = TextReading::read(text, dialect);
  std::vector<std::string> out;
  for (const auto& word : r.words)
    for (const auto& note : ReadingNotes::forWord(word, text)) out.push_back(ReadingNotes::sentence(note));
  return out;
}

TEST(ReadingNotes, EachRuleSaysWhyInPlainWords) {
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> notes;
  } cases[] = {
      {"shalom reads as written", "05E9 05C1 05B8 05DC 05D5 05B9 05DD", {}},
      {"the divine name", "05D9 05B0 05D4 05D5 05B8 05D4",
       {"This word is the divine name: it is read Adonai (a-do-nai), as it is said, not letter by letter"}},
      {"kol", "05DB 05BC 05B8 05DC", {"This word is kol: its qamats is read o, not a"}},
      {"a sheva that opens the word", "05DC 05B0 05D3 05B8 05D5 05B4 05D3",
       {"The sheva under lamed is sounded, a short e: it opens the word"}},
      {"a sheva after a long vowel", "05DB 05BC 05D5 05B9 05EA 05B0 05D1 05B4 05D9 05DD",
       {"The sheva under tav is sounded, a short e: the letter before it has a long vowel"}},
      {"two shevas in a row", "05D9 05B4 05E9 05C1 05B0 05DE 05B0 05E8 05D5 05BC",
       {"The sheva under mem is sounded, a short e: it is the second of two shevas in a row"}},
      {"qamats qatan", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", {"The qamats under chet is a qamats qatan, read o, not a"}},
      {"qamats before hataf qamats", "05E6 05B8 05D4 05B3 05E8 05B7 05D9 05B4 05DD",
       {"The qamats under tsadi is read o, not a: a hataf qamats follows it"}},
      {"furtive patah", "05E8 05D5 05BC 05D7 05B7", {"The patah under the last letter, chet, is said before it, not after"}},
      // hin-ne: the dagesh follows a vowel and doubles the nun.
      {"a dagesh that doubles", "05D4 05B4 05E0 05BC 05B5 05D4",
       {"The dagesh in nun doubles it: it closes the syllable before and opens its own"}},
      // The dagesh of a word's first letter, one after a silent sheva, a
      // shuruk and the mappiq of a final hei double nothing.
      {"a dagesh that only hardens", "05D1 05BC 05B8 05E8 05D5 05BC 05DA 05B0", {}},
      {"after a silent sheva", "05D9 05B4 05E9 05C1 05B0 05EA 05BC 05B8 05D4", {}},
      {"mappiq", "05DC 05B8 05D4 05BC", {}},
      // Two notes of one word, in the order of its letters: u-ve-chol.
      {"notes in letter order", "05D5 05BC 05D1 05B0 05DB 05B8 05DC",
       {"The sheva under vet is sounded, a short e: the letter before it has a long vowel",
        "This word is kol: its qamats is read o, not a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(sentences(c.text), c.notes) << c.name;
}

TEST(ReadingNotes, TheCommandLineNumbersTheWords) {
  const ReadingNotes::Note word{true, "is kol: its qamats is read o, not a"};
  const ReadingNotes::Note letter{false, "the dagesh in nun doubles it"};
  EXPECT_EQ(ReadingNotes::numbered(3, word), "word 3 is kol: its qamats is read o, not a");
  EXPECT_EQ(ReadingNotes::numbered(1, letter), "word 1: the dagesh in nun doubles it");
}

TEST(ReadingNotes, LetterNamesForTheLearner) {
  const struct {
    const char* token;
    const char* name;
  } cases[] = {{"Bet-Kamaz", "bet"}, {"Vet", "vet"},   {"Chaf_Sofit-Kamaz", "final chaf"}, {"Saf-Shva", "tav"},
               {"Taf", "tav"},       {"Ain-Patach", "ayin"}, {"shin", "shin"}, {"-Shuruk", ""}, {"!", ""}};
  for (const auto& c : cases) EXPECT_EQ(ReadingNotes::letterName(c.token), c.name) << c.token;
}

}  // namespace
