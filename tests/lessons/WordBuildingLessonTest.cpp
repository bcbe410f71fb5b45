// Lessons 6 to 8, writing words: every word of the three real lists built on
// the board through the board's own drops and accepted; what the check
// refuses; the verdicts that wait behind what plays; a new start that is
// spoken although an old prompt still played; the hint picture with its light
// pixels cleared, in both letter styles, and a hint that cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/AssetPaths.h"
#include "content/LessonContent.h"
#include "display/Image.h"
#include "support/Contrast.h"
#include "support/RecordingLearner.h"
#include "lessons/WordBuildingLesson.h"
#include "speech/HavaraReader.h"

namespace lumeno::testing {
namespace {

using Paths = std::vector<std::string>;

// One column of a row to build: a block of the row, and the mark under it.
struct Column {
  std::string head;
  std::string under;  // "" for none
  bool operator==(const Column&) const = default;
};

// The ways the palette lets a learner write the vowels that are written
// with a letter, as the word's picture shows them.
enum class Spelling {
  // The mark's own block beside the letter: Chirik_male, Cholam_male.
  MarkBlocks,
  // The letters themselves: hiriq under the letter and a Yud beside it; a
  // Vav with Cholam_chaser beside it.
  Letters,
  // Hiriq under the letter and the Chirik_male block beside it.
  HiriqUnderAndBlock,
};

// The blocks a word's tokens call for, spelt as `spelling` says: each letter
// block with its vowel mark under it; the marks that stand in the row beside
// their letter (the two long vowels written with a letter, and the holam) as
// blocks of their own. The palette's tav is "Taf"; a vav with dagesh that
// stands alone is the "shuruk" block. A token the palette cannot build is
// reported in `problem`.
std::vector<Column> columnsFor(const HavaraTokens& tokens, const BlockList& palette, std::string& problem,
                               Spelling spelling = Spelling::MarkBlocks) {
  auto block = [&](const std::string& name) -> std::string {
    const std::string wanted = lowerCase(name) == "saf" ? "taf" : lowerCase(name);
    for (const auto& entry : palette)
      if (entry && lowerCase(*entry) == wanted) return *entry;
    problem += " no block for " + name;
    return "";
  };
  static const std::vector<std::string> besideMarks = {"chirik_male", "cholam_male", "cholam_chaser", "shuruk"};
  std::vector<Column> row;
  for (const std::string& token : tokens) {
    const auto dash = token.find('-');
    const std::string letter = token.substr(0, dash);
    const std::string vowel = dash == std::string::npos ? "" : token.substr(dash + 1);
    row.push_back(Column{block(letter), ""});
    if (vowel.empty()) continue;
    const std::string v = lowerCase(vowel);
    if (v == "chirik_male" && spelling != Spelling::MarkBlocks) {
      row.back().under = block("Chirik_Chaser");
      row.push_back(Column{block(spelling == Spelling::Letters ? "Yud" : "Chirik_male"), ""});
    } else if (v == "cholam_male" && spelling == Spelling::Letters) {
      row.push_back(Column{block("Vav"), ""});
      row.push_back(Column{block("Cholam_chaser"), ""});
    } else if (std::find(besideMarks.begin(), besideMarks.end(), v) != besideMarks.end()) {
      row.push_back(Column{block(vowel), ""});
    } else if (board::isNikud(vowel)) {
      row.back().under = block(vowel);
    } else {
      problem += " no mark for " + token;
    }
  }
  return row;
}

// The task as the learner reads it: the gloss in plain words where the
// content has them, otherwise with every underscore a space.
std::string taskText(const std::string& gloss) {
  const auto& plain = LessonContent::builtIn().glossText;
  const auto it = plain.find(gloss);
  std::string shown = it != plain.end() ? it->second : gloss;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  return "Write \"" + shown + "\" in Hebrew...";
}

std::string joined(const HavaraTokens& tokens) {
  std::string out;
  for (const auto& t : tokens) out += (out.empty() ? "" : ".") + t;
  return out;
}

class Lesson6Test : public BoardFixture {
 protected:
  // Where rows are built: the right end, the spacing of side-by-side snaps
  // and the depth of a mark under its letter (1.38 and 1.65 times 0.7).
  static constexpr double RowRight = 4.5, RowY = 10.2, Beside = 0.966, Under = 1.155;
  // The lowest a dragged block goes.
  static constexpr double BoardLimitY = 8.52;

  std::shared_ptr<WordBuildingLesson> lesson;

  void make(std::vector<std::string> words, int number = 6) {
    lesson = Scene3D::create<WordBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList(),
                                                 std::move(words), number);
  }
  void enter() {
    stage.addChild(lesson);
    settle();
  }
  UserInterface& comp() { return lesson->comp; }

