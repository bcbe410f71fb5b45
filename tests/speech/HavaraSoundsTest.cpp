// Tokens to syllable recordings: the recording table, the vowel classes, the
// word rules and the file naming of each dialect.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "speech/CodePoints.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"

using lumeno::HavaraReader;
using lumeno::HavaraSounds;
using lumeno::HavaraTokens;
using lumeno::SoundQueue;
using lumeno::testing::utf8;

namespace {

using Names = std::vector<std::vector<std::string>>;

// The queue with each path given by its file name in the dialect's folder.
SoundQueue inFolder(const Names& names, const std::string& dialect) {
  // Each inner list is one word and each name in it one recording. For dialect "S", {{},
  // {"silence.mp3"}} becomes an empty word followed by a word holding
  // "sounds/ABSounds2/S/silence.mp3".
  SoundQueue queue;
  for (const auto& entry : names) {
    // The entry is added before its names are looped over, so a word without recordings still
    // takes its place in the queue. If it were added with its first name, expected lists such as
    // {{}, {"silence.mp3", ...}} would lose a word and no longer line up.
    queue.emplace_back();
    // Only the folder depends on the dialect here. The "a_" or "c_" that starts a file name in
    // those dialects is not added, so the expected names must carry it themselves.
    for (const auto& name : entry) queue.back().push_back("sounds/ABSounds2/" + dialect + "/" + name);
  }
  return queue;
}

// The table is laid out for arithmetic: 22 stems of six rows fill 0 to 131, and the specials fill
// 132 to 137, which makes 138. A row inserted among the stems would shift every index after it,
// and the indices expected of get_num below would no longer hold.
TEST(ABSounds, SixNamesForEachStemThenSixSpecials) {
  const struct {
    const char* stem;
    // The row of the stem without a vowel. It is six times one less than the number in the file
    // name, so "20-kuf-kaf" starts at 19 * 6 = 114.
    std::size_t index;
  } stems[] = {{"01-alef", 0},    {"02-bet", 6},      {"03-gimel", 12},  {"04-dalet", 18},   {"05-hei", 24},
               {"06-vav-vet", 30}, {"07-zain", 36},   {"08-chet", 42},   {"09-tav-tet", 48}, {"10-yod", 54},
               {"11-chaf", 60},   {"12-lamed", 66},   {"13-mem", 72},    {"14-nun", 78},     {"15-samech", 84},
               {"16-ain", 90},    {"17-pei", 96},     {"18-fei", 102},   {"19-Tzadi", 108},  {"20-kuf-kaf", 114},
               {"21-reish", 120}, {"22-shin", 126}};
  // The order is that of the vowel classes 0 to 5 checked in the next test, because a class is
  // used as the offset from the stem's row. "-eh" stands at 2, so bet with class 2 is row 6 + 2 =
  // 8, "02-bet-eh.mp3".
  const char* suffixes[] = {"", "-ah", "-eh", "-ih", "-oh", "-uh"};
  const auto& table = HavaraSounds::ABSounds();
  // ASSERT rather than EXPECT: a wrong size ends the test here, before the reads up to table[137]
  // could run past the end of a shorter table.
  ASSERT_EQ(table.size(), 138u);
  for (const auto& s : stems)
    for (std::size_t v = 0; v < 6; ++v)
      EXPECT_EQ(table[s.index + v], std::string(s.stem) + suffixes[v] + ".mp3") << s.index + v;
  // From here on the rows lie outside the stem-plus-class scheme. get_num has to pick them for
  // particular tokens, as the WholeTokens test shows: 132 for "Chet-Patach_Gnuva", 133 for a space
  // and 134 for "!".
  EXPECT_EQ(table[132], "23-chet-ah-ex.mp3");
  EXPECT_EQ(table[133], "silence.mp3");
  EXPECT_EQ(table[134], "drums.mp3");
  // The same file name as row 0, so names in the table are not unique and a search by name could
  // not tell the two rows apart. "Alef-Shva" leads here, while "Alef" alone leads to row 0.
  EXPECT_EQ(table[135], "01-alef.mp3");
  EXPECT_EQ(table[136], "24-hei-ah-ex.mp3");
  EXPECT_EQ(table[137], "25-ain-ah-ex.mp3");
}

// The whole name decides, with its case: "Kamaz" is class 1, "Kamaz_Katan" and "Chataf_Kamaz" are
// 4, and "kamaz" is 0. Class 0 therefore covers a missing vowel, the silent shevas and names that
// are not known, none of which is reported as an error. "Shva" and "Shvana" differ by two letters
// but give 0 and 2, which is what makes a sheva silent or sounded.
TEST(GetVowelSound, ClassesOfEveryVowelName) {
  const struct {
    const char* vowel;
    // The offset added to a letter's first row, from 0 for the bare stem to 5 for "-uh".
    int sound;
  } classes[] = {{"", 0}, {"Shva", 0}, {"ShvaNach", 0}, {"Patach_Gnuva", 0}, {"kamaz", 0},
                 {"Chataf_Patach", 1}, {"Patach", 1}, {"Kamaz", 1},
                 {"Chataf_Segol", 2}, {"Zere", 2}, {"Segol", 2}, {"Shvana", 2},
                 {"Chirik_Male", 3}, {"Chirik_Chaser", 3},
                 {"Cholam_Chaser", 4}, {"Cholam_Male", 4}, {"Chataf_Kamaz", 4}, {"Kamaz_Katan", 4},
                 {"Kubutz", 5}, {"Shuruk", 5}};
  for (const auto& c : classes) EXPECT_EQ(HavaraSounds::get_vowelSound(c.vowel), c.sound) << c.vowel;
}

// Tokens without a "-" have no vowel, so the class is 0 and the result is the first row of the
// stem. Letters that sound alike share a stem: Vav and Vet give 30, Tet, Taf and Saf 48, Samech
// and Sin 84, Kuf and Kaf 114. A final form gives the same row as its ordinary letter.
TEST(GetNum, LetterNamesFindTheirStems) {
  const struct {
    const char* letter;
    int index;
  } letters[] = {{"Alef", 0},     {"Bet", 6},        {"Gimel", 12},  {"Daled", 18},      {"Hei", 24},
                 {"Vav", 30},     {"Vet", 30},       {"Zain", 36},   {"Chet", 42},       {"Tet", 48},
                 {"Taf", 48},     {"Saf", 48},       {"Yud", 54},    {"Chaf", 60},       {"Chaf_Sofit", 60},
                 {"Lamed", 66},   {"Mem", 72},       {"Mem_Sofit", 72}, {"Nun", 78},     {"Nun_Sofit", 78},
                 {"Samech", 84},  {"Sin", 84},       {"Ain", 90},    {"Pei", 96},        {"Fei", 102},
                 {"Fei_Sofit", 102}, {"Tzadi", 108}, {"Tzadi_Sofit", 108}, {"Kuf", 114}, {"Kaf", 114},
                 {"Reish", 120},  {"Shin", 126}};
  for (const auto& l : letters) EXPECT_EQ(HavaraSounds::get_num(l.letter), l.index) << l.letter;
}

// The usual result is the letter's row plus the vowel's class: "Sin-Cholam_Chaser" is 84 + 4 = 88.
// The special tokens must be caught apart from that sum, since "Chet-Patach_Gnuva" would otherwise
// come to 42 + 0 = 42, a plain chet, instead of 132.
TEST(GetNum, WholeTokens) {
  const struct {
    const char* token;
    // -1 means that the table has no recording for the token, so it must be checked before it is
    // used as an index. "-Shuruk" gives -1 here although buildQueue plays it as "01-alef-uh.mp3",
    // so the queue has to turn it into another token before the lookup.
    int index;
  } tokens[] = {{"Bet-Shvana", 8},  {"Chaf_Sofit-Kamaz", 61}, {"Tzadi_Sofit-Chirik_Male", 111},
                {"Sin-Cholam_Chaser", 88}, {"Nun-Shuruk", 83}, {"Chet-Patach_Gnuva", 132},
                {"Chet-Patach", 43}, {"Alef-Shva", 135}, {"Hei-Patach_Gnuva", 136},
                {"Ain-Patach_Gnuva", 137}, {"Hei-Patach", 25}, {"Kuf-Kamaz_Katan", 118}, {"Alef-Shvana", 2}, {" ", 133}, {"!", 134},
                {"\n", -1}, {"", -1}, {"CHAF_SOFIT", -1}, {"chaf", -1}, {"-Shuruk", -1},
                // The class is taken of everything after the first "-".
                {"Bet-Kamaz-Patach", 6}};
  for (const auto& t : tokens) EXPECT_EQ(HavaraSounds::get_num(t.token), t.index) << t.token;
}

// Pieces are parted by "-" and "_", and both marks are kept. Only the first character of a piece
// changes, which is enough to make lower-case tokens match the case-sensitive names that get_num
// knows.
TEST(TurnUpperCase, RaisesTheFirstCharacterOfEveryPiece) {
  EXPECT_EQ(HavaraSounds::TurnUpperCase("chaf_sofit-kamaz"), "Chaf_Sofit-Kamaz");
  // Capitals after the first are not lowered, so this token stays unlike "Chaf_Sofit" and get_num
  // returns -1 for it.
  EXPECT_EQ(HavaraSounds::TurnUpperCase("CHAF_SOFIT"), "CHAF_SOFIT");
  // The piece before the "-" is empty, and the one after it must still be raised.
  EXPECT_EQ(HavaraSounds::TurnUpperCase("-shuruk"), "-Shuruk");
  // Two separators in a row enclose an empty piece, which must neither be dropped nor keep the
  // next piece from being raised.
  EXPECT_EQ(HavaraSounds::TurnUpperCase("a__b"), "A__B");
  EXPECT_EQ(HavaraSounds::TurnUpperCase("cholam_male"), "Cholam_Male");
  EXPECT_EQ(HavaraSounds::TurnUpperCase(""), "");
  // A character outside ASCII takes several bytes in UTF-8, and they must come through unchanged,
  // or the text would no longer decode.
  EXPECT_EQ(HavaraSounds::TurnUpperCase("\u05BC"), "\u05BC");
}

// Outside S the path is built from the token itself, without the table: dialect letter and token
// in lower case, with "_sofit", "chataf_", "_male" and "_chaser" left out. "Bet-Chataf_Patach" in
// A thus becomes "a_bet-patach.mp3". "Chaf_Sofit-Shva" also loses its vowel, but "Alef-Shva" keeps
// it. Since nothing is looked up, "!" gets a path as well, and "CHAF_SOFIT" gets one in A but none
// in S.
TEST(FileFor, NamingOfTheOtherDialects) {
  const struct {
    const char* token;
    const char* dialect;
    // An empty path is the answer in S for a token without a row in the table.
    const char* path;
  } files[] = {
      {"Bet-Shvana", "A", "sounds/ABSounds2/A/a_bet-shvana.mp3"},
      {"Chet-Patach_Gnuva", "A", "sounds/ABSounds2/A/a_chet-patach_gnuva.mp3"},
      {"Alef-Shva", "A", "sounds/ABSounds2/A/a_alef-shva.mp3"},
      {" ", "A", "sounds/ABSounds2/A/a_silence.mp3"},
      {"Chaf_Sofit-Kamaz", "A", "sounds/ABSounds2/A/a_chaf-kamaz.mp3"},
      {"Chaf_Sofit-Shva", "A", "sounds/ABSounds2/A/a_chaf.mp3"},
      {"Bet-Chataf_Patach", "A", "sounds/ABSounds2/A/a_bet-patach.mp3"},
      {"Bet-Cholam_Male", "A", "sounds/ABSounds2/A/a_bet-cholam.mp3"},
      {"Bet-Chirik_Chaser", "A", "sounds/ABSounds2/A/a_bet-chirik.mp3"},
      {"Tzadi_Sofit", "A", "sounds/ABSounds2/A/a_tzadi.mp3"},
      {"!", "A", "sounds/ABSounds2/A/a_!.mp3"},
      {"CHAF_SOFIT", "A", "sounds/ABSounds2/A/a_chaf.mp3"},
      {"Mem-Zere", "C", "sounds/ABSounds2/C/c_mem-zere.mp3"},
      {"Hei-Patach_Gnuva", "A", "sounds/ABSounds2/A/a_hei-patach_gnuva.mp3"},
      {"Ain-Patach_Gnuva", "C", "sounds/ABSounds2/C/c_ain-patach_gnuva.mp3"},
      // The qamats qatan is o: the qamats of A (whose holam is oy), the holam of C.
      {"Chet-Kamaz_Katan", "A", "sounds/ABSounds2/A/a_chet-kamaz.mp3"},
      {"Chet-Kamaz_Katan", "C", "sounds/ABSounds2/C/c_chet-cholam.mp3"},
      {"Bet-Kamaz", "S", "sounds/ABSounds2/S/02-bet-ah.mp3"},
      {"CHAF_SOFIT", "S", ""},
  };
  for (const auto& f : files) EXPECT_EQ(HavaraSounds::fileFor(f.token, f.dialect), f.path) << f.token;
}

// One run of the sequencer: tokens in, recordings out, grouped by word.
struct QueueCase {
  const char* name;
  // A " " or "\n" token parts the words and belongs to the word it opens. The empty tokens that
  // follow it in many rows are dropped.
  HavaraTokens tokens;
  // Chooses reading rules as well as file names: a Yud after Zere is heard in S and left out in A,
  // and a Segol before another Segol turns into Zere in C only.
  const char* dialect;
  // One list per word, and silent tokens add nothing to it. {{}} is one empty word, which is what
  // even an empty token list yields, while {} would mean no words at all.
  Names files;
};

// Failures name the case.
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

// Many rows come in pairs that differ in one token, to pin down the condition of a rule.
// "Bet-Shva" gives "02-bet-eh.mp3" before "Reish-Kamaz" but "02-bet.mp3" before
// "Reish-Cholam_Chaser". When a rule changes, both rows of its pair need a look. The tests are
// numbered by position, so a row put in the middle renumbers those after it.
const QueueCase QueueCases[] = {
    // The token lists and their files as the sequencer's examples give them.
    {"worked example",
     {"Bet-Shva", "Reish-Zere", "Alef", "Shin-Chirik_Male", "Saf", " ", "", "Bet-Kamaz", "Reish-Kamaz", "Alef"},
     "S",
     {{"02-bet-eh.mp3", "21-reish-eh.mp3", "22-shin-ih.mp3", "09-tav-tet.mp3"},
      {"silence.mp3", "02-bet-ah.mp3", "21-reish-ah.mp3"}}},
    {"furtive patah", {"Reish-Shuruk", "Chet-Patach"}, "S", {{"21-reish-uh.mp3", "23-chet-ah-ex.mp3"}}},
    {"kol", {"Mem-Chirik_Chaser", "Kaf-Kamaz", "Lamed"}, "S", {{"13-mem-ih.mp3", "20-kuf-kaf-oh.mp3", "12-lamed.mp3"}}},
    {"divine name", {"Yud-Shva", "Hei-Cholam_Chaser", "Vav-Kamaz", "Hei"}, "S",
     {{"01-alef-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
    {"shuruk alone", {"Shuruk", "Vet-Kamaz", "Alef"}, "S", {{"01-alef-uh.mp3", "06-vav-vet-ah.mp3"}}},
    {"shuruk with a vowel", {"Tzadi-Chirik_Chaser", "Shuruk-Kamaz", "Hei"}, "S", {{"19-Tzadi-ih.mp3", "06-vav-vet-ah.mp3"}}},
    {"yud after zere, dialect S", {"Alef-Zere", "Yud", "Chaf_Sofit-Shva"}, "S", {{"01-alef-eh.mp3", "10-yod.mp3", "11-chaf.mp3"}}},
    {"yud after zere, dialect A", {"Alef-Zere", "Yud", "Chaf_Sofit-Shva"}, "A", {{"a_alef-zere.mp3", "a_chaf.mp3"}}},
    {"two words and drums",
     {"Shin-Kamaz", "Lamed-Cholam_Male", "Mem_Sofit", " ", "", "Ain-Patach", "Mem_Sofit", "!"}, "S",
     {{"22-shin-ah.mp3", "12-lamed-oh.mp3", "13-mem.mp3"}, {"silence.mp3", "16-ain-ah.mp3", "13-mem.mp3", "drums.mp3"}}},

    // The divine name.
    {"divine name after a separator", {"Lamed-Kamaz", " ", "", "Yud-Zere", "Hei", "Vav-Patach", "Hei"}, "S",
     {{"12-lamed-ah.mp3"}, {"silence.mp3", "01-alef-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
    {"only the first yud that fits is tried", {"Yud-Kamaz", "Yud-Shva", "Hei", "Vav-Kamaz", "Hei"}, "S",
     {{"10-yod-ah.mp3", "10-yod.mp3", "05-hei.mp3", "06-vav-vet-ah.mp3"}}},
    {"three tokens are too short for the name", {"Yud-Shva", "Hei", "Vav-Kamaz"}, "S",
     {{"10-yod-eh.mp3", "05-hei.mp3", "06-vav-vet-ah.mp3"}}},
    {"the name after a prefix ends in hei", {"Bet-Patach", "Yud", "Hei", "Vav-Kamaz", "Mem_Sofit"}, "S",
     {{"02-bet-ah.mp3", "10-yod.mp3", "05-hei.mp3", "06-vav-vet-ah.mp3", "13-mem.mp3"}}},
    {"a yud with a vowel after a prefix is not the name", {"Bet-Patach", "Yud-Kamaz", "Hei", "Vav-Kamaz", "Hei"}, "S",
     {{"02-bet-ah.mp3", "10-yod-ah.mp3", "05-hei.mp3", "06-vav-vet-ah.mp3"}}},
    // A later word begins with its separator, so two prefixes put the yod
    // fourth: ve-la-do-nai.
    {"the name after two prefixes in a later word",
     {"Alef-Kamaz", " ", "", "Vav-Shva", "Lamed-Patach", "Yud", "Hei", "Vav-Kamaz", "Hei"}, "S",
     {{"01-alef-ah.mp3"},
      {"silence.mp3", "06-vav-vet-eh.mp3", "12-lamed-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},

    // Segol runs.
    {"segol run, dialect C", {"Mem-Segol", "Lamed-Segol", "Chaf_Sofit"}, "C", {{"c_mem-zere.mp3", "c_lamed-segol.mp3", "c_chaf.mp3"}}},
    {"segol run, dialect A", {"Mem-Segol", "Lamed-Segol", "Chaf_Sofit"}, "A", {{"a_mem-segol.mp3", "a_lamed-segol.mp3", "a_chaf.mp3"}}},
    {"segol run, dialect S", {"Mem-Segol", "Lamed-Segol", "Chaf_Sofit"}, "S", {{"13-mem-eh.mp3", "12-lamed-eh.mp3", "11-chaf.mp3"}}},
    {"three segols, dialect C", {"Mem-Segol", "Lamed-Segol", "Chet-Segol", "Daled"}, "C",
     {{"c_mem-zere.mp3", "c_lamed-zere.mp3", "c_chet-segol.mp3", "c_daled.mp3"}}},

    // Qamats before sheva or hataf qamats.
    {"a sheva after qamats is silent", {"Shin-Kamaz", "Mem-Shva", "Reish-Kamaz"}, "S",
     {{"22-shin-ah.mp3", "13-mem.mp3", "21-reish-ah.mp3"}}},
    {"qamats before hataf qamats reads o", {"Tzadi-Kamaz", "Hei-Chataf_Kamaz", "Reish-Patach"}, "S",
     {{"19-Tzadi-oh.mp3", "05-hei-oh.mp3", "21-reish-ah.mp3"}}},

    // The sounded sheva.
    {"sheva after ha- is sounded", {"Hei-Patach", "Mem-Shva", "Reish-Kamaz"}, "S",
     {{"05-hei-ah.mp3", "13-mem-eh.mp3", "21-reish-ah.mp3"}}},
    {"sheva after another patah is not", {"Lamed-Patach", "Mem-Shva", "Reish-Kamaz"}, "S",
     {{"12-lamed-ah.mp3", "13-mem.mp3", "21-reish-ah.mp3"}}},
    {"sheva after a long vowel is sounded", {"Mem-Zere", "Nun-Shva", "Reish-Kamaz"}, "S",
     {{"13-mem-eh.mp3", "14-nun-eh.mp3", "21-reish-ah.mp3"}}},
    {"holam after the sheva cancels it", {"Mem-Chirik_Chaser", "Bet-Shva", "Reish-Cholam_Chaser"}, "S",
     {{"13-mem-ih.mp3", "02-bet.mp3", "21-reish-oh.mp3"}}},
    {"a sheva under bet is sounded", {"Mem-Chirik_Chaser", "Bet-Shva", "Reish-Kamaz"}, "S",
     {{"13-mem-ih.mp3", "02-bet-eh.mp3", "21-reish-ah.mp3"}}},
    {"an earlier sheva under kaf leaves the last one silent",
     {"Yud-Chirik_Chaser", "Kaf-Shva", "Tet-Patach", "Lamed-Shva", "Mem-Kamaz"}, "S",
     {{"10-yod-ih.mp3", "20-kuf-kaf.mp3", "09-tav-tet-ah.mp3", "12-lamed.mp3", "13-mem-ah.mp3"}}},
    {"only the last sheva changes", {"Yud-Chirik_Chaser", "Lamed-Shva", "Tet-Patach", "Kaf-Shva", "Mem-Kamaz"}, "S",
     {{"10-yod-ih.mp3", "12-lamed.mp3", "09-tav-tet-ah.mp3", "20-kuf-kaf-eh.mp3", "13-mem-ah.mp3"}}},
    {"a sheva after shuruk is sounded", {"Shuruk", "Lamed-Shva", "Shin-Cholam_Male", "Nun-Zere", "Nun-Shuruk"}, "S",
     {{"01-alef-uh.mp3", "12-lamed-eh.mp3", "22-shin-oh.mp3", "14-nun-eh.mp3", "14-nun-uh.mp3"}}},

    // Kol.
    {"kol with chaf", {"Chaf-Kamaz", "Lamed"}, "S", {{"11-chaf-oh.mp3", "12-lamed.mp3"}}},
    {"kol after a separator", {"Alef", " ", "", "Kaf-Kamaz", "Lamed"}, "S",
     {{}, {"silence.mp3", "20-kuf-kaf-oh.mp3", "12-lamed.mp3"}}},
    // With its separator, u-mi-kol is five tokens, the most kol may have.
    {"kol after two prefixes in a later word", {"Alef", " ", "", "-Shuruk", "Mem-Chirik_Chaser", "Kaf-Kamaz", "Lamed"},
     "S", {{}, {"silence.mp3", "01-alef-uh.mp3", "13-mem-ih.mp3", "20-kuf-kaf-oh.mp3", "12-lamed.mp3"}}},
    {"six tokens are not kol", {"Hei-Patach", "Mem-Kamaz", "Mem-Kamaz", "Mem-Kamaz", "Kaf-Kamaz", "Lamed"}, "S",
     {{"05-hei-ah.mp3", "13-mem-ah.mp3", "13-mem-ah.mp3", "13-mem-ah.mp3", "20-kuf-kaf-ah.mp3", "12-lamed.mp3"}}},

    // Word start and word end.
    {"a sheva opening a later word is sounded", {"Alef-Kamaz", " ", "", "Shin-Shva", "Mem-Kamaz"}, "S",
     {{"01-alef-ah.mp3"}, {"silence.mp3", "22-shin-eh.mp3", "13-mem-ah.mp3"}}},
    {"a one-character token opens a word", {"!", "Shin-Shva", "Mem-Kamaz"}, "S",
     {{"drums.mp3", "22-shin-eh.mp3", "13-mem-ah.mp3"}}},
    {"hataf patah under a final het", {"Reish-Shuruk", "Chet-Chataf_Patach"}, "S", {{"21-reish-uh.mp3", "23-chet-ah-ex.mp3"}}},
    {"patah under a het inside the word", {"Chet-Patach", "Lamed"}, "S", {{"08-chet-ah.mp3", "12-lamed.mp3"}}},
    {"shvana at the end loses its vowel", {"Mem-Kamaz", "Bet-Shvana"}, "S", {{"13-mem-ah.mp3", "02-bet.mp3"}}},
    {"a one-token Hei is heard", {"Hei"}, "S", {{"05-hei.mp3"}}},
    {"a one-token Ain is heard", {"Ain"}, "S", {{"16-ain.mp3"}}},
    {"a final Ain is silent", {"Shin-Kamaz", "Mem-Kamaz", "Ain"}, "S", {{"22-shin-ah.mp3", "13-mem-ah.mp3"}}},
    {"a Hei before a one-character token is at the end", {"Lamed-Kamaz", "Hei", "!"}, "S", {{"12-lamed-ah.mp3", "drums.mp3"}}},
    {"a bare Alef is silent anywhere", {"Alef", "Mem-Kamaz"}, "S", {{"13-mem-ah.mp3"}}},
    {"alef with sheva has its own file", {"Mem-Patach", "Alef-Shva", "Reish-Kamaz"}, "S",
     {{"13-mem-ah.mp3", "01-alef.mp3", "21-reish-ah.mp3"}}},
    {"yud before vav is silent", {"Lamed-Kamaz", "Yud", "Vav"}, "S", {{"12-lamed-ah.mp3", "06-vav-vet.mp3"}}},
    {"yud before vav is silent, dialect A", {"Lamed-Kamaz", "Yud", "Vav"}, "A", {{"a_lamed-kamaz.mp3", "a_vav.mp3"}}},

    // Case, separators and empty words.
    {"lower-case names are raised", {"chaf_sofit-kamaz"}, "S", {{"11-chaf-ah.mp3"}}},
    {"upper-case names find nothing in S", {"CHAF_SOFIT"}, "S", {{}}},
    {"a line feed opens a word and has no file in S", {"Alef-Kamaz", "\n", "", "Bet-Kamaz"}, "S",
     {{"01-alef-ah.mp3"}, {"02-bet-ah.mp3"}}},
    {"a line feed is named after itself in A", {"Alef-Kamaz", "\n", "", "Bet-Kamaz"}, "A",
     {{"a_alef-kamaz.mp3"}, {"a_\n.mp3", "a_bet-kamaz.mp3"}}},
    {"no tokens: one empty word", {}, "S", {{}}},
    {"all silent", {"Alef"}, "S", {{}}},
    {"a leading separator leaves the first word empty", {" ", "", "Bet-Kamaz"}, "S", {{}, {"silence.mp3", "02-bet-ah.mp3"}}},
    {"empty tokens are dropped", {"", "", "Bet-Kamaz"}, "S", {{"02-bet-ah.mp3"}}},
};

// The fixture holds no state. It exists so that each row becomes a test of its own, which can fail
// or be run alone.
class BuildQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(BuildQueue, QueuesTheRecordingsOfEachWord) {
  const QueueCase& c = GetParam();
  // The whole queue is compared, so a surplus recording, a wrong order or a recording placed in
  // the neighbouring word fails just as a missing one does.
  EXPECT_EQ(HavaraSounds::buildQueue(c.tokens, c.dialect), inFolder(c.files, c.dialect)) << c.name;
}

// This ties the rows to the test above; without it none of them would be run.
INSTANTIATE_TEST_SUITE_P(Cases, BuildQueue, ::testing::ValuesIn(QueueCases));

// The two mended reading rules on whole words, from pointed text to
// recordings (dialect S), beside words of the same shapes whose reading must
// stay as it was. Each expected reading is the word's common pronunciation.
TEST(ReadAloud, MendedRulesReadTheseWordsRight) {
  const struct {
    const char* word;
    // Code points in hex, which utf8 turns into the text. In "05DC 05B7 05D9 05D4 05D5 05B8 05D4"
    // the lamed has a patah and the yod no mark, the shape of the name after a prefix. The
    // recordings then go from "12-lamed-ah.mp3" straight to "04-dalet-oh.mp3", without the alef
    // that opens the name when it stands alone. 0020 is the space that starts another word.
    const char* text;
    Names files;
  } words[] = {
      // The divine name after a one-letter prefix: ba-do-nai, la-do-nai, va-do-nai.
      {"ba-YHWH", "05D1 05BC 05B7 05D9 05D4 05D5 05B8 05D4",
       {{"02-bet-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
      {"la-YHWH", "05DC 05B7 05D9 05D4 05D5 05B8 05D4",
       {{"12-lamed-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
      {"va-YHWH as a later word", "05D0 05B8 05DE 05B5 05DF 0020 05D5 05B7 05D9 05D4 05D5 05B8 05D4",
       {{"01-alef-ah.mp3", "13-mem-eh.mp3", "14-nun.mp3"},
        {"silence.mp3", "06-vav-vet-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
      // ... and words that stay: the name with its own sheva, and yods
      // after a prefix that are no part of it (ba-yit, va-yo-mer).
      {"YHWH", "05D9 05B0 05D4 05D5 05B8 05D4", {{"01-alef-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
      {"bayit", "05D1 05BC 05B7 05D9 05B4 05EA", {{"02-bet-ah.mp3", "10-yod-ih.mp3", "09-tav-tet.mp3"}}},
      {"vayomer", "05D5 05B7 05D9 05BC 05B9 05D0 05DE 05B6 05E8",
       {{"06-vav-vet-ah.mp3", "10-yod-oh.mp3", "13-mem-eh.mp3", "21-reish.mp3"}}},

      // The letter test looks at the last sheva only: be-dim-a (Psalm 126:5),
      // be-mish-pat, ke-mid-bar.
      {"bedim'a", "05D1 05BC 05B0 05D3 05B4 05DE 05B0 05E2 05B8 05D4",
       {{"02-bet-eh.mp3", "04-dalet-ih.mp3", "13-mem.mp3", "16-ain-ah.mp3"}}},
      {"bemishpat", "05D1 05BC 05B0 05DE 05B4 05E9 05C1 05B0 05E4 05BC 05B8 05D8",
       {{"02-bet-eh.mp3", "13-mem-ih.mp3", "22-shin.mp3", "17-pei-ah.mp3", "09-tav-tet.mp3"}}},
      {"kemidbar", "05DB 05BC 05B0 05DE 05B4 05D3 05B0 05D1 05BC 05B8 05E8",
       {{"20-kuf-kaf-eh.mp3", "13-mem-ih.mp3", "04-dalet.mp3", "02-bet-ah.mp3", "21-reish.mp3"}}},
      // ... and words that stay: a sheva under a doubled bet is itself
      // sounded (di-be-ru), one after a silent sheva too (mish-pe-tei), and a
      // single opening sheva (be-re-shit).
      {"dibberu", "05D3 05BC 05B4 05D1 05BC 05B0 05E8 05D5 05BC",
       {{"04-dalet-ih.mp3", "02-bet-eh.mp3", "21-reish-uh.mp3"}}},
      {"mishpetei", "05DE 05B4 05E9 05C1 05B0 05E4 05BC 05B0 05D8 05B5 05D9",
       {{"13-mem-ih.mp3", "22-shin.mp3", "17-pei-eh.mp3", "09-tav-tet-eh.mp3", "10-yod.mp3"}}},
      {"bereshit", "05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA",
       {{"02-bet-eh.mp3", "21-reish-eh.mp3", "22-shin-ih.mp3", "09-tav-tet.mp3"}}},
  };
  // Reader and sequencer run one after the other here, so a failure may come from either. If the
  // rows of QueueCases still pass, look first at the tokens the reader made.
  for (const auto& w : words)
    EXPECT_EQ(HavaraSounds::buildQueue(HavaraReader::txt2havara(utf8(w.text)), "S"), inFolder(w.files, "S")) << w.word;
}

// The furtive patah under hei and ayin, the holam for vav and the qamats
// qatan, from pointed text to recordings, beside words of the same shapes
// whose reading must not change (the het's furtive patah, a final hei or
// ayin without a vowel, a patah under a first hei, a plain qamats).
TEST(ReadAloud, FurtivePatahAndTheMarksOfOAreRead) {
  const struct {
    const char* word;
    const char* text;
    // The same text is repeated across dialects because the recording of a vowel differs: the chet
    // with qamats qatan in "chokh-ma" is "08-chet-oh.mp3" in S, "a_chet-kamaz.mp3" in A and
    // "c_chet-cholam.mp3" in C.
    const char* dialect;
    Names files;
  } words[] = {
      {"ga-vo-ah", "05D2 05BC 05B8 05D1 05B9 05D4 05BC 05B7", "S", {{"03-gimel-ah.mp3", "06-vav-vet-oh.mp3", "24-hei-ah-ex.mp3"}}},
      {"ga-vo-ah with holam male", "05D2 05BC 05B8 05D1 05D5 05B9 05D4 05BC 05B7", "S",
       {{"03-gimel-ah.mp3", "06-vav-vet-oh.mp3", "24-hei-ah-ex.mp3"}}},
      {"ta-mu-ah", "05EA 05BC 05B8 05DE 05D5 05BC 05D4 05BC 05B7", "S",
       {{"09-tav-tet-ah.mp3", "13-mem-uh.mp3", "24-hei-ah-ex.mp3"}}},
      {"ra-ki-a", "05E8 05B8 05E7 05B4 05D9 05E2 05B7", "S", {{"21-reish-ah.mp3", "20-kuf-kaf-ih.mp3", "25-ain-ah-ex.mp3"}}},
      {"ya-du-a, then a word", "05D9 05B8 05D3 05D5 05BC 05E2 05B7 0020 05DC 05B8", "S",
       {{"10-yod-ah.mp3", "04-dalet-uh.mp3", "25-ain-ah-ex.mp3"}, {"silence.mp3", "12-lamed-ah.mp3"}}},
      {"ga-vo-ah in A", "05D2 05BC 05B8 05D1 05B9 05D4 05BC 05B7", "A",
       {{"a_gimel-kamaz.mp3", "a_vet-cholam.mp3", "a_hei-patach_gnuva.mp3"}}},
      {"mits-vot", "05DE 05B4 05E6 05B0 05D5 05BA 05EA", "S",
       {{"13-mem-ih.mp3", "19-Tzadi.mp3", "06-vav-vet-oh.mp3", "09-tav-tet.mp3"}}},
      {"chokh-ma", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", "S", {{"08-chet-oh.mp3", "11-chaf.mp3", "13-mem-ah.mp3"}}},
      {"chokh-ma in A", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", "A", {{"a_chet-kamaz.mp3", "a_chaf.mp3", "a_mem-kamaz.mp3"}}},
      {"chokh-ma in C", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", "C", {{"c_chet-cholam.mp3", "c_chaf.mp3", "c_mem-kamaz.mp3"}}},
      // ... and words that stay.
      {"ru-ach", "05E8 05D5 05BC 05D7 05B7", "S", {{"21-reish-uh.mp3", "23-chet-ah-ex.mp3"}}},
      {"ma (a bare final hei)", "05DE 05B7 05D4", "S", {{"13-mem-ah.mp3"}}},
      {"ha-ze-ra (a bare final ayin)", "05D4 05B7 05D6 05BC 05B8 05E8 05B7 05E2", "S",
       {{"05-hei-ah.mp3", "07-zain-ah.mp3", "21-reish-ah.mp3"}}},
      {"sa-de", "05E9 05C2 05B8 05D3 05B6 05D4", "S", {{"15-samech-ah.mp3", "04-dalet-eh.mp3"}}},
      {"ha-yom (a patah under the word's first hei)", "05D4 05B7 05D9 05BC 05D5 05B9 05DD", "S",
       {{"05-hei-ah.mp3", "10-yod-oh.mp3", "13-mem.mp3"}}},
      {"mish-kan (a plain qamats)", "05DE 05B4 05E9 05C1 05B0 05DB 05BC 05B8 05DF", "S",
       {{"13-mem-ih.mp3", "22-shin.mp3", "20-kuf-kaf-ah.mp3", "14-nun.mp3"}}},
  };
  // The reader's last argument depends on the dialect, so the same dialect must be given to
  // tellsTavByDagesh, buildQueue and inFolder. In S the name chosen for a tav does not alter the
  // recording, as Taf and Saf share row 48. In the other dialects the letter's name goes into the
  // file name. The false is passed only to reach that last argument.
  for (const auto& w : words)
    EXPECT_EQ(HavaraSounds::buildQueue(HavaraReader::txt2havara(utf8(w.text), false, HavaraSounds::tellsTavByDagesh(w.dialect)),
                                       w.dialect),
              inFolder(w.files, w.dialect))
        << w.word;
}

// Whole psalm words, from pointed text to recordings (dialect S).
TEST(ReadAloud, PsalmWordsFromTextToRecordings) {
  // These words make several rules work together. In the third one the sheva under reish follows a
  // holam and is sounded, "21-reish-eh.mp3". In the fourth the sheva under chet follows a segol
  // and stays silent, "08-chet.mp3". In the last one the yod after a hiriq adds no recording, and
  // a hataf patah sounds like a patah, "16-ain-ah.mp3".
  const struct {
    const char* text;
    Names files;
  } words[] = {
      {"05D9 05B0 05D4 05D5 05B8 05D4", {{"01-alef-ah.mp3", "04-dalet-oh.mp3", "14-nun-ah.mp3", "10-yod.mp3"}}},
      {"05DB 05BC 05B8 05DC", {{"20-kuf-kaf-oh.mp3", "12-lamed.mp3"}}},
      {"05D4 05B7 05D6 05BC 05B9 05E8 05B0 05E2 05B4 05D9 05DD",
       {{"05-hei-ah.mp3", "07-zain-oh.mp3", "21-reish-eh.mp3", "16-ain-ih.mp3", "13-mem.mp3"}}},
      {"05D0 05B6 05D7 05B0 05E1 05B8 05E8", {{"01-alef-eh.mp3", "08-chet.mp3", "15-samech-ah.mp3", "21-reish.mp3"}}},
      {"05E9 05C1 05B4 05D9 05E8 0020 05D4 05B7 05DE 05BC 05B7 05E2 05B2 05DC 05D5 05B9 05EA",
       {{"22-shin-ih.mp3", "21-reish.mp3"},
        {"silence.mp3", "05-hei-ah.mp3", "13-mem-ah.mp3", "16-ain-ah.mp3", "12-lamed-oh.mp3", "09-tav-tet.mp3"}}},
  };
  // The rows have no name, so a failure shows the hex text; compare it with the list above to find
  // the word.
  for (const auto& w : words)
    EXPECT_EQ(HavaraSounds::buildQueue(HavaraReader::txt2havara(utf8(w.text)), "S"), inFolder(w.files, "S")) << w.text;
}

}  // namespace
