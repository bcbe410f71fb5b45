// The lesson content built into the app, checked against the letter and
// vowel tables it must follow, the list sizes and the duplicate it must have,
// the gloss rules, and the psalm text itself (read from the project's copy of
// the psalms, so every word can be looked up on its cell).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/AssetPaths.h"
#include "content/LessonContent.h"
#include "platform/Log.h"

using namespace lumeno;

namespace {

// Words spelled as in the psalm file: each letter's marks in the order
// letter, dagesh, shin or sin dot, vowel point.
// NUN, HOLAM, SHIN, SIN DOT, TSERE, ALEF: the word Psalm 126:6 has twice.
const std::string Nose = "\u05E0\u05B9\u05E9\u05C2\u05B5\u05D0";
// YOD, QAMATS, BET, VAV, HOLAM, ALEF: three letters besides the vav of its holam.
const std::string Yavo = "\u05D9\u05B8\u05D1\u05D5\u05B9\u05D0";
// The one pair of spellings that differ only in a dagesh (in the bet): with
// it in 126:5, without it (a soft v) in 126:6.
const std::string BeRinaDagesh = "\u05D1\u05BC\u05B0\u05E8\u05B4\u05E0\u05BC\u05B8\u05D4";
const std::string BeRinaPlain = "\u05D1\u05B0\u05E8\u05B4\u05E0\u05BC\u05B8\u05D4";
// The list sizes: 12, 19, and the 63 longer words with the second spelling
// above, so that each psalm cell has its own word.
constexpr std::size_t MergedSize = 12 + 19 + 64;

const std::vector<std::string> ExpectedLetters = {
    "Alef", "Bet",       "Vet", "Gimel", "Daled",     "Hei", "Vav", "Zain",        "Chet", "Tet", "Yud",
    "Kaf",  "Chaf",      "Chaf_sofit",   "Lamed",     "Mem", "Mem_sofit",          "Nun",  "Nun_sofit",
    "Samech", "Ain",     "Pei", "Fei",   "Fei_sofit", "Tzadi", "Tzadi_sofit",      "Kuf",  "Reish",
    "Shin", "Sin",       "Taf"};
const std::vector<std::string> ExpectedVowels = {
    "Chataf_kamaz", "Chataf_patach", "Chataf_segol", "Chirik_Chaser", "Chirik_male",
    "Cholam_chaser", "Cholam_male",  "shuruk",       "Kubutz",        "Shva",
    "Segol",        "Zere",          "Kamaz",        "Patach"};

// One psalm of the fixture file: its verses, each a list of words.
using Verses = std::vector<std::vector<std::string>>;

// Reads the project's psalm file: "psalm N" starts a psalm, then one verse a
// line as "number<TAB>words separated by spaces"; "#" lines are comments.
std::map<int, Verses> readPsalms() {
  std::ifstream in(LUMENO_PSALMS_FILE);
  std::map<int, Verses> psalms;
  Verses* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("psalm ", 0) == 0) {
      current = &psalms[std::stoi(line.substr(6))];
      continue;
    }
    const auto tab = line.find('\t');
    if (current == nullptr || tab == std::string::npos) continue;
    std::istringstream words(line.substr(tab + 1));
    std::vector<std::string> verse;
    for (std::string w; words >> w;) verse.push_back(w);
    current->push_back(verse);
  }
  return psalms;
}

// The Unicode code points of UTF-8 text (the content is well-formed UTF-8).
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Hebrew letters (ALEF .. TAV, final forms included); points are not letters.
int letterCount(const std::string& word) {
  const auto cps = codePoints(word);
  return static_cast<int>(std::count_if(cps.begin(), cps.end(), [](char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }));
}

std::string wordOf(const std::string& entry) { return entry.substr(entry.find('.') + 1); }
std::string glossOf(const std::string& entry) { return entry.substr(0, entry.find('.')); }

// Cell layout a psalm must have: its words in reading order, with a gap
// ("" here) after the superscription (Psalm 126 only: its first two words)
// and after each of verses 1 to 5.
std::vector<std::string> expectedCells(const Verses& verses, bool gapAfterSuperscription) {
  std::vector<std::string> cells;
  for (std::size_t v = 0; v < verses.size(); ++v) {
    for (std::size_t w = 0; w < verses[v].size(); ++w) {
      cells.push_back(verses[v][w]);
      if (gapAfterSuperscription && v == 0 && w == 1) cells.push_back("");
    }
    if (v < 5) cells.push_back("");
  }
  return cells;
}

class LessonContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    content = LessonContent::builtIn();
    psalms = readPsalms();
  }
  void TearDown() override { platform::setLogSink({}); }

  std::vector<std::string> log;
  LessonContent content;
  std::map<int, Verses> psalms;
};

TEST_F(LessonContentTest, BuiltInContentReadsWithoutComplaint) {
  EXPECT_TRUE(log.empty()) << log.front();
  ASSERT_EQ(psalms.size(), 2u) << "the psalm fixture could not be read";
}

TEST_F(LessonContentTest, LetterAndVowelTablesAreInTheirBindingOrder) {
  EXPECT_EQ(content.Alef_Bet_Letters, ExpectedLetters);
  EXPECT_EQ(content.NikudList, ExpectedVowels);
}

TEST_F(LessonContentTest, WordListsHaveTheirSizesAndMergeInOrder) {
  EXPECT_EQ(content.sound2Letter.size(), 12u);
  EXPECT_EQ(content.sound3Letter.size(), 19u);
  EXPECT_EQ(content.sound45Letter.size(), 64u);
  std::vector<std::string> merged = content.sound2Letter;
  merged.insert(merged.end(), content.sound3Letter.begin(), content.sound3Letter.end());
  merged.insert(merged.end(), content.sound45Letter.begin(), content.sound45Letter.end());
  ASSERT_EQ(content.MergedArrays.size(), MergedSize);
  EXPECT_EQ(content.MergedArrays, merged);
}

TEST_F(LessonContentTest, OnlyTheThreeLetterWordCarryingIsListedTwice) {
  ASSERT_EQ(content.sound3Letter.size(), 19u);
  EXPECT_EQ(wordOf(content.sound3Letter[4]), Nose);
  EXPECT_EQ(content.sound3Letter[18], content.sound3Letter[4]);
  ASSERT_EQ(content.MergedArrays.size(), MergedSize);
  EXPECT_EQ(content.MergedArrays[16], content.sound3Letter[4]);
  EXPECT_EQ(content.MergedArrays[30], content.sound3Letter[18]);
  std::map<std::string, std::vector<int>> positions;
  for (int i = 0; i < static_cast<int>(content.MergedArrays.size()); ++i) {
    positions[wordOf(content.MergedArrays[i])].push_back(i);
  }
  EXPECT_EQ(positions.size(), MergedSize - 1);
  for (const auto& [word, at] : positions) {
    if (word == Nose) {
      EXPECT_EQ(at, (std::vector<int>{16, 30}));
    } else {
      EXPECT_EQ(at.size(), 1u) << content.MergedArrays[at.front()];
    }
  }
}

TEST_F(LessonContentTest, ListsHoldWordsByTheirNumberOfLetters) {
  for (const std::string& e : content.sound2Letter) EXPECT_EQ(letterCount(wordOf(e)), 2) << e;
  for (const std::string& e : content.sound3Letter) {
    // The vav of the holam in "he will come" is its vowel, not a letter to build.
    EXPECT_EQ(letterCount(wordOf(e)), wordOf(e) == Yavo ? 4 : 3) << e;
  }
  EXPECT_EQ(std::count_if(content.sound3Letter.begin(), content.sound3Letter.end(),
                          [](const std::string& e) { return wordOf(e) == Yavo; }),
            1);
  for (const std::string& e : content.sound45Letter) EXPECT_GE(letterCount(wordOf(e)), 4) << e;
}

TEST_F(LessonContentTest, EveryWordIsCopiedExactlyFromThePsalms) {
  std::set<std::string> psalmWords;
  for (const auto& [number, verses] : psalms) {
    for (const auto& verse : verses) psalmWords.insert(verse.begin(), verse.end());
  }
  EXPECT_EQ(psalmWords.size(), MergedSize - 1);  // different spellings in both psalms
  std::set<std::string> listed;
  for (const std::string& e : content.MergedArrays) {
    EXPECT_EQ(psalmWords.count(wordOf(e)), 1u) << "not spelled as in the psalms: " << e;
    listed.insert(wordOf(e));
  }
  // Every spelling has an entry of its own, both of the dagesh pair too.
  for (const std::string& w : psalmWords) EXPECT_EQ(listed.count(w), 1u) << "no entry for " << w;
  EXPECT_EQ(psalmWords.count(BeRinaDagesh) + psalmWords.count(BeRinaPlain), 2u);
}

