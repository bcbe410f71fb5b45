// The boards of the letters, vowel-marks and marks-in-words lessons: where
// each block stands, against the lessons' own tables (rows, columns and the
// words' blocks as the content describes them), and that a press on every
// drawn block picks that block in windows of several shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "lessons/FindQuizFixture.h"
#include "lessons/LettersLesson.h"
#include "lessons/MarksInWordsLesson.h"
#include "lessons/VowelMarksLesson.h"
#include "speech/HavaraWriter.h"

namespace lumeno::testing {
namespace {

// A block's expected name and place. There is no z, since expectBoard holds every block to the
// same depth of -28.
struct Placed {
  std::string name;
  double x, y;
};

// The letters: rows of 8 at y = 18.3, 16.1, 13.9 and 11.7, columns at
// x = 6.8, 4.8, 2.8, 0.8, -1.2, -3.2, -5.2, -7.2 from the right.
std::vector<Placed> lettersBoard(const std::vector<std::string>& letters) {
  const double columns[] = {6.8, 4.8, 2.8, 0.8, -1.2, -3.2, -5.2, -7.2};
  const double rows[] = {18.3, 16.1, 13.9, 11.7};
  std::vector<Placed> board;
  // The remainder picks the column and the quotient the row: item 30 is column 6 (-5.2) in row 3
  // (11.7). The tables have room for 32 names; a longer list would read past the end of the rows.
  for (std::size_t i = 0; i < letters.size(); ++i) board.push_back({letters[i], columns[i % 8], rows[i / 8]});
  return board;
}

// The vowel marks: four to a row, at x = 6.8, 4.8, 2.8, 0.8.
std::vector<Placed> marksBoard(const std::vector<std::string>& marks) {
  const double columns[] = {6.8, 4.8, 2.8, 0.8};
  const double rows[] = {18.3, 16.1, 13.9, 11.7};
  std::vector<Placed> board;
  // As for the letters, but with four columns: item 13 is column 1 (4.8) in row 3 (11.7). The
  // tables hold at most 16 marks.
  for (std::size_t i = 0; i < marks.size(); ++i) board.push_back({marks[i], columns[i % 4], rows[i / 4]});
  return board;
}

// The eight words of the marks-in-words lesson, block by block, at the
// places the lesson's table gives them. Three words are mended from that
// table, the places of the other blocks kept: emet ends in the tav without
// dagesh (Saf), the final kaf of choshech carries its sheva, and navi has no
// hiriq under its bet beside the Chirik_male block (which brings its own).
const std::vector<Placed> WordsBoard = {
    {"Shin", 9.5, 17},          {"Kamaz", 9.5, 15.78},        {"Lamed", 8.5, 17},
    {"Cholam_male", 7.5, 17},   {"Mem_sofit", 6.5, 17},       {"Alef", 4.5, 15.8},
    {"Chataf_patach", 4.5, 14.58}, {"Chet", 3.5, 15.8},       {"Kubutz", 3.5, 14.58},
    {"Zain", 2.5, 15.8},        {"Kamaz", 2.5, 14.58},        {"Hei", 1.5, 15.8},
    {"Taf", -0.5, 17},          {"Patach", -0.5, 15.78},      {"Reish", -1.5, 17},
    {"Shva", -1.5, 15.78},      {"Daled", -2.5, 17},          {"Zere", -2.5, 15.78},
    {"Mem", -3.5, 17},          {"Kamaz", -3.5, 15.78},       {"Hei", -4.5, 17},
    {"Alef", -7, 17.2},         {"Chataf_segol", -7, 15.98},  {"Mem", -8, 17.2},
    {"Segol", -8, 15.98},       {"Saf", -9, 17.2},            {"Chet", 9, 12.2},
    {"Cholam_chaser", 8, 12.2}, {"Shin", 7, 12.2},            {"Segol", 7, 10.98},
    {"Chaf_sofit", 6, 12.2},    {"Shva", 6, 10.98},           {"Alef", 4, 12.4},
    {"Chataf_kamaz", 4, 11.18}, {"Nun", 3, 12.4},             {"Chirik_Chaser", 3, 11.18},
    {"Yud", 2, 12.4},           {"Kamaz", 2, 11.18},          {"Hei", 1, 12.4},
    {"Taf", -1, 12.2},          {"Patach", -1, 10.98},        {"Nun", -2, 12.2},
    {"shuruk", -3, 12.2},       {"Reish", -4, 12.2},          {"Nun", -6, 12.7},
    {"Kamaz", -6, 11.48},       {"Vet", -7, 12.7},            {"Chirik_male", -8, 12.7},
    {"Alef", -9, 12.7},
};

// The words the board spells, each letter's marks in the order letter,
// dagesh, shin dot, vowel. No block carries the dagesh of a zayin, dalet,
// yod or nun, so ahuzza, tardema, oniyya and tannur are spelt without it.
const std::vector<std::string> BoardWords = {
    "\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD",              // shalom
    "\u05D0\u05B2\u05D7\u05BB\u05D6\u05B8\u05D4",              // ahuza
    "\u05EA\u05BC\u05B7\u05E8\u05B0\u05D3\u05B5\u05DE\u05B8\u05D4",  // tardema
    "\u05D0\u05B1\u05DE\u05B6\u05EA",                            // emet
    "\u05D7\u05B9\u05E9\u05C1\u05B6\u05DA\u05B0",              // choshech
    "\u05D0\u05B3\u05E0\u05B4\u05D9\u05B8\u05D4",              // oniya
    "\u05EA\u05BC\u05B7\u05E0\u05D5\u05BC\u05E8",              // tanur
    "\u05E0\u05B8\u05D1\u05B4\u05D9\u05D0",                     // navi
};

class FindQuizBoardsTest : public FindQuizFixture {
 protected:
  void expectBoard(const std::vector<Placed>& expected, double size) {
    ASSERT_EQ(objects().size(), expected.size() + 1);
    EXPECT_EQ(objects()[0]->Name, "BackGround");
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const render::Object3D& block = *objects()[i + 1];
      SCOPED_TRACE("block " + std::to_string(i) + " " + expected[i].name);
      EXPECT_EQ(block.Name, expected[i].name);
      EXPECT_NEAR(block.posX, expected[i].x, 1e-9);
      EXPECT_NEAR(block.posY, expected[i].y, 1e-9);
      EXPECT_NEAR(block.posZ, -28, 1e-9);
      EXPECT_NEAR(block.size(), size, 1e-12);
      EXPECT_EQ(glm::dvec3(block.scaleX, block.scaleY, block.scaleZ), glm::dvec3(1));
      EXPECT_EQ(block.Index, int(i));
      EXPECT_FALSE(block.Selected);
      EXPECT_EQ(block.texture, lesson->blocks.texture(expected[i].name)) << "the plain picture";
      EXPECT_NEAR(block.modelToWorld[1][1], -1, 1e-12) << "turned half about X to face the camera";
    }
  }
  // A press near every edge and corner of each drawn face, as well as in
  // its middle, picks that block, and no control lies over it, in windows
  // wider and narrower than the layout.
  void expectEveryBlockPickedWhereItIsDrawn() {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{800, 480}, {1024, 768}, {2400, 1080}, {800, 800}, {600, 900}}) {
      windowSize(w, h);
      int wrong = 0;
      for (std::size_t i = 1; i < objects().size(); ++i) {
        const render::Object3D& block = *objects()[i];
        for (double fx : {0.02, 0.5, 0.98})
          for (double fy : {0.02, 0.5, 0.98}) {
            const Point at = facePoint(*lesson, block, fx, fy);
            const auto hit = lesson->pickAt(at);
            const DisplayObject* control = stage.hitTest(at);
            if (hit && hit->object.get() == &block && (!control || control == &stage)) continue;
            if (++wrong <= 5)
              ADD_FAILURE() << w << "x" << h << ": block " << i << " " << block.Name << " at (" << fx << ", " << fy
                            << ") picks " << (control && control != &stage ? "a control"
                                              : hit                        ? hit->object->Name
                                                                           : "nothing");
          }
      }
      EXPECT_EQ(wrong, 0) << "presses off their block at " << w << "x" << h;
    }
  }
};