  render::Object3D& palette(const std::string& name) {
    for (std::size_t i = 1; i < 46; ++i)
      if (lesson->objects()[i]->Name == name) return *lesson->objects()[i];
    ADD_FAILURE() << "no palette block " << name;
    return *lesson->objects()[1];
  }
  // A copy of the named palette block dropped on (x, y); true when it landed there.
  bool dropCopy(const std::string& name, glm::dvec2 at) {
    const std::size_t before = lesson->objects().size();
    dropAt(*lesson, palette(name), at);
    const auto& objects = lesson->objects();
    if (objects.size() != before + 1 || objects.back()->Name != name) return false;
    return std::abs(objects.back()->posX - at.x) < 1e-6 && std::abs(objects.back()->posY - at.y) < 1e-6 &&
           objects.back()->posZ == Scene3D::BoardZ;
  }
  // Builds the row from its right end at (x, y).
  void build(const std::vector<Column>& row, double x = RowRight, double y = RowY) {
    for (const Column& c : row) {
      EXPECT_TRUE(dropCopy(c.head, {x, y})) << c.head << " at " << x << ", " << y;
      if (!c.under.empty()) {
        EXPECT_TRUE(dropCopy(c.under, {x, y - Under})) << c.under;
      }
      x -= Beside;
    }
  }
  std::vector<Column> rowFor(const std::string& word, Spelling spelling = Spelling::MarkBlocks) {
    std::string problem;
    auto row = columnsFor(HavaraReader::txt2havara(word), lesson->Alef_Bet_Letters, problem, spelling);
    EXPECT_EQ(problem, "") << "the palette cannot build " << word;
    return row;
  }
  // Presses and releases the built block at `index` in the object list.
  void pressBuilt(std::size_t index = 46) {
    ASSERT_LT(index, lesson->objects().size());
    clickAt(faceCentre(*lesson, *lesson->objects()[index]));
  }