// The engine reads a letter's marks only in the order letter, dagesh, shin or
// sin dot, vowel point; a word stored otherwise loses a vowel or its dagesh.
TEST_F(LessonContentTest, EveryWordKeepsTheMarkOrderTheEngineReads) {
  auto rank = [](char32_t c) { return c == 0x05BC ? 0 : (c == 0x05C1 || c == 0x05C2) ? 1 : 2; };
  for (const std::string& e : content.MergedArrays) {
    std::u32string word;
    const std::string utf8 = wordOf(e);
    for (std::size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
      for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
      word.push_back(c);
      i += static_cast<std::size_t>(len);
    }
    int last = -1;
    for (char32_t c : word) {
      if (c >= 0x05D0 && c <= 0x05EA) {
        last = -1;
        continue;
      }
      EXPECT_GE(rank(c), last) << "marks out of order in " << e;
      last = rank(c);
    }
  }
}

// Meanings a Hebrew teacher corrected; each word must carry exactly this gloss.
TEST_F(LessonContentTest, CorrectedGlossesNameTheirWords) {
  struct Case {
    const char* word;
    const char* gloss;
  };
  const Case cases[] = {
      {"\u05E2\u05B7\u05DC", "on"},                                                      // AYIN PATAH LAMED
      {"\u05E9\u05C1\u05B0\u05D1\u05B4\u05D9\u05EA\u05B5\u05E0\u05D5\u05BC", "our_captivity"},  // shevitenu
      {"\u05D4\u05B7\u05DE\u05BC\u05B7\u05E2\u05B2\u05DC\u05D5\u05B9\u05EA", "the_ascents"},   // hamaalot
      {"\u05E8\u05B4\u05E0\u05BC\u05B8\u05D4", "song_of_joy"},                            // rinah
      {"\u05D9\u05B4\u05E7\u05B0\u05E6\u05B9\u05E8\u05D5\u05BC", "they_will_reap"},         // yiktsoru
      {"\u05D9\u05B0\u05E0\u05B7\u05D7\u05B2\u05DE\u05BB\u05E0\u05B4\u05D9", "they_comfort_me"},  // yenachamuni
  };
  for (const Case& c : cases) {
    std::vector<std::string> glosses;
    for (const std::string& e : content.MergedArrays)
      if (wordOf(e) == c.word) glosses.push_back(glossOf(e));
    EXPECT_EQ(glosses, std::vector<std::string>{c.gloss}) << c.gloss;
  }
}

// Glosses a beginner could not use as stored are shown (and said) as a
// teacher would put them; the stored gloss stays the key of the files.
TEST_F(LessonContentTest, GlossesABeginnerCannotUseAreShownInPlainWords) {
  const std::map<std::string, std::string> plain = {{"object_marker", "points to the object"},
                                                    {"made_great", "did great things"},
                                                    {"for_length_of", "for the length of"},
                                                    {"bag_of", "a bag of"}};
  std::set<std::string> glosses;
  for (const std::string& e : content.MergedArrays) glosses.insert(glossOf(e));
  EXPECT_EQ(content.glossText.size(), plain.size());
  for (const auto& [gloss, text] : plain) {
    EXPECT_EQ(glosses.count(gloss), 1u) << gloss << " is no gloss of the word lists";
    EXPECT_EQ(content.shownGloss(gloss), text);
  }
}