TEST_F(FindQuizBoardsTest, TheLettersStandInFourRowsRightToLeftInAlphabetOrder) {
  lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters);
  enter();
  expectBoard(lettersBoard(content.Alef_Bet_Letters), 1);
  EXPECT_EQ(objects()[1]->Name, "Alef");
  EXPECT_EQ(objects()[31]->Name, "Taf");
  EXPECT_NEAR(objects()[31]->posX, -5.2, 1e-9) << "the last row's leftmost place stays empty";
  expectEveryBlockPickedWhereItIsDrawn();
}

TEST_F(FindQuizBoardsTest, TheVowelMarksFillTheRightHalfFourToARow) {
  lesson = StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList);
  enter();
  expectBoard(marksBoard(content.NikudList), 1);
  EXPECT_EQ(objects()[13]->Name, "Kamaz");
  EXPECT_EQ(objects()[14]->Name, "Patach");
  expectEveryBlockPickedWhereItIsDrawn();
}

TEST_F(FindQuizBoardsTest, TheEightWordsStandOnTwoLinesWithEveryMarkAtLeastOnce) {
  lesson = StandaloneLesson::create<MarksInWordsLesson>(globals, content.NikudList);
  enter();
  expectBoard(WordsBoard, 0.7);
  for (const auto& mark : content.NikudList) EXPECT_NE(blockNamed(mark), nullptr) << mark;
  expectEveryBlockPickedWhereItIsDrawn();
}

