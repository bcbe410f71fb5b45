// Lesson 2, the order of the alphabet: the table and its places, the lock
// rule at its boundary, a place that another block holds, the count and the
// end at 31, the hint in each letter style, a drag released over the hint
// button, the letter style, the review and a new visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/LessonContent.h"
#include "lessons/AlphabetOrderLesson.h"
#include "lessons/RecordingLearner.h"
#include "platform/Log.h"

namespace lumeno::testing {
namespace {

constexpr const char* Music = "sounds/s.mp3";
constexpr const char* Praise = "sounds/thats_wright2.mp3";
constexpr const char* Drums = "sounds/drums.mp3";
constexpr const char* Congratulations = "sounds/congratulations.mp3";

// The places of the table, written from the lesson's description: eight
// columns from the right, four rows from the top, the 32nd position empty.
const double PlaceX[] = {4.2, 2.8, 1.4, 0, -1.4, -2.8, -4.2, -5.6};
const double PlaceY[] = {15.3, 13.6, 11.9, 10.2};
glm::dvec3 placeOf(int letter) { return glm::dvec3(PlaceX[letter % 8], PlaceY[letter / 8], -22); }

// Where blocks are put out of the way: below the table's last row, more
// than 1.4 from every place and 1.4 apart (so they never stack).
glm::dvec2 parking(int n) { return glm::dvec2(4.2 - 1.4 * n, 8.6); }

class Lesson2Test : public BoardFixture {
 protected:
  std::vector<std::string> letters = LessonContent::builtIn().Alef_Bet_Letters;
  std::shared_ptr<AlphabetOrderLesson> lesson = Scene3D::create<AlphabetOrderLesson>(globals, letters);
  UserInterface& comp = lesson->comp;
  Point pointer_;

  void SetUp() override {
    BoardFixture::SetUp();
    recordings({Music, Praise, Drums, Congratulations, "sounds/click.mp3", "sounds/clickerx.mp3"});
  }
  void TearDown() override {
    platform::setTraces("");
    BoardFixture::TearDown();
  }

  // The next board puts the letter order[i] (its place in the alphabet) at
  // place i: the random numbers that make the shuffle give that order.
  void arrange(const std::vector<int>& order) {
    std::vector<int> list(31);
    std::iota(list.begin(), list.end(), 0);
    for (int i = 30; i >= 0; --i) {
      const auto j = std::find(list.begin(), list.begin() + i + 1, order[i]) - list.begin();
      p.system.randomValues.push_back((static_cast<double>(j) + 0.5) / (i + 1));
      std::swap(list[j], list[i]);
    }
  }
  // Every letter on its own place but for the pairs given, which swap places.
  void arrangeSwapped(const std::vector<std::pair<int, int>>& pairs) {
    std::vector<int> order(31);
    std::iota(order.begin(), order.end(), 0);
    for (auto [a, b] : pairs) std::swap(order[a], order[b]);
    arrange(order);
  }
  void enter() { show(lesson); }
  void leaveAndEnterAgain() { leaveAndShowAgain(lesson, *comp[Ui::HomeMenu_Btn]); }

  std::vector<std::string> boardOrder() {
    std::vector<std::string> names;
    for (std::size_t i = 2; i < lesson->objects().size(); ++i) names.push_back(lesson->objects()[i]->Name);
    return names;
  }
  render::Object3D& block(int letter) {
    for (std::size_t i = 2; i < lesson->objects().size(); ++i)
      if (lesson->objects()[i]->Name == letters[letter]) return *lesson->objects()[i];
    ADD_FAILURE() << "no block " << letters[letter];
    return *lesson->objects()[0];
  }
  glm::dvec3 at(int letter) {
    const auto& b = block(letter);
    return glm::dvec3(b.posX, b.posY, b.posZ);
  }