// Every other gloss reads with a space for each underscore, wherever it is
// shown; the stored gloss, its recordings and its pictures keep them.
TEST_F(LessonContentTest, AGlossIsReadWithSpacesAndKeepsItsUnderscoresInItsFiles) {
  struct Case {
    const char* gloss;
    const std::vector<std::string>* list;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"our_captivity", &content.sound45Letter, "our captivity"},
      {"the_LORD", &content.sound45Letter, "the LORD"},
      {"I_fear", &content.sound45Letter, "I fear"},
      {"with", &content.sound2Letter, "with"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gloss);
    const bool listed = std::any_of(c.list->begin(), c.list->end(),
                                    [&](const std::string& e) { return glossOf(e) == c.gloss; });
    EXPECT_TRUE(listed) << "stored as written, underscores and all";
    EXPECT_EQ(content.shownGloss(c.gloss), c.shown);
    const std::string lowered = lowerCase(c.gloss);
    EXPECT_EQ(wordSoundPath(c.gloss, "S"), "sounds/" + lowered + "2.mp3");
    EXPECT_EQ(meaningSoundPath(c.gloss), "sounds/" + lowered + ".mp3");
    EXPECT_EQ(wordPicturePath(c.gloss, LetterStyle::Script), std::string("maps/") + c.gloss + "2.png");
  }
}

TEST_F(LessonContentTest, GlossesAreFileSafeAndNameOneWordEachIgnoringCase) {
  std::map<std::string, std::string> wordByLoweredGloss;
  for (const std::string& e : content.MergedArrays) {
    const std::string gloss = glossOf(e);
    ASSERT_FALSE(gloss.empty()) << e;
    for (char c : gloss) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
          << "character '" << c << "' in " << e;
    }
    const auto [it, fresh] = wordByLoweredGloss.emplace(lowerCase(gloss), wordOf(e));
    EXPECT_TRUE(fresh || it->second == wordOf(e)) << "gloss " << gloss << " names two words";
  }
  EXPECT_EQ(wordByLoweredGloss.size(), MergedSize - 1);
}

TEST_F(LessonContentTest, WordRecordingsAndPicturesClashWithNoOtherFile) {
  // Lowered file stems of every other recording in "sounds/": letters, vowel
  // marks (and their "2" takes, the quiz questions) and the prompts.
  std::set<std::string> taken = {"click",    "clickerx",        "drums",       "thats_wright2",
                                 "congratulations", "s", "s2",    "s3",          "s4",
                                 "create_the_word", "that_means",  "please",      "find_the_word",
                                 "the_word", "means"};
  for (const auto* table : {&content.Alef_Bet_Letters, &content.NikudList}) {
    for (const std::string& name : *table) {
      taken.insert(lowerCase(name));
      taken.insert(lowerCase(name) + "2");
    }
  }
  std::set<std::string> glosses;
  for (const std::string& e : content.MergedArrays) glosses.insert(glossOf(e));
  std::set<std::string> stems;
  for (const std::string& gloss : glosses) {
    const std::string g = lowerCase(gloss);
    EXPECT_EQ(taken.count(g) + taken.count(g + "2"), 0u) << gloss;
    EXPECT_NE(g.rfind("find_", 0), 0u) << gloss << " reads like a quiz question";
    // The meaning and the Hebrew take (gloss + "2") of every word, and both
    // pictures, must be distinct even on a file system that ignores case.
    EXPECT_TRUE(stems.insert(g).second) << gloss;
    EXPECT_TRUE(stems.insert(g + "2").second) << gloss;
  }
}