// Read as a teacher reads the board: a word starts where the running
// position jumps, each letter takes the marks that stand under or beside it.
TEST_F(FindQuizBoardsTest, EachWordOnTheBoardSpellsItsHebrewWord) {
  const auto& entries = MarksInWordsLesson::board();
  const std::vector<std::string> marks = content.NikudList;
  std::vector<HavaraTokens> words;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const glm::dvec3 step = MarksInWordsLesson::parseOffset(entries[i].offset);
    const bool isMark = std::find(marks.begin(), marks.end(), entries[i].name) != marks.end();
    const bool jumps = i == 0 || std::abs(step.x) > 1.5;
    if (jumps) words.emplace_back();
    if (isMark && !words.back().empty())
      words.back().back() += std::string("-") + entries[i].name;
    else
      words.back().emplace_back(entries[i].name);
  }
  ASSERT_EQ(words.size(), BoardWords.size());
  for (std::size_t w = 0; w < words.size(); ++w)
    EXPECT_EQ(HavaraWriter::Havara2text(words[w]), BoardWords[w]) << "word " << w + 1;
}

TEST_F(FindQuizBoardsTest, AnOffsetTextIsThreeDecimalsThatMayStartWithAPoint) {
  struct Case {
    const char* text;
    glm::dvec3 offset;
  };
  for (const Case& c : std::vector<Case>{{"-1|0|0", {-1, 0, 0}},
                                         {"0|-1.22|0", {0, -1.22, 0}},
                                         {"-2|.2|0", {-2, 0.2, 0}},
                                         {"-2|-.2|0", {-2, -0.2, 0}},
                                         {"-2|.5|0", {-2, 0.5, 0}},
                                         {"18|-5|0", {18, -5, 0}},
                                         {"1|2", {1, 2, 0}},
                                         {"", {0, 0, 0}}}) {
    SCOPED_TRACE(c.text);
    const glm::dvec3 got = MarksInWordsLesson::parseOffset(c.text);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.offset[k], 1e-12);
  }
}

TEST_F(FindQuizBoardsTest, AnEmptyItemListGivesAnEmptyBoardAndALogLine) {
  lesson = StandaloneLesson::create<LettersLesson>(globals, std::vector<std::string>{});
  enter();
  ASSERT_EQ(objects().size(), 1u) << "the backdrop only";
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("lesson 1") != l.npos; }));
  clickAt(centreOf(*comp()[Ui::start_quiz_Btn]));
  EXPECT_TRUE(lesson->Quiz_Mode);
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(spoken().empty());
  clickAt(emptySpot());
  EXPECT_EQ(progress(), 0);
}

}  // namespace
}  // namespace lumeno::testing