  // Presses the block where its face is drawn; the pointer stays down.
  void grab(int letter) {
    pointer_ = faceCentre(*lesson, block(letter));
    move(pointer_);
    press(pointer_);
    ASSERT_TRUE(lesson->picked.has_value()) << "nothing picked at " << letters[letter];
    ASSERT_EQ(lesson->picked->obj.get(), &block(letter));
  }
  // Moves the held block in one step to the world point (x, y).
  void holdAt(glm::dvec2 where) {
    pointer_ = dropPoint(*lesson, *lesson->picked, where);
    move(pointer_);
  }
  void letGo() { release(pointer_); }
  void put(int letter, glm::dvec2 where) {
    grab(letter);
    holdAt(where);
    letGo();
  }
  // Presses a block on its own place and moves it a little: it locks.
  void nudge(int letter) {
    grab(letter);
    const glm::dvec3 place = placeOf(letter);
    holdAt(glm::dvec2(place.x + 0.2, place.y - 0.2));
    letGo();
  }

  int played(const std::string& path) {
    settle();
    return static_cast<int>(std::count_if(p.sound.channels.begin(), p.sound.channels.end(),
                                          [&](const auto& c) { return c->path == path; }));
  }
  bool musicPlaying() {
    for (const auto& c : p.sound.channels)
      if (c->path == Music && c->isPlaying()) return true;
    return false;
  }
  // Lets the text reader play to its end, each recording in turn; returns
  // what it played from the one sounding now.
  std::vector<std::string> speakThrough() {
    std::vector<std::string> spoken;
    for (int guard = 0; guard < 10; ++guard) {
      settle();
      std::shared_ptr<platform::testing::FakeChannel> current;
      for (const auto& c : p.sound.playingChannels())
        if (c->path != Music && c->path != "sounds/click.mp3" && c->path != "sounds/clickerx.mp3") current = c;
      if (!current) break;
      spoken.push_back(current->path);
      current->finish();
    }
    return spoken;
  }
  double progress() const { return comp.progressFill->scaleX(); }
  bool endPanelShown() const {
    return comp[Ui::gonextSPR]->visible() && comp[Ui::ReviewLessonSPR]->visible() && comp[Ui::nextLessonSPR]->visible();
  }
  void pressAndRelease(const DisplayObject& control) {
    const Point c = centreOf(control);
    move(c);
    press(c);
    release(c);
    frames(40);
  }
};

TEST_F(Lesson2Test, EntryLaysTheTableAndEveryLetterOnAPlaceWhoseGoalIsItsOwnLetter) {
  enter();
  auto& list = lesson->objects();
  ASSERT_EQ(list.size(), 33u);
  EXPECT_EQ(list[0]->Name, "BackGround");
  EXPECT_FALSE(list[0]->IsSelectable);

  const render::Object3D& table = *list[1];
  EXPECT_EQ(table.Name, "Table");
  EXPECT_FALSE(table.IsSelectable);
  EXPECT_EQ(glm::dvec3(table.posX, table.posY, table.posZ), glm::dvec3(0, 15.5, -28));
  EXPECT_NEAR(table.size(), 6.6, 1e-12);
  EXPECT_EQ(table.texture, lesson->blocks().texture("table"));
  // A half turn about Y only: x and z change sign, y does not.
  EXPECT_NEAR(table.modelToWorld[0][0], -1.7, 1e-9);
  EXPECT_NEAR(table.modelToWorld[1][1], 0.9, 1e-9);
  EXPECT_NEAR(table.modelToWorld[2][2], -0.1, 1e-9);

  std::vector<std::string> seen;
  int onOwnPlace = 0;
  for (int i = 0; i < 31; ++i) {
    const render::Object3D& b = *list[2 + i];
    SCOPED_TRACE(b.Name);
    const auto letter = std::find(letters.begin(), letters.end(), b.Name) - letters.begin();
    ASSERT_LT(letter, 31);
    seen.push_back(b.Name);
    EXPECT_NEAR(b.posX, PlaceX[i % 8], 1e-9);
    EXPECT_NEAR(b.posY, PlaceY[i / 8], 1e-9);
    EXPECT_EQ(b.posZ, -22);
    ASSERT_TRUE(b.TargetPosition.has_value());
    EXPECT_NEAR(glm::distance(*b.TargetPosition, placeOf(static_cast<int>(letter))), 0, 1e-9);
    EXPECT_EQ(b.Index, i);
    EXPECT_NEAR(b.size(), 1, 1e-12);
    EXPECT_TRUE(b.IsSelectable);
    EXPECT_FALSE(b.Locked);
    EXPECT_FALSE(b.isClonable);
    EXPECT_EQ(b.texture, lesson->blocks().texture(b.Name));
    onOwnPlace += static_cast<int>(letter) == i;
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "every letter once";
  EXPECT_LT(onOwnPlace, 31) << "the letters are shuffled";
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(progress(), 0);
  EXPECT_FALSE(lesson->ReadWhenClicked);
  EXPECT_TRUE(musicPlaying());
  EXPECT_FALSE(comp[Ui::gonextSPR]->visible());
}

TEST_F(Lesson2Test, TheBoardTraceNamesTheObjectsInListOrder) {
  platform::setTraces("sounds,board");
  enter();
  std::string expected = "board: Scene3D2: BackGround Table";
  for (const auto& name : boardOrder()) expected += " " + name;
  EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end());
}

TEST_F(Lesson2Test, ABlockLocksOnceWithin14OfItsPlaceInXYAndZ) {
  // Letters 0 and 1, 2 and 3, 4 and 5 swap places; the rest lie on their own.
  arrangeSwapped({{0, 1}, {2, 3}, {4, 5}});
  enter();
  // Clearing the places of letters 0, 2 and 4: each block moved away lies on
  // another's goal now, so none of them locks on the way.
  put(1, parking(0));
  put(5, {-1.4, 16.75});  // 1.45 above the place of letter 4
  put(3, {-1.4, 16.75});  // on top of letter 5
  EXPECT_EQ(at(3).z, -22 + 1.2);
  for (int l : {1, 3, 5}) EXPECT_FALSE(block(l).Locked) << letters[l];
  EXPECT_EQ(lesson->QuestionCounter, 0);

  // x: from the right of letter 0's place.
  grab(0);
  EXPECT_FALSE(lesson->PlaceTaken);
  holdAt({4.2 + 1.41, 15.3});
  EXPECT_FALSE(block(0).Locked);
  holdAt({4.2 + 1.39, 15.3});
  EXPECT_TRUE(block(0).Locked);
  EXPECT_EQ(at(0), *block(0).TargetPosition) << "put exactly on its place";
  EXPECT_EQ(glm::dvec3(block(0).modelToWorld[3]), *block(0).TargetPosition);
  EXPECT_NEAR(std::abs(block(0).modelToWorld[0][0]), 0.9, 1e-12) << "still shown pressed";
  holdAt({0, 12});
  EXPECT_EQ(at(0), *block(0).TargetPosition) << "a locked block moves no more";
  letGo();
  EXPECT_NEAR(std::abs(block(0).modelToWorld[0][0]), 1, 1e-12);
  EXPECT_EQ(lesson->QuestionCounter, 1);
  EXPECT_EQ(played(Praise), 1);

  // y: from below letter 2's place, riding on the block of the next row.
  grab(2);
  holdAt({1.4, 15.3 - 1.41});
  EXPECT_EQ(at(2).z, -22 + 1.2) << "on the block below";
  EXPECT_FALSE(block(2).Locked);
  holdAt({1.4, 15.3 - 1.39});
  EXPECT_TRUE(block(2).Locked) << "1.2 above the plane is within 1.4";
  EXPECT_EQ(at(2), *block(2).TargetPosition);
  letGo();
  EXPECT_EQ(played(Praise), 2);

  // z: over the stack of two beside letter 4's place the block rides 2.4 up
  // and does not lock; clear of the stack, it does.
  grab(4);
  holdAt({-1.4, 15.4});
  EXPECT_EQ(at(4).z, -22 + 2.4);
  EXPECT_FALSE(block(4).Locked);
  holdAt({-1.4, 15.2});
  EXPECT_TRUE(block(4).Locked);
  letGo();
  EXPECT_EQ(lesson->QuestionCounter, 3);
  EXPECT_NEAR(progress(), 3.0 / 31, 1e-12);
  EXPECT_EQ(played(Praise), 3);
}

TEST_F(Lesson2Test, ABlockWhosePlaceIsTakenAtThePressDoesNotLockUntilPressedAgainOnceItIsFree) {
  // Letter 1 lies on letter 0's place and letter 0 on letter 1's.
  arrangeSwapped({{0, 1}});
  enter();
  grab(0);
  EXPECT_TRUE(lesson->PlaceTaken);
  holdAt({4.2, 15.3});
  EXPECT_FALSE(block(0).Locked) << "brought right onto its place";
  EXPECT_EQ(at(0).z, -22 + 1.2) << "it lies on the block that holds the place";
  letGo();
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(played(Praise), 0);

  // Off again (the place is still taken), then the other block goes.
  put(0, parking(0));
  EXPECT_FALSE(block(0).Locked);
  put(1, {5.7, 12.5});
  EXPECT_FALSE(block(1).Locked);
  // A block lying on another one near the place does not hold it: letter 1
  // at 1.5 to the right, letter 7 on top of it, 0.3 from the place.
  put(1, {4.2 + 1.5, 15.3});
  put(7, {4.2 + 0.3, 15.3});
  EXPECT_EQ(at(7).z, -22 + 1.2);
  grab(0);
  EXPECT_FALSE(lesson->PlaceTaken);
  holdAt({4.2 - 1.3, 15.3});  // from the left, clear of the two blocks
  EXPECT_TRUE(block(0).Locked);
  letGo();
  EXPECT_EQ(lesson->QuestionCounter, 1);
  EXPECT_EQ(played(Praise), 1);
}

TEST_F(Lesson2Test, ABlockOnItsOwnPlaceCountsOnlyWhenMovedAndALockedOneNeverAgain) {
  arrangeSwapped({});
  enter();
  const Point face = faceCentre(*lesson, block(0));
  clickAt(face);
  EXPECT_FALSE(block(0).Locked) << "a press without a move";
  EXPECT_EQ(lesson->QuestionCounter, 0);
  nudge(0);
  EXPECT_TRUE(block(0).Locked);
  EXPECT_EQ(lesson->QuestionCounter, 1);
  frames(40);
  grab(0);
  holdAt({-3, 9});
  letGo();
  EXPECT_EQ(at(0), placeOf(0));
  EXPECT_EQ(lesson->QuestionCounter, 1);
  EXPECT_EQ(played(Praise), 1);
}

TEST_F(Lesson2Test, EachLockFillsOne31stAndThe31stEndsTheLesson) {
  arrangeSwapped({});
  enter();
  for (int l = 0; l < 30; ++l) {
    nudge(l);
    ASSERT_EQ(lesson->QuestionCounter, l + 1);
    EXPECT_NEAR(progress(), (l + 1) / 31.0, 1e-12);
  }
  EXPECT_EQ(speakThrough(), (std::vector<std::string>{Praise, Drums})) << "praise for every block placed";
  EXPECT_FALSE(comp[Ui::gonextSPR]->visible());
  EXPECT_TRUE(musicPlaying());
  nudge(30);
  EXPECT_EQ(lesson->QuestionCounter, 31);
  EXPECT_EQ(progress(), 1);
  EXPECT_TRUE(endPanelShown());
  EXPECT_FALSE(musicPlaying());
  EXPECT_TRUE(comp[Ui::snd2_Btn]->visible()) << "the music button shows it is off";
  EXPECT_EQ(speakThrough(), (std::vector<std::string>{Praise, Drums, Congratulations}));
  for (int l = 0; l < 31; ++l) EXPECT_TRUE(block(l).Locked);
  clickAt(centreOf(*comp[Ui::nextLessonSPR]));
  EXPECT_EQ(navigations, std::vector<int>{3});
  EXPECT_TRUE(context()->isDisposed());
}

TEST_F(Lesson2Test, TheHintShowsTheChartOfTheLetterStyleWhileTheButtonIsHeld) {
  enter();
  const auto& children = lesson->UI->children();
  ASSERT_GE(children.size(), 3u);
  EXPECT_EQ(children[1], comp[Ui::Hint]) << "under every control (after the layout's frame)";
  EXPECT_EQ(children[2], comp[Ui::Hint2]);
  for (const auto& hint : {comp[Ui::Hint], comp[Ui::Hint2]}) {
    EXPECT_EQ(hint->x(), 69);
    EXPECT_EQ(hint->y(), 57);
    EXPECT_NEAR(hint->width(), 644, 1e-9);
    EXPECT_NEAR(hint->height(), 384, 1e-9);
    EXPECT_FALSE(hint->visible());
  }
  const Point button = centreOf(*comp[Ui::Hint_Btn]);
  struct Case {
    const DisplayObject* styleButton;
    std::shared_ptr<Container> shown, hidden;
  };
  for (const Case& c : {Case{comp[Ui::Ashuri_Btn].get(), comp[Ui::Hint], comp[Ui::Hint2]},
                        Case{comp[Ui::Ktav_Btn].get(), comp[Ui::Hint2], comp[Ui::Hint]}}) {
    SCOPED_TRACE(c.styleButton->name());
    pressAndRelease(*c.styleButton);
    move(button);
    press(button);
    EXPECT_TRUE(c.shown->visible()) << "the press that shows it does not close it";
    EXPECT_FALSE(c.hidden->visible());
    release(button);
    EXPECT_FALSE(comp[Ui::Hint]->visible() || comp[Ui::Hint2]->visible());
    frames(40);
  }

  // Let go elsewhere: the chart stays until the next press, which picks nothing.
  pressAndRelease(*comp[Ui::Ashuri_Btn]);
  move(button);
  press(button);
  move(Point{400, 300});
  release(Point{400, 300});
  EXPECT_TRUE(comp[Ui::Hint]->visible());
  move(faceCentre(*lesson, *lesson->objects()[10]));
  press(faceCentre(*lesson, *lesson->objects()[10]));
  EXPECT_FALSE(comp[Ui::Hint]->visible());
  EXPECT_FALSE(lesson->picked.has_value()) << "the press landed on the chart";
}

TEST_F(Lesson2Test, ADragLetGoOverTheHintButtonEndsLikeAnyOther) {
  arrangeSwapped({{0, 1}});
  enter();
  grab(1);  // its place is taken: it will not lock
  const Point button = centreOf(*comp[Ui::Hint_Btn]);
  move(button);
  const glm::dvec3 there = at(1);
  EXPECT_NE(there, placeOf(0));
  release(button);
  EXPECT_FALSE(lesson->picked.has_value());
  EXPECT_FALSE(lesson->MouseIsDown);
  EXPECT_NEAR(std::abs(block(1).modelToWorld[0][0]), 1, 1e-12) << "full size again";
  EXPECT_EQ(glm::dvec3(block(1).modelToWorld[3]), there);
  EXPECT_FALSE(comp[Ui::Hint]->visible() || comp[Ui::Hint2]->visible());
  move(Point{300, 300});
  EXPECT_EQ(at(1), there) << "nothing is held any more";
}

TEST_F(Lesson2Test, TheLetterStyleSwitchLeavesTheBackdropAndTheTableAlone) {
  enter();
  auto& blocks = lesson->blocks();
  const auto backdrop = lesson->objects()[0]->texture;
  const auto table = lesson->objects()[1]->texture;
  clickAt(centreOf(*comp[Ui::Ktav_Btn]));
  EXPECT_TRUE(lesson->frame.ScriptMode);
  EXPECT_EQ(lesson->objects()[0]->texture, backdrop);
  EXPECT_EQ(lesson->objects()[1]->texture, table);
  for (std::size_t i = 2; i < 33; ++i) {
    const auto& b = *lesson->objects()[i];
    EXPECT_EQ(b.texture, blocks.texture(b.Name, board::LetterStyle::Script)) << b.Name;
  }
}

TEST_F(Lesson2Test, AReviewLaysANewBoardInPlainLettersWithNothingPiledUp) {
  arrangeSwapped({});
  enter();
  for (int l = 0; l < 31; ++l) nudge(l);
  ASSERT_TRUE(endPanelShown());
  clickAt(centreOf(*comp[Ui::Ktav_Btn]));
  frames(40);
  const auto textures = context()->textures.size();
  const auto contexts = p.gpu.contexts.size();

  clickAt(centreOf(*comp[Ui::ReviewLessonSPR]));
  settle();
  ASSERT_EQ(lesson->objects().size(), 33u);
  std::vector<std::string> alphabet(letters.begin(), letters.begin() + 31);
  EXPECT_NE(boardOrder(), alphabet) << "a new arrangement";
  for (std::size_t i = 2; i < 33; ++i) {
    const auto& b = *lesson->objects()[i];
    EXPECT_FALSE(b.Locked) << b.Name;
    EXPECT_EQ(b.texture, lesson->blocks().texture(b.Name)) << "plain letters: " << b.Name;
  }
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(progress(), 0);
  EXPECT_FALSE(comp[Ui::gonextSPR]->visible() || comp[Ui::ReviewLessonSPR]->visible() ||
               comp[Ui::nextLessonSPR]->visible());
  EXPECT_TRUE(musicPlaying());
  EXPECT_TRUE(comp[Ui::snd1_Btn]->visible());
  EXPECT_EQ(p.gpu.contexts.size(), contexts);
  EXPECT_EQ(context()->textures.size(), textures) << "the same textures serve the new board";

  // The hint still follows the style; one lock counts once and is praised once.
  const Point button = centreOf(*comp[Ui::Hint_Btn]);
  move(button);
  press(button);
  EXPECT_TRUE(comp[Ui::Hint2]->visible());
  release(button);
  frames(40);
  const int praised = played(Praise);
  // The block on the first letter's place goes out of the way (unless it is
  // the first letter: then it locks as it is moved), and the first letter
  // goes to its place.
  const std::string& onFirstPlace = lesson->objects()[2]->Name;
  const int other = static_cast<int>(std::find(letters.begin(), letters.end(), onFirstPlace) - letters.begin());
  if (other != 0) put(other, {5.7, 9.0});
  grab(0);
  holdAt({4.2, 15.3});
  letGo();
  EXPECT_TRUE(block(0).Locked);
  EXPECT_EQ(lesson->QuestionCounter, 1);
  EXPECT_EQ(played(Praise), praised + 1);
}

TEST_F(Lesson2Test, LeavingBeforeTheEndAndComingBackStartsAfresh) {
  arrangeSwapped({});
  enter();
  nudge(0);
  nudge(1);
  const auto before = boardOrder();
  leaveAndEnterAgain();
  EXPECT_NE(boardOrder(), before);
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(progress(), 0);
  for (std::size_t i = 2; i < 33; ++i) EXPECT_FALSE(lesson->objects()[i]->Locked);
  EXPECT_TRUE(musicPlaying());
}

// The learner's record keeps each finished table with its time from the
// board's laying out to its last letter; a table left unfinished, or one
// laid out again, starts the time anew.
TEST_F(Lesson2Test, TheRecordKeepsEachFinishedTableWithItsTime) {
  RecordingLearner learner(globals, p);
  arrangeSwapped({});
  enter();
  p.system.steadyNow += 100;  // a table left before its end
  nudge(0);
  arrangeSwapped({});
  leaveAndEnterAgain();
  EXPECT_EQ(learner.lesson(2).opened, 2);
  EXPECT_TRUE(learner.lesson(2).tables.empty());
  for (int l = 0; l < 31; ++l) {
    p.system.steadyNow += 1.5;
    nudge(l);
  }
  ASSERT_TRUE(endPanelShown());
  ASSERT_EQ(learner.lesson(2).tables.size(), 1u);
  EXPECT_DOUBLE_EQ(learner.lesson(2).tables[0].seconds, 46.5);
  EXPECT_TRUE(learner.lesson(2).finished);
  // Once more: a new board, a new time.
  arrangeSwapped({});
  pressAndRelease(*comp[Ui::ReviewLessonSPR]);
  settle();
  p.system.steadyNow += 1000;
  for (int l = 0; l < 31; ++l) nudge(l);
  ASSERT_EQ(learner.lesson(2).tables.size(), 2u);
  EXPECT_DOUBLE_EQ(learner.lesson(2).tables[1].seconds, 1000);
  EXPECT_EQ(learner.lesson(2).finishes, 2);
}

}  // namespace
}  // namespace lumeno::testing