TEST_F(LessonContentTest, EveryPsalmWordIsOnItsCellWithGapsAfterVerses) {
  struct Case {
    int psalm;
    const PsalmTable* table;
    int columns;
    std::size_t cells;
    std::size_t gaps;
    bool gapAfterSuperscription;
  };
  const Case cases[] = {{126, &content.psalm126, 8, 56, 6, true}, {23, &content.psalm23, 9, 62, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Psalm " + std::to_string(c.psalm));
    EXPECT_EQ(c.table->columns, c.columns);
    const std::vector<std::string> expected = expectedCells(psalms[c.psalm], c.gapAfterSuperscription);
    ASSERT_EQ(expected.size(), c.cells) << "the psalm fixture does not have the expected words";
    ASSERT_EQ(c.table->slots.size(), c.cells);
    EXPECT_EQ(std::count(c.table->slots.begin(), c.table->slots.end(), PsalmTable::EmptySlot),
              static_cast<long>(c.gaps));
    for (std::size_t s = 0; s < c.cells; ++s) {
      const int m = c.table->slots[s];
      if (expected[s].empty()) {
        EXPECT_EQ(m, PsalmTable::EmptySlot) << "cell " << s << " should be a gap";
        continue;
      }
      ASSERT_GE(m, 0) << "cell " << s << " should show " << expected[s];
      ASSERT_LT(m, static_cast<int>(content.MergedArrays.size()));
      EXPECT_EQ(wordOf(content.MergedArrays[m]), expected[s])
          << "cell " << s << " shows " << content.MergedArrays[m] << " instead of " << expected[s];
    }
  }
}

TEST_F(LessonContentTest, TheTwoCarryingCellsReferToBothListedCopies) {
  std::vector<int> at;
  for (int m : content.psalm126.slots) {
    if (m >= 0 && wordOf(content.MergedArrays.at(m)) == Nose) at.push_back(m);
  }
  EXPECT_EQ(at, (std::vector<int>{16, 30}));
}

TEST_F(LessonContentTest, EachDageshSpellingHasItsOwnEntryGlossAndCell) {
  // 126:5 says be-rinna and 126:6 ve-rinna: two words, two meanings to ask
  // for, one cell each.
  std::map<std::string, std::vector<int>> positions;
  for (int m = 0; m < static_cast<int>(content.MergedArrays.size()); ++m) {
    const std::string w = wordOf(content.MergedArrays[m]);
    if (w == BeRinaDagesh || w == BeRinaPlain) positions[w].push_back(m);
  }
  ASSERT_EQ(positions[BeRinaDagesh].size(), 1u);
  ASSERT_EQ(positions[BeRinaPlain].size(), 1u);
  const int dagesh = positions[BeRinaDagesh][0], plain = positions[BeRinaPlain][0];
  EXPECT_NE(glossOf(content.MergedArrays[dagesh]), glossOf(content.MergedArrays[plain]));
  EXPECT_EQ(std::count(content.psalm126.slots.begin(), content.psalm126.slots.end(), dagesh), 1);
  EXPECT_EQ(std::count(content.psalm126.slots.begin(), content.psalm126.slots.end(), plain), 1);
}

TEST_F(LessonContentTest, EveryMergedPositionIsOnSomeCell) {
  std::set<int> used;
  for (int m : content.psalm126.slots) used.insert(m);
  for (int m : content.psalm23.slots) used.insert(m);
  for (int m = 0; m < static_cast<int>(content.MergedArrays.size()); ++m) EXPECT_EQ(used.count(m), 1u) << "merged position " << m << " is never shown";
}

TEST_F(LessonContentTest, CombinedBlockListKeepsVowelsAfterThePlaceholder) {
  const BlockList blocks = content.combinedBlockList();
  ASSERT_EQ(blocks.size(), 46u);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(blocks[i], ExpectedLetters[i]) << i;
  EXPECT_FALSE(blocks[LessonContent::PlaceholderSlot].has_value());
  EXPECT_EQ(LessonContent::PlaceholderSlot, 31);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(blocks[32 + i], ExpectedVowels[i]) << 32 + i;
  EXPECT_EQ(blocks[30], "Taf");
  EXPECT_EQ(blocks[32], "Chataf_kamaz");
}

TEST_F(LessonContentTest, EachCombinedBlockListIsALessonsOwn) {
  BlockList first = content.combinedBlockList();
  first[0] = "changed";
  first.pop_back();
  const BlockList second = content.combinedBlockList();
  EXPECT_EQ(second.size(), 46u);
  EXPECT_EQ(second[0], "Alef");
}

TEST_F(LessonContentTest, TextureCatalogueHasEveryGroupAndAScriptFaceForEveryName) {
  std::vector<std::string> letters = ExpectedLetters;
  letters.push_back("Saf");
  std::vector<std::string> vowels = ExpectedVowels;
  for (const char* extra : {"Patach_gnuva", "Shva_Na", "Shva_Nach"}) vowels.push_back(extra);
  std::multiset<std::string> expected;
  for (const auto* group : {&letters, &vowels}) {
    for (const std::string& name : *group) {
      expected.insert(name);
      expected.insert(name + "2");
    }
  }
  for (const char* name : {"Chirik_male3", "Cholam_male3", "shuruk3", "Cholam_chaserX", "bg", "bg2", "table"}) {
    expected.insert(name);
  }
  ASSERT_EQ(expected.size(), 105u);
  EXPECT_EQ(content.textureNames.size(), 105u);
  EXPECT_EQ(std::multiset<std::string>(content.textureNames.begin(), content.textureNames.end()), expected);
}

TEST_F(LessonContentTest, PreloadListPutsEachEntrysPicturesAtTwoKAndTwoKPlusOne) {
  const std::vector<std::string> paths = wordPictureLoadList(content.MergedArrays);
  ASSERT_EQ(paths.size(), 2 * MergedSize);
  for (std::size_t k = 0; k < content.MergedArrays.size(); ++k) {
    EXPECT_EQ(paths[2 * k], "maps/" + glossOf(content.MergedArrays[k]) + ".png");
    EXPECT_EQ(paths[2 * k + 1], "maps/" + glossOf(content.MergedArrays[k]) + "2.png");
  }
  EXPECT_EQ(paths[32], paths[60]);
  EXPECT_EQ(paths[33], paths[61]);
}

// A broken content file: what is readable is kept, the rest is logged.
class LessonContentFromJson : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override { platform::setLogSink({}); }
  bool logMentions(const std::string& what) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  }
  std::vector<std::string> log;
};