  // What the lesson asked the sound system to play, in order, leaving out
  // the controls' clicks and the music.
  Paths spoken() const {
    Paths out;
    for (const auto& path : p.sound.loadedPaths())
      if (path != "sounds/click.mp3" && path != "sounds/clickerx.mp3" && path != "sounds/s.mp3") out.push_back(path);
    return out;
  }
  Paths spokenSince(std::size_t before) const {
    const Paths all = spoken();
    return Paths(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
  }
  // Ends the recording that plays and lets the next one load, until nothing
  // of the lesson plays any more (or `most` have played); returns what was
  // played meanwhile.
  Paths playOut(std::size_t most = 200) {
    Paths played;
    while (played.size() < most) {
      settle();
      std::shared_ptr<platform::testing::FakeChannel> playing;
      for (const auto& c : p.sound.playingChannels())
        if (c->path != "sounds/s.mp3") playing = c;
      if (!playing) break;
      played.push_back(playing->path);
      playing->finish();
    }
    return played;
  }
  // The Hebrew word stands between two pauses, apart from the English.
  static Paths task(const std::string& gloss, const std::string& dialect = "S") {
    return {"sounds/drums.mp3", "sounds/create_the_word.mp3", "sounds/pause.mp3", wordSoundPath(gloss, dialect),
            "sounds/pause.mp3", "sounds/that_means.mp3", meaningSoundPath(gloss)};
  }
  static Paths tryAgain(const std::string& gloss) {
    return {"sounds/drums.mp3", "sounds/create_the_word.mp3", "sounds/pause.mp3", wordSoundPath(gloss, "S"),
            "sounds/pause.mp3", "sounds/please.mp3"};
  }
  static Paths join(Paths a, const Paths& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // Every recording of the prompts of these words loads (and then plays until
  // the test ends it).
  void promptRecordings(const std::vector<std::string>& entries) {
    recordings({"sounds/drums.mp3", "sounds/create_the_word.mp3", "sounds/that_means.mp3", "sounds/pause.mp3",
                "sounds/thats_wright2.mp3", "sounds/please.mp3", "sounds/congratulations.mp3"});
    for (const auto& e : entries)
      recordings({wordSoundPath(splitEntry(e).gloss, globals.dialect), meaningSoundPath(splitEntry(e).gloss)});
  }
};

// ---- Every real word, built in every spelling and accepted ----

struct ListCase {
  int lesson;
  std::vector<std::string> LessonContent::*list;
  std::size_t size;
  Spelling spelling = Spelling::MarkBlocks;
};

std::string spellingName(Spelling s) {
  return s == Spelling::Letters ? "SpeltWithLetters" : s == Spelling::HiriqUnderAndBlock ? "HiriqUnderAndBlock" : "";
}

void PrintTo(const ListCase& c, std::ostream* os) { *os << "lesson " << c.lesson << spellingName(c.spelling); }

class EveryWordTest : public Lesson6Test, public ::testing::WithParamInterface<ListCase> {};

TEST_P(EveryWordTest, EveryWordBuiltFromThePaletteIsAcceptedAndTheLessonEnds) {
  const ListCase& c = GetParam();
  const auto words = LessonContent::builtIn().*c.list;
  ASSERT_EQ(words.size(), c.size);
  make(words, c.lesson);
  enter();
  const int count = static_cast<int>(words.size());
  int spelledOtherwise = 0;
  for (int i = 0; i < count; ++i) {
    const WordEntry asked = lesson->target();
    SCOPED_TRACE(asked.gloss);
    ASSERT_EQ(lesson->QuestionCounter, i);
    EXPECT_EQ(comp().textF->text(), taskText(asked.gloss));
    const auto row = rowFor(asked.word, c.spelling);
    spelledOtherwise += row != rowFor(asked.word);
    build(row);
    const std::size_t before = spoken().size();
    pressBuilt();
    ASSERT_TRUE(lesson->LetterCollection.has_value()) << "the press read no row";
    EXPECT_FALSE(lesson->flashing()) << "a right row shows nothing wrong";
    settle();
    const Paths after = spokenSince(before);
    if (i + 1 < count) {
      EXPECT_EQ(lesson->QuestionCounter, i + 1)
          << "not accepted: " << joined(*lesson->LetterCollection) << " for "
          << lesson->wordReading(asked.word);
      EXPECT_DOUBLE_EQ(comp().progressFill->scaleX(), double(i + 1) / count);
      const Paths praise = join({"sounds/thats_wright2.mp3"}, task(lesson->target().gloss));
      ASSERT_GE(after.size(), praise.size());
      EXPECT_EQ(Paths(after.end() - static_cast<long>(praise.size()), after.end()), praise)
          << "the row is read first, then the praise and the next word";
      EXPECT_FALSE(comp()[Ui::gonextSPR]->visible());
    } else {
      EXPECT_EQ(lesson->QuestionCounter, i) << "the finished round stays on the last word";
      ASSERT_FALSE(after.empty());
      EXPECT_EQ(after.back(), "sounds/congratulations.mp3")
          << "not accepted: " << joined(*lesson->LetterCollection);
    }
    lesson->DeleteAll();
  }
  if (c.spelling != Spelling::MarkBlocks) {
    EXPECT_GT(spelledOtherwise, 0) << "every word of the list spelt alike";
  }
  EXPECT_TRUE(comp()[Ui::gonextSPR]->visible());
  EXPECT_TRUE(comp()[Ui::ReviewLessonSPR]->visible());
  EXPECT_TRUE(comp()[Ui::nextLessonSPR]->visible());
  EXPECT_DOUBLE_EQ(comp().progressFill->scaleX(), 1);
  EXPECT_EQ(comp().textF->text(), "");
  clickAt(centreOf(*comp()[Ui::nextLessonSPR]));
  EXPECT_EQ(navigations, std::vector<int>{c.lesson + 1});
}

INSTANTIATE_TEST_SUITE_P(
    TheThreeLists, EveryWordTest,
    ::testing::Values(ListCase{6, &LessonContent::sound2Letter, 12}, ListCase{7, &LessonContent::sound3Letter, 19},
                      ListCase{8, &LessonContent::sound45Letter, 64},
                      ListCase{6, &LessonContent::sound2Letter, 12, Spelling::Letters},
                      ListCase{7, &LessonContent::sound3Letter, 19, Spelling::Letters},
                      ListCase{8, &LessonContent::sound45Letter, 64, Spelling::Letters},
                      ListCase{6, &LessonContent::sound2Letter, 12, Spelling::HiriqUnderAndBlock},
                      ListCase{7, &LessonContent::sound3Letter, 19, Spelling::HiriqUnderAndBlock},
                      ListCase{8, &LessonContent::sound45Letter, 64, Spelling::HiriqUnderAndBlock}),
    [](const auto& info) { return "Lesson" + std::to_string(info.param.lesson) + spellingName(info.param.spelling); });

// ---- What the check refuses ----

struct RowCase {
  const char* name;
  std::string entry;
  std::vector<Column> row;
  bool accepted;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowCheckTest : public Lesson6Test, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowCheckTest, TheRowMustHoldTheWordsOwnBlocks) {
  const RowCase& c = GetParam();
  make({c.entry});
  enter();
  // Low on the board, where the end-of-lesson panel leaves the row in view.
  build(c.row, RowRight, BoardLimitY + Under + 0.05);
  const std::size_t before = spoken().size();
  pressBuilt();
  settle();
  const Paths after = spokenSince(before);
  ASSERT_FALSE(after.empty());
  const std::string gloss = splitEntry(c.entry).gloss;
  if (c.accepted) {
    EXPECT_EQ(after.back(), "sounds/congratulations.mp3");
    EXPECT_TRUE(comp()[Ui::gonextSPR]->visible());
    // Finished, the round stays on its last word: the same row pressed
    // again repeats the finish.
    const std::size_t again = spoken().size();
    pressBuilt();
    settle();
    const Paths repeated = spokenSince(again);
    ASSERT_FALSE(repeated.empty());
    EXPECT_EQ(repeated.back(), "sounds/congratulations.mp3");
    EXPECT_EQ(lesson->QuestionCounter, 0);
  } else {
    const Paths again = tryAgain(gloss);
    ASSERT_GE(after.size(), again.size());
    EXPECT_EQ(Paths(after.end() - static_cast<long>(again.size()), after.end()), again);
    EXPECT_FALSE(comp()[Ui::gonextSPR]->visible());
    EXPECT_EQ(comp().textF->text(), taskText(gloss));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowCheckTest,
    ::testing::Values(
        RowCase{"TafStandsForTav", "object_marker.\u05D0\u05B6\u05EA", {{"Alef", "Segol"}, {"Taf", ""}}, true},
        RowCase{"TetIsNoTav", "object_marker.\u05D0\u05B6\u05EA", {{"Alef", "Segol"}, {"Tet", ""}}, false},
        RowCase{"TheMarkMustMatch", "object_marker.\u05D0\u05B6\u05EA", {{"Alef", "Zere"}, {"Taf", ""}}, false},
        RowCase{"FinalMem", "with.\u05E2\u05B4\u05DD", {{"Ain", "Chirik_Chaser"}, {"Mem_sofit", ""}}, true},
        RowCase{"MemForFinalMem", "with.\u05E2\u05B4\u05DD", {{"Ain", "Chirik_Chaser"}, {"Mem", ""}}, false},
        RowCase{"SilentAlef", "not.\u05DC\u05B9\u05D0", {{"Lamed", ""}, {"Cholam_chaser", ""}, {"Alef", ""}}, true},
        RowCase{"WithoutTheSilentAlef", "not.\u05DC\u05B9\u05D0", {{"Lamed", ""}, {"Cholam_chaser", ""}}, false},
        RowCase{"VetForBetWithDagesh", "come.\u05D1\u05BC\u05B9\u05D0",
                {{"Vet", ""}, {"Cholam_chaser", ""}, {"Alef", ""}}, false},
        RowCase{"ShinForSin", "carrying.\u05E0\u05B9\u05E9\u05C2\u05B5\u05D0",
                {{"Nun", ""}, {"Cholam_chaser", ""}, {"Shin", "Zere"}, {"Alef", ""}}, false},
        RowCase{"SinDot", "carrying.\u05E0\u05B9\u05E9\u05C2\u05B5\u05D0",
                {{"Nun", ""}, {"Cholam_chaser", ""}, {"Sin", "Zere"}, {"Alef", ""}}, true},
        RowCase{"HiriqUnderTheLetterBeforeTheYud", "for.\u05DB\u05BC\u05B4\u05D9",
                {{"Kaf", "Chirik_Chaser"}, {"Chirik_male", ""}}, true},
        // As the hint shows it: hiriq under the letter, a Yud beside it.
        RowCase{"HiriqAndYud", "for.\u05DB\u05BC\u05B4\u05D9", {{"Kaf", "Chirik_Chaser"}, {"Yud", ""}}, true},
        RowCase{"HiriqWithoutTheYud", "for.\u05DB\u05BC\u05B4\u05D9", {{"Kaf", "Chirik_Chaser"}}, false},
        RowCase{"YudWithoutTheHiriq", "for.\u05DB\u05BC\u05B4\u05D9", {{"Kaf", ""}, {"Yud", ""}}, false},
        RowCase{"VavWithHolam", "his_name.\u05E9\u05C1\u05B0\u05DE\u05D5\u05B9",
                {{"Shin", "Shva"}, {"Mem", ""}, {"Vav", ""}, {"Cholam_chaser", ""}}, true},
        RowCase{"HolamWithoutTheVav", "his_name.\u05E9\u05C1\u05B0\u05DE\u05D5\u05B9",
                {{"Shin", "Shva"}, {"Mem", ""}, {"Cholam_chaser", ""}}, false},
        // Alike in sound, not in writing.
        RowCase{"SamechForSin", "carrying.\u05E0\u05B9\u05E9\u05C2\u05B5\u05D0",
                {{"Nun", ""}, {"Cholam_chaser", ""}, {"Samech", "Zere"}, {"Alef", ""}}, false},
        RowCase{"PatachForKamaz", "then.\u05D0\u05B8\u05D6", {{"Alef", "Patach"}, {"Zain", ""}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A wrong row shows where it goes wrong ----

struct FlashCase {
  const char* name;
  std::string entry;
  std::vector<Column> row;
  std::size_t flashes;  // the block that flashes, counted in building order (each head, then its mark)
};

void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.name; }

class FlashTest : public Lesson6Test, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(FlashTest, TheFirstBlockThatDiffersFromTheWordFlashes) {
  const FlashCase& c = GetParam();
  make({c.entry});
  enter();
  build(c.row, RowRight, BoardLimitY + Under + 0.05);
  pressBuilt();
  const auto& objects = lesson->objects();
  ASSERT_LT(46 + c.flashes, objects.size());
  render::Object3D& block = *objects[46 + c.flashes];
  ASSERT_EQ(lesson->flashing().get(), &block) << "flashing: " << (lesson->flashing() ? lesson->flashing()->Name : "none");
  const glm::dvec4* own = block.Selected ? &block.SelectionColor : &block.DiffuseColor;
  std::vector<bool> shown;
  for (int f = 0; f < Scene3D::FlashFrames + 2; ++f) {
    frames(1);
    shown.push_back(block.MaterialColor == own);
  }
  EXPECT_FALSE(shown.front()) << "it takes the other colour at once";
  EXPECT_TRUE(shown[Scene3D::FlashHalfPeriod]) << "and its own again";
  EXPECT_FALSE(shown[2 * Scene3D::FlashHalfPeriod]);
  EXPECT_TRUE(shown.back());
  EXPECT_FALSE(lesson->flashing()) << "only for a moment";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FlashTest,
    ::testing::Values(
        FlashCase{"TetForTaf", "object_marker.\u05D0\u05B6\u05EA", {{"Alef", "Segol"}, {"Tet", ""}}, 2},
        FlashCase{"ZereForSegol", "object_marker.\u05D0\u05B6\u05EA", {{"Alef", "Zere"}, {"Taf", ""}}, 1},
        FlashCase{"WrongFirstLetter", "then.\u05D0\u05B8\u05D6", {{"Ain", "Kamaz"}, {"Zain", ""}}, 0},
        FlashCase{"MemForFinalMem", "with.\u05E2\u05B4\u05DD", {{"Ain", "Chirik_Chaser"}, {"Mem", ""}}, 2},
        FlashCase{"ALetterTooMany", "then.\u05D0\u05B8\u05D6", {{"Alef", "Kamaz"}, {"Zain", ""}, {"Bet", ""}}, 3},
        // Short: the last block flashes, after which something is missing.
        FlashCase{"WithoutTheSilentAlef", "not.\u05DC\u05B9\u05D0", {{"Lamed", ""}, {"Cholam_chaser", ""}}, 1},
        FlashCase{"HiriqWithoutTheYud", "for.\u05DB\u05BC\u05B4\u05D9", {{"Kaf", "Chirik_Chaser"}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lesson6Test, DroppingComparesNothingAndAPaletteBlockIsNeverRead) {
  make(LessonContent::builtIn().sound2Letter);
  enter();
  const std::size_t before = spoken().size();
  ASSERT_TRUE(dropCopy("Tet", {RowRight, RowY}));
  EXPECT_FALSE(lesson->LetterCollection.has_value());
  clickAt(faceCentre(*lesson, palette("Tet")));
  EXPECT_FALSE(lesson->LetterCollection.has_value());
  settle();
  EXPECT_EQ(spoken().size(), before) << "no reading, no verdict";
  EXPECT_EQ(lesson->QuestionCounter, 0);
}

// ---- The verdicts queued behind what plays ----

TEST_F(Lesson6Test, AfterTenWrongPressesAndARightOneThePraiseWaitsOnlyForWhatHasStarted) {
  const auto words = LessonContent::builtIn().sound2Letter;
  promptRecordings(words);
  make(words);
  enter();
  const std::string first = lesson->target().gloss;
  ASSERT_TRUE(dropCopy("Tet", {-5, RowY}));
  pressBuilt();
  EXPECT_EQ(*lesson->LetterCollection, HavaraTokens{"Tet"}) << "compared, though the prompt's guard holds the reading";
  // The prompt ends; the first request to try again starts.
  Paths played = playOut(task(first).size());
  EXPECT_EQ(played, task(first));
  for (int i = 0; i < 9; ++i) pressBuilt();
  build(rowFor(lesson->target().word));
  pressBuilt(47);
  ASSERT_EQ(lesson->QuestionCounter, 1);
  const std::string second = lesson->target().gloss;
  played = playOut();
  EXPECT_EQ(played, join(tryAgain(first), join({"sounds/thats_wright2.mp3"}, task(second))))
      << "the request that had started plays to its end; the nine after it never play";
  const Paths all = spoken();
  EXPECT_EQ(std::count(all.begin(), all.end(), "sounds/please.mp3"), 1);
}

// ---- The reading chosen ----

TEST_F(Lesson6Test, TheTaskSaysTheWordInTheReadingChosenWithAPauseOnEitherSide) {
  globals.dialect = "A";
  const auto words = LessonContent::builtIn().sound2Letter;
  promptRecordings(words);
  make(words);
  enter();
  const std::string first = lesson->target().gloss;
  const Paths played = playOut(task(first, "A").size());
  EXPECT_EQ(played, task(first, "A"));
  EXPECT_EQ(played.at(3), "sounds/A/" + lowerCase(first) + "2.mp3");
}

// ---- Every start speaks its own word ----

TEST_F(Lesson6Test, EnteringAgainWhileTheOldPromptPlaysSpeaksTheNewWord) {
  const auto words = LessonContent::builtIn().sound2Letter;
  promptRecordings(words);
  make(words);
  enter();
  auto oldPrompt = channelOf("sounds/drums.mp3");
  ASSERT_TRUE(oldPrompt && oldPrompt->isPlaying());
  clickAt(centreOf(*comp()[Ui::HomeMenu_Btn]));
  ASSERT_EQ(navigations, std::vector<int>{0});
  EXPECT_TRUE(oldPrompt->isPlaying()) << "leaving does not silence the lesson's speech";
  EXPECT_EQ(comp().textF->width(), WordBuildingLesson::PlainTextWidth);
  stage.removeChild(lesson.get());
  frames(40);
  enter();
  EXPECT_TRUE(oldPrompt->stopped);
  const std::string gloss = lesson->target().gloss;
  EXPECT_EQ(comp().textF->text(), taskText(gloss));
  EXPECT_EQ(comp().textF->width(), WordBuildingLesson::TaskTextWidth);
  EXPECT_EQ(playOut(), task(gloss)) << "the new word's prompt, whole, and nothing of the old one";
}

TEST_F(Lesson6Test, TheReviewBuildsTheBoardAgainAndAsksFromTheFirstWord) {
  const std::string entry = "then.\u05D0\u05B8\u05D6";
  promptRecordings({entry});
  make({entry});
  enter();
  build(rowFor(splitEntry(entry).word));
  pressBuilt();
  ASSERT_TRUE(comp()[Ui::ReviewLessonSPR]->visible());
  clickAt(centreOf(*comp()[Ui::ReviewLessonSPR]));
  EXPECT_FALSE(comp()[Ui::gonextSPR]->visible());
  EXPECT_FALSE(comp()[Ui::ReviewLessonSPR]->visible());
  EXPECT_EQ(lesson->objects().size(), 46u) << "the built row is gone";
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_DOUBLE_EQ(comp().progressFill->scaleX(), 0);
  EXPECT_TRUE(comp()[Ui::snd1_Btn]->visible()) << "the music is on again";
  EXPECT_EQ(comp().textF->text(), "Write \"then\" in Hebrew...");
  EXPECT_EQ(playOut(), task("then")) << "the new start silenced the old prompt and the congratulations";
}

// ---- What the learner's record keeps ----

// Each word built right, with the rows checked for it; the round's last word
// finishes the lesson once, and building it again afterwards adds nothing.
TEST_F(Lesson6Test, TheRecordKeepsEachWordBuiltWithItsTries) {
  RecordingLearner learner(globals, p);
  const std::vector<std::string> words = {"then.\u05D0\u05B8\u05D6", "sea.\u05D9\u05B8\u05DD"};
  promptRecordings(words);
  make(words, 7);
  enter();
  EXPECT_EQ(learner.lesson(7).opened, 1);
  const std::string first = lesson->target().gloss;
  ASSERT_TRUE(dropCopy("Tet", {-5, RowY}));
  pressBuilt();  // a wrong row
  pressBuilt();  // and again
  lesson->DeleteAll();
  build(rowFor(lesson->target().word));
  pressBuilt();
  ASSERT_EQ(lesson->QuestionCounter, 1);
  lesson->DeleteAll();
  const std::string second = lesson->target().gloss;
  build(rowFor(lesson->target().word));
  pressBuilt();
  ASSERT_TRUE(comp()[Ui::ReviewLessonSPR]->visible());
  pressBuilt();  // the finished round's last word once more
  const auto& kept = learner.lesson(7);
  ASSERT_EQ(kept.words.size(), 2u);
  EXPECT_EQ(kept.words[0].word, first);
  EXPECT_EQ(kept.words[0].tries, 3);
  EXPECT_EQ(kept.words[1].word, second);
  EXPECT_EQ(kept.words[1].tries, 1);
  EXPECT_TRUE(kept.finished);
  EXPECT_EQ(kept.finishes, 1);
  EXPECT_TRUE(learner.lesson(6).untouched());
}

// ---- The hint ----

class HintTest : public Lesson6Test {
 protected:
  // Pictures by the bytes of their file.
  std::map<std::string, platform::Picture> pictures;
  int decodes = 0;

  void SetUp() override {
    Lesson6Test::SetUp();
    decoder.decodeWith = [this](std::vector<std::uint8_t> bytes, PngSizeDecoder::OnReady ok,
                                PngSizeDecoder::OnError error) {
      ++decodes;
      p.scheduler.post([this, key = std::string(bytes.begin(), bytes.end()), ok, error] {
        auto it = pictures.find(key);
        if (it == pictures.end())
          error("not a picture");
        else
          ok(std::make_shared<platform::Picture>(it->second));
      });
    };
    make({"object_marker.\u05D0\u05B6\u05EA"});
  }
  static platform::Picture picture(int w, int h, const std::vector<std::uint32_t>& argb) {
    platform::Picture pic(w, h);
    for (int i = 0; i < w * h; ++i) pic.setPixel32(i % w, i / w, argb[static_cast<std::size_t>(i)]);
    return pic;
  }
  void hold() {
    const Point at = centreOf(*comp()[Ui::hint6]);
    move(at);
    press(at);
    settle();
  }
  void letGo() { release(centreOf(*comp()[Ui::hint6])); }
  // The word's picture as the hint shows it: on its card.
  std::shared_ptr<Image> shown() {
    if (lesson->showHint->numChildren() != 1) return nullptr;
    const auto card = std::dynamic_pointer_cast<Container>(lesson->showHint->childAt(0));
    if (!card || card->numChildren() != 1) return nullptr;
    return std::dynamic_pointer_cast<Image>(card->childAt(0));
  }
};

// (colour as 0xAARRGGBB, what the hint shows)
const std::vector<std::pair<std::uint32_t, std::uint32_t>> HintPixels = {
    {0xFF8B8B8B, 0xFF8B8B8B},  // on the line: stays
    {0xFF8B8B8C, 0},           // just above it: cleared
    {0xFFFFFFFF, 0},           // the paper
    {0xFF000000, 0xFF000000},  // the ink
    {0xFF8C0000, 0},           // a red above the line as a number
    {0xFF8AFFFF, 0xFF8AFFFF},  // light green and blue, but below the line as a number
    {0x80202020, 0x80202020},  // dark and half clear: keeps its alpha
    {0x00F0F0F0, 0},
};

TEST_F(HintTest, TheWordsPictureShowsWithItsLightPixelsClearWhileTheButtonIsHeld) {
  std::vector<std::uint32_t> block, script;
  for (const auto& [in, out] : HintPixels) block.push_back(in);
  script.assign(block.rbegin(), block.rend());
  p.files.add("maps/object_marker.png", "block picture");
  p.files.add("maps/object_marker2.png", "script picture");
  pictures["block picture"] = picture(4, 2, block);
  pictures["script picture"] = picture(2, 4, script);
  enter();
  struct Style {
    const char* name;
    DisplayObject& button;
    const char* file;
    int width;
    bool reversed;
  };
  for (const Style& s : {Style{"script", *comp()[Ui::Ktav_Btn], "maps/object_marker2.png", 2, true},
                         Style{"block", *comp()[Ui::Ashuri_Btn], "maps/object_marker.png", 4, false}}) {
    SCOPED_TRACE(s.name);
    clickAt(centreOf(s.button));
    frames(40);
    hold();
    EXPECT_EQ(p.files.reads.back(), s.file);
    EXPECT_TRUE(lesson->showHint->visible());
    auto image = shown();
    ASSERT_TRUE(image && image->picture());
    const platform::Picture& pic = *image->picture();
    ASSERT_EQ(pic.width(), s.width);
    EXPECT_EQ(image->smoothing(), Smoothing::Smooth);
    for (std::size_t i = 0; i < HintPixels.size(); ++i) {
      const std::size_t k = s.reversed ? HintPixels.size() - 1 - i : i;
      const int x = static_cast<int>(k) % pic.width(), y = static_cast<int>(k) / pic.width();
      EXPECT_EQ(pic.getPixel32(x, y), HintPixels[i].second) << std::hex << HintPixels[i].first;
    }
    letGo();
    EXPECT_FALSE(lesson->showHint->visible());
  }
  EXPECT_EQ(decodes, 2) << "read and decoded again on every press";
  EXPECT_EQ(lesson->objects().size(), 46u) << "the hint's presses are not the board's";
}

TEST_F(HintTest, TheHintShowsOnlyTheWordsInkLargeOnACardOverThePalette) {
  // A 100 x 200 picture with its ink, 30 x 50, at (40, 60); light paper
  // around it.
  platform::Picture page(100, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) page.setPixel32(x, y, x >= 40 && x < 70 && y >= 60 && y < 110 ? 0xFF102040 : 0xFFF0F0F0);
  // A long word: ink 160 wide and 40 high.
  platform::Picture wide(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) wide.setPixel32(x, y, x >= 20 && x < 180 && y >= 30 && y < 70 ? 0xFF000000 : 0xFFFFFFFF);
  p.files.add("maps/object_marker.png", "page");
  p.files.add("maps/object_marker2.png", "wide");
  pictures["page"] = page;
  pictures["wide"] = wide;
  enter();
  hold();
  auto image = shown();
  ASSERT_TRUE(image && image->picture());
  EXPECT_EQ(image->picture()->width(), 30) << "the ink alone";
  EXPECT_EQ(image->picture()->height(), 50);
  const Rect ink = image->boundsIn(lesson->UI.get());
  EXPECT_NEAR(ink.height, WordBuildingLesson::HintInkHeight, 1e-9);
  EXPECT_NEAR(ink.width, 30.0 * WordBuildingLesson::HintInkHeight / 50 * 0.8 / 0.3, 1e-9) << "stretched as shown whole";
  const Rect card = lesson->showHint->boundsIn(lesson->UI.get());
  EXPECT_NEAR(card.x + card.width / 2, WordBuildingLesson::HintCentreX, 1e-9);
  EXPECT_NEAR(card.y + card.height, WordBuildingLesson::HintBottom, 1e-9);
  EXPECT_LE(card.y + card.height, comp().textF->boundsIn(lesson->UI.get()).y) << "above the task";
  letGo();
  clickAt(centreOf(*comp()[Ui::Ktav_Btn]));
  frames(40);
  hold();
  image = shown();
  ASSERT_TRUE(image);
  const Rect long_ = image->boundsIn(lesson->UI.get());
  EXPECT_NEAR(long_.width, WordBuildingLesson::HintMaxWidth, 1e-9) << "too wide: narrowed to fit";
  EXPECT_NEAR(long_.height, 40 * WordBuildingLesson::HintMaxWidth / (160 * 0.8 / 0.3), 1e-9);
  letGo();
}

TEST_F(HintTest, AMissingOrUndecodablePictureShowsNothingAndLogsOneLine) {
  p.files.add("maps/object_marker.png", "block picture");
  p.files.add("maps/object_marker2.png", "not a PNG");
  pictures["block picture"] = picture(1, 1, {0xFF000000});
  enter();
  hold();
  ASSERT_TRUE(shown());
  letGo();
  clickAt(centreOf(*comp()[Ui::Ktav_Btn]));
  auto expectNothingAndOneLine = [&](const char* why) {
    SCOPED_TRACE(why);
    log.clear();
    hold();
    EXPECT_FALSE(shown()) << "nothing shows, the picture of before included";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("maps/object_marker2.png"), std::string::npos);
    letGo();
  };
  expectNothingAndOneLine("the script picture cannot be decoded");
  p.files.files.erase("maps/object_marker2.png");
  expectNothingAndOneLine("the script picture is missing");
  // The lesson goes on: the word is still accepted.
  build(rowFor(splitEntry("object_marker.\u05D0\u05B6\u05EA").word));
  pressBuilt();
  EXPECT_TRUE(comp()[Ui::gonextSPR]->visible());
}

TEST_F(HintTest, APressAnywhereElseHidesThePicture) {
  p.files.add("maps/object_marker.png", "block picture");
  pictures["block picture"] = picture(1, 1, {0xFF000000});
  enter();
  const Point at = centreOf(*comp()[Ui::hint6]);
  move(at);
  press(at);
  settle();
  release(Point{400, 440});  // let go somewhere else: the picture stays
  EXPECT_TRUE(lesson->showHint->visible());
  clickAt(Point{400, 440});
  EXPECT_FALSE(lesson->showHint->visible());
}

// ---- The lesson's own controls ----

TEST_F(Lesson6Test, EachLessonShowsItsTitleAndHelpAndLeadsToTheNext) {
  struct Case {
    int lesson;
    Ui title;
    double scale;
    Point at;
    Ui help;
  };
  for (const Case& c : {Case{6, Ui::LessonNum06, 0.36, {645, 15}, Ui::Help6Panel},
                        Case{7, Ui::LessonNum07, 0.32, {625, 5}, Ui::Help7Panel},
                        Case{8, Ui::LessonNum08, 0.32, {635, 10}, Ui::Help8Panel}}) {
    SCOPED_TRACE(c.lesson);
    make({"then.\u05D0\u05B8\u05D6"}, c.lesson);
    const Container& title = *comp()[c.title];
    EXPECT_EQ(title.parent(), lesson->UI.get());
    EXPECT_DOUBLE_EQ(title.scaleX(), c.scale);
    EXPECT_EQ(title.x(), c.at.x);
    EXPECT_EQ(title.y(), c.at.y);
    EXPECT_EQ(lesson->frame.helpPanel(), comp()[c.help]);
    EXPECT_EQ(lesson->frame.options().nextScene, c.lesson + 1);
  }
}

// ---- Where the task stands ----

TEST_F(Lesson6Test, TheTaskStandsBetweenThePaletteAndTheBuiltRowsClearOfTheToolbarInBothViews) {
  make(LessonContent::builtIn().sound3Letter);
  struct View {
    int width, height;
    bool full;
  };
  for (const View v : {View{800, 480, false}, View{800, 480, true}, View{1280, 800, false}, View{1280, 800, true}}) {
    SCOPED_TRACE(std::to_string(v.width) + "x" + std::to_string(v.height) + (v.full ? ", full screen" : ""));
    windowSize(v.width, v.height);
    enter();
    if (v.full) clickAt(centreOf(*comp()[Ui::FullScreen]));
    const auto& field = *comp().textF;
    ASSERT_TRUE(field.visible());
    ASSERT_TRUE(field.background().has_value()) << "on its banner";
    EXPECT_GE(contrast(field.format().color, *field.background()), 4.5);
    const Rect task = field.boundsIn(nullptr);
    // The lowest drawn point of the palette, and the highest of a block
    // resting as high as built blocks rest.
    auto drawnExtent = [&](const render::Object3D& block, glm::dvec3 at, bool lowest) {
      double best = lowest ? -1e9 : 1e9;
      for (const glm::dvec3& c : block.BoundingBox) {
        glm::dmat4 m = block.modelToWorld;
        m[3] = glm::dvec4(at, 1);
        const Point p = drawnAt(*lesson, glm::dvec3(m * glm::dvec4(c, 1)));
        best = lowest ? std::max(best, p.y) : std::min(best, p.y);
      }
      return best;
    };
    double paletteBottom = -1e9;
    for (std::size_t i = 1; i < 46; ++i) {
      const auto& b = *lesson->objects()[i];
      paletteBottom = std::max(paletteBottom, drawnExtent(b, glm::dvec3(b.posX, b.posY, b.posZ), true));
    }
    const double bandTop =
        drawnExtent(palette("Bet"), glm::dvec3(0, WordBuildingLesson::BandTop, Scene3D::BoardZ), false);
    EXPECT_LE(paletteBottom, task.y + 0.5) << "clear of the palette";
    EXPECT_LE(task.y + task.height, bandTop + 0.5) << "clear of the built rows";
    for (const auto& control : lesson->UI->children()) {
      if (!control->visible() || control.get() == &field || !control->mouseEnabled()) continue;
      const Rect r = control->boundsIn(nullptr);
      const bool apart = r.x >= task.x + task.width || r.x + r.width <= task.x || r.y >= task.y + task.height ||
                         r.y + r.height <= task.y;
      EXPECT_TRUE(apart) << control->name() << " lies on the task";
    }
    EXPECT_EQ(lesson->BuildTop, WordBuildingLesson::BandTop);
    clickAt(centreOf(*comp()[Ui::HomeMenu_Btn]));
    stage.removeChild(lesson.get());
    frames(40);
  }
}

TEST_F(Lesson6Test, TheFullScreenViewKeepsTheEraseButtonAtTheCorner) {
  make(LessonContent::builtIn().sound2Letter);
  enter();
  clickAt(centreOf(*comp()[Ui::FullScreen]));
  EXPECT_TRUE(comp()[Ui::Erase_btn]->visible());
  EXPECT_EQ(comp()[Ui::Erase_btn]->x(), 20);
  EXPECT_EQ(comp()[Ui::Erase_btn]->y(), 432);
  EXPECT_TRUE(comp().textF->visible()) << "the task stays";
  EXPECT_TRUE(comp()[Ui::hint6]->visible()) << "the hint button stays, at its corner";
  EXPECT_EQ(comp()[Ui::hint6]->x(), WordBuildingLesson::HintCorner.x);
  EXPECT_EQ(comp()[Ui::hint6]->y(), WordBuildingLesson::HintCorner.y);
  ASSERT_TRUE(dropCopy("Bet", {0, RowY}));
  clickAt(centreOf(*comp()[Ui::Erase_btn]));
  EXPECT_EQ(lesson->objects().size(), 46u);
  clickAt(centreOf(*comp()[Ui::SmallScreen]));
  EXPECT_EQ(comp()[Ui::Erase_btn]->x(), 90);
  EXPECT_EQ(comp()[Ui::Erase_btn]->y(), 380);
  EXPECT_TRUE(comp()[Ui::hint6]->visible());
  EXPECT_EQ(comp()[Ui::hint6]->x(), 220) << "back in its place";
  EXPECT_EQ(comp()[Ui::hint6]->y(), 368);
}

}  // namespace
}  // namespace lumeno::testing