TEST_F(LessonContentFromJson, TextThatIsNotJsonGivesEmptyTablesAndALogLine) {
  const LessonContent c = LessonContent::fromJson("{ \"letters\": [\"Alef\"");
  EXPECT_TRUE(c.Alef_Bet_Letters.empty());
  EXPECT_TRUE(c.MergedArrays.empty());
  EXPECT_TRUE(c.psalm126.slots.empty());
  EXPECT_TRUE(c.textureNames.empty());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(LessonContentFromJson, AMissingOrMistypedTableStaysEmptyAndIsNamed) {
  const LessonContent c = LessonContent::fromJson(R"({
    "vowels": ["Shva", 3],
    "sound2Letter": ["a.x"], "sound3Letter": ["b.y"], "sound45Letter": [],
    "psalem126": {"columns": 8, "slots": [1, -1, 0]},
    "psalem23": {"columns": 0, "slots": [0]}
  })");
  EXPECT_TRUE(c.Alef_Bet_Letters.empty());
  EXPECT_TRUE(logMentions("letters"));
  EXPECT_TRUE(c.NikudList.empty());
  EXPECT_TRUE(logMentions("vowels"));
  EXPECT_EQ(c.MergedArrays, (std::vector<std::string>{"a.x", "b.y"}));
  EXPECT_EQ(c.psalm126.slots, (std::vector<int>{1, -1, 0}));
  EXPECT_TRUE(c.psalm23.slots.empty());
  EXPECT_TRUE(logMentions("psalem23"));
  EXPECT_TRUE(logMentions("textures"));
}

TEST_F(LessonContentFromJson, AGlossTextThatIsNoTextIsLeftOutAndNamed) {
  const LessonContent c = LessonContent::fromJson(R"({"glossText": {"a": "an a", "b": 2}})");
  EXPECT_EQ(c.shownGloss("a"), "an a");
  EXPECT_EQ(c.shownGloss("b"), "b");
  EXPECT_EQ(c.shownGloss("b_c"), "b c");
  EXPECT_TRUE(logMentions("glossText.b"));
  const LessonContent none = LessonContent::fromJson(R"({"glossText": ["a"]})");
  EXPECT_TRUE(none.glossText.empty());
  EXPECT_TRUE(logMentions("glossText is not an object"));
}

TEST_F(LessonContentFromJson, CellsThatNameNoWordBecomeGaps) {
  const LessonContent c = LessonContent::fromJson(R"({
    "sound2Letter": ["a.x", "b.y"], "sound3Letter": [], "sound45Letter": [],
    "psalem126": {"columns": 2, "slots": [1, 2, -2, "0", 0.5, 0]},
    "psalem23": {"columns": 2, "slots": []}
  })");
  EXPECT_EQ(c.psalm126.columns, 2);
  EXPECT_EQ(c.psalm126.slots, (std::vector<int>{1, -1, -1, -1, -1, 0}));
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("psalem126") != std::string::npos; }),
            4);
}

}  // namespace
