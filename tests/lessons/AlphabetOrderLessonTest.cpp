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
#include "support/RecordingLearner.h"
#include "platform/Log.h"

namespace lumeno::testing {
namespace {

constexpr const char* Music = "sounds/s.mp3";
constexpr const char* Praise = "sounds/thats_wright2.mp3";
constexpr const char* Drums = "sounds/drums.mp3";
constexpr const char* Congratulations = "sounds/congratulations.mp3";
constexpr const char* NotThere = "sounds/not_there.mp3";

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
  // Whether the letter lies on its own place, and whether some other block
  // lies on it (the lesson's place test: 1.35 in x and y, 0.75 in z).
  bool atHome(int letter) { return glm::distance(at(letter), placeOf(letter)) < 1e-9; }
  bool placeHeld(int letter) {
    const glm::dvec3 goal = placeOf(letter);
    for (std::size_t i = 2; i < lesson->objects().size(); ++i) {
      const render::Object3D& b = *lesson->objects()[i];
      if (b.Name == letters[letter]) continue;
      if (std::abs(b.posX - goal.x) <= 1.35 && std::abs(b.posY - goal.y) <= 1.35 && std::abs(b.posZ - goal.z) <= 0.75)
        return true;
    }
    return false;
  }
  // A spot of the board where no block lies (the table's 32nd position
  // first, then below the table).
  glm::dvec2 freeSpot() {
    std::vector<glm::dvec2> spots{{-5.6, 10.2}};
    for (int n = 0; n < 9; ++n) spots.push_back(parking(n));
    for (const glm::dvec2& spot : spots) {
      bool free = true;
      for (std::size_t i = 2; i < lesson->objects().size() && free; ++i) {
        const render::Object3D& b = *lesson->objects()[i];
        free = std::abs(b.posX - spot.x) >= 1.3 || std::abs(b.posY - spot.y) >= 1.5;
      }
      if (free) return spot;
    }
    ADD_FAILURE() << "no free spot";
    return spots.front();
  }
  int countAtHome() {
    int n = 0;
    for (int l = 0; l < 31; ++l) n += atHome(l);
    return n;
  }
  // One move of a learner who touches only the letters not on their own
  // places: one whose place is free goes there and locks (true); when none
  // can, one goes out of the way to a free spot (false).
  bool stepTowardsTheEnd() {
    int stuck = -1;
    for (int l = 0; l < 31; ++l) {
      if (atHome(l)) continue;
      if (!placeHeld(l)) {
        const int before = lesson->QuestionCounter;
        put(l, glm::dvec2(placeOf(l)));
        settle();  // the praise starts before the next move
        EXPECT_TRUE(block(l).Locked) << letters[l] << " brought onto its free place";
        EXPECT_EQ(lesson->QuestionCounter, before + 1);
        return true;
      }
      if (stuck < 0) stuck = l;
    }
    if (stuck >= 0) {
      const glm::dvec2 spot = freeSpot();
      put(stuck, spot);
      EXPECT_NEAR(glm::distance(glm::dvec2(at(stuck)), spot), 0, 1e-6) << letters[stuck] << " out of the way";
    }
    return false;
  }
  // Moves letters as above until the end-of-lesson panel shows (or it is
  // clear that it never will).
  void finishBoard() {
    for (int moves = 0; moves < 100 && !endPanelShown() && !HasFailure(); ++moves) stepTowardsTheEnd();
  }
  void lockOne() {
    for (int moves = 0; moves < 3 && !stepTowardsTheEnd() && !HasFailure(); ++moves) {
    }
  }
  glm::dvec4 drawnColour(int letter) { return *block(letter).MaterialColor; }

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
    EXPECT_EQ(b.Locked, static_cast<int>(letter) == i) << "placed from the start when on its own place";
    EXPECT_FALSE(b.isClonable);
    EXPECT_EQ(b.texture, lesson->blocks().texture(b.Name));
    onOwnPlace += static_cast<int>(letter) == i;
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "every letter once";
  EXPECT_LT(onOwnPlace, 31) << "the letters are shuffled";
  EXPECT_EQ(lesson->QuestionCounter, onOwnPlace);
  EXPECT_NEAR(progress(), onOwnPlace / 31.0, 1e-12);
  EXPECT_EQ(played(Praise), 0) << "no praise for what the shuffle did";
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

TEST_F(Lesson2Test, ABlockLocksOnceWithin14OfItsPlaceAlsoWhenHeldOverAnother) {
  // Letters 0 and 1, 2 and 3, 4 and 5 swap places; the rest lie on their
  // own, placed from the start.
  arrangeSwapped({{0, 1}, {2, 3}, {4, 5}});
  enter();
  EXPECT_EQ(lesson->QuestionCounter, 25);
  // Clearing the places of letters 0, 2 and 4: each block moved away lies on
  // no goal now, so none of them locks on the way.
  put(1, parking(0));
  put(3, parking(1));
  put(5, {-1.4, 16.75});  // 1.45 above the place of letter 4
  for (int l : {1, 3, 5}) EXPECT_FALSE(block(l).Locked) << letters[l];
  EXPECT_EQ(lesson->QuestionCounter, 25);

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
  EXPECT_EQ(lesson->QuestionCounter, 26);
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

  // The last: from its place in the row, straight onto its own.
  grab(4);
  holdAt({-1.4, 15.3});
  EXPECT_TRUE(block(4).Locked);
  letGo();
  EXPECT_EQ(lesson->QuestionCounter, 28);
  EXPECT_NEAR(progress(), 28.0 / 31, 1e-12);
  EXPECT_EQ(played(Praise), 3);
}

TEST_F(Lesson2Test, ABlockWhosePlaceIsTakenAtThePressDoesNotLockUntilPressedAgainOnceItIsFree) {
  // Letter 1 lies on letter 0's place and letter 0 on letter 1's.
  arrangeSwapped({{0, 1}});
  enter();
  ASSERT_EQ(lesson->QuestionCounter, 29);
  grab(0);
  EXPECT_TRUE(lesson->PlaceTaken);
  holdAt({4.2, 15.3});
  EXPECT_FALSE(block(0).Locked) << "brought right onto its place";
  EXPECT_EQ(at(0).z, -22 + 1.2) << "held over the block that holds the place";
  holdAt({4.2 - 1.4, 15.3 - 1.7 - 0.1});
  EXPECT_FALSE(block(0).Locked) << "still not, while the same press lasts";
  letGo();
  EXPECT_EQ(lesson->QuestionCounter, 29);
  EXPECT_EQ(played(Praise), 0);

  // Off again (the place is still taken), then the other block goes.
  put(0, parking(0));
  EXPECT_FALSE(block(0).Locked);
  put(1, {5.7, 12.5});
  EXPECT_FALSE(block(1).Locked);
  grab(0);
  EXPECT_FALSE(lesson->PlaceTaken);
  holdAt({4.2 - 1.3, 15.3 + 0.1});  // from the left
  EXPECT_TRUE(block(0).Locked);
  letGo();
  EXPECT_EQ(lesson->QuestionCounter, 30);
  EXPECT_EQ(played(Praise), 1);
}

// A letter the shuffle puts on its own place needs no move: it is placed,
// counted and locked from the start, without praise. A placed letter never
// moves again.
TEST_F(Lesson2Test, ALetterTheShuffleLeavesOnItsOwnPlaceIsPlacedFromTheStartAndStaysThere) {
  arrangeSwapped({{0, 1}, {7, 12}});
  enter();
  EXPECT_EQ(lesson->QuestionCounter, 27);
  EXPECT_NEAR(progress(), 27.0 / 31, 1e-12);
  EXPECT_EQ(played(Praise), 0);
  for (int l = 0; l < 31; ++l) EXPECT_EQ(block(l).Locked, l != 0 && l != 1 && l != 7 && l != 12) << letters[l];
  grab(5);
  holdAt({-3, 9});
  letGo();
  EXPECT_EQ(at(5), placeOf(5));
  EXPECT_EQ(lesson->QuestionCounter, 27);
  EXPECT_EQ(played(Praise), 0);

  // A shuffle that would place all 31 leaves two to do.
  arrangeSwapped({});
  leaveAndEnterAgain();
  EXPECT_EQ(lesson->QuestionCounter, 29);
  EXPECT_FALSE(endPanelShown());
  EXPECT_EQ(boardOrder()[0], letters[1]);
  EXPECT_EQ(boardOrder()[1], letters[0]);
}

// Whatever the shuffle does, a learner who moves only the letters that are
// not yet on their places can always finish the table: many shuffles (the
// backend's own random numbers), each board played to its end.
TEST_F(Lesson2Test, EveryShuffledBoardCanBeFinishedByMovingOnlyTheLettersNotYetPlaced) {
  enter();
  int boards = 0, withAPlacedLetter = 0;
  for (; boards < 40 && !HasFailure(); ++boards) {
    SCOPED_TRACE("board " + std::to_string(boards + 1));
    const int home = countAtHome();
    withAPlacedLetter += home > 0;
    EXPECT_LT(home, 31);
    EXPECT_EQ(lesson->QuestionCounter, home) << "every letter on its own place counts";
    EXPECT_NEAR(progress(), home / 31.0, 1e-12);
    const int praised = played(Praise);
    finishBoard();
    ASSERT_TRUE(endPanelShown()) << "the board could not be finished";
    EXPECT_EQ(progress(), 1);
    EXPECT_EQ(played(Praise) - praised, 31 - home) << "praise for each letter placed by the learner";
    for (std::size_t i = 2; i < lesson->objects().size(); ++i) EXPECT_LE(lesson->objects()[i]->posZ, -22);
    clickAt(centreOf(*comp[Ui::ReviewLessonSPR]));
    settle();
  }
  EXPECT_GT(withAPlacedLetter, 10) << "the shuffles put letters on their own places";
}

TEST_F(Lesson2Test, EachLockFillsOne31stAndThe31stEndsTheLesson) {
  // Fifteen pairs swapped: only the last letter starts on its place.
  std::vector<std::pair<int, int>> pairs;
  for (int l = 0; l + 1 < 30; l += 2) pairs.emplace_back(l, l + 1);
  arrangeSwapped(pairs);
  enter();
  ASSERT_EQ(lesson->QuestionCounter, 1);
  for (int locks = 1; locks < 30 && !HasFailure();) {
    if (!stepTowardsTheEnd()) continue;
    ++locks;
    EXPECT_NEAR(progress(), locks / 31.0, 1e-12);
  }
  ASSERT_EQ(lesson->QuestionCounter, 30);
  EXPECT_EQ(speakThrough(), (std::vector<std::string>{Praise, Drums})) << "praise for every block placed";
  EXPECT_FALSE(comp[Ui::gonextSPR]->visible());
  EXPECT_TRUE(musicPlaying());
  while (!endPanelShown() && !HasFailure()) stepTowardsTheEnd();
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

// No block ever lies on another: one let go there goes back to where its
// drag began, with a short "not there" sound; one let go beside another
// stays.
TEST_F(Lesson2Test, ABlockLetGoOnAnotherGoesBackWithANotThereSound) {
  recordings({NotThere});
  arrangeSwapped({{0, 1}, {2, 3}});
  enter();
  struct Case {
    const char* what;
    int letter;
    glm::dvec2 target;
    bool goesBack;
  };
  // Letter 3 lies on place 2; letter 10 is placed; the table's 32nd
  // position lies 1.4 beside placed letter 30, clear of it.
  const glm::dvec2 onLetter3(placeOf(2)), onPlacedLetter10(placeOf(10)), besideLetter30(-5.6, 10.2);
  for (const Case& c : {Case{"onto a letter not yet placed", 0, onLetter3 + glm::dvec2(0.3, -0.2), true},
                        Case{"onto a placed letter", 0, onPlacedLetter10, true},
                        Case{"just clear of a placed letter", 0, besideLetter30, false},
                        Case{"onto the letter it came from, from there", 0, besideLetter30 + glm::dvec2(1.0, 0), true}}) {
    SCOPED_TRACE(c.what);
    const glm::dvec3 before = at(c.letter);
    const int sounds = played(NotThere);
    put(c.letter, c.target);
    settle();
    if (c.goesBack) {
      EXPECT_EQ(at(c.letter), before) << "back where its drag began";
      EXPECT_EQ(glm::dvec3(block(c.letter).modelToWorld[3]), before) << "and drawn there";
      EXPECT_EQ(played(NotThere), sounds + 1);
    } else {
      EXPECT_NEAR(glm::distance(glm::dvec2(at(c.letter)), c.target), 0, 1e-6);
      EXPECT_EQ(played(NotThere), sounds);
    }
    for (std::size_t i = 2; i < lesson->objects().size(); ++i)
      EXPECT_EQ(lesson->objects()[i]->posZ, -22) << lesson->objects()[i]->Name << " lies on another block";
  }
}

// A placed letter looks placed, pressed or not, in either letter style.
TEST_F(Lesson2Test, APlacedLetterLooksDifferentFromOneNotYetPlacedInBothStyles) {
  arrangeSwapped({{0, 1}});
  enter();
  auto apart = [](const glm::dvec4& a, const glm::dvec4& b) { return glm::length(glm::dvec3(a - b)); };
  EXPECT_GT(apart(drawnColour(5), drawnColour(0)), 0.3);
  grab(5);
  EXPECT_GT(apart(drawnColour(5), drawnColour(0)), 0.3) << "pressed";
  letGo();
  clickAt(centreOf(*comp[Ui::Ktav_Btn]));
  EXPECT_GT(apart(drawnColour(5), drawnColour(0)), 0.3) << "in script letters";
  // A letter the learner places takes the same look.
  const glm::dvec4 placed = drawnColour(5);
  put(1, parking(0));
  put(0, glm::dvec2(placeOf(0)));
  ASSERT_TRUE(block(0).Locked);
  EXPECT_LT(apart(drawnColour(0), placed), 1e-9);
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
  EXPECT_TRUE(lesson->frame.ScriptMode());
  EXPECT_EQ(lesson->objects()[0]->texture, backdrop);
  EXPECT_EQ(lesson->objects()[1]->texture, table);
  for (std::size_t i = 2; i < 33; ++i) {
    const auto& b = *lesson->objects()[i];
    EXPECT_EQ(b.texture, blocks.texture(b.Name, board::LetterStyle::Script)) << b.Name;
  }
}

TEST_F(Lesson2Test, AReviewLaysANewBoardInTheLettersChosenWithNothingPiledUp) {
  arrangeSwapped({{0, 1}});
  enter();
  finishBoard();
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
    EXPECT_EQ(b.Locked, b.TargetPosition == glm::dvec3(b.posX, b.posY, b.posZ)) << b.Name;
    EXPECT_EQ(b.texture, lesson->blocks().texture(b.Name, board::LetterStyle::Script)) << "script letters: " << b.Name;
  }
  EXPECT_EQ(lesson->QuestionCounter, countAtHome());
  EXPECT_NEAR(progress(), countAtHome() / 31.0, 1e-12);
  EXPECT_FALSE(comp[Ui::gonextSPR]->visible() || comp[Ui::ReviewLessonSPR]->visible() || comp[Ui::nextLessonSPR]->visible());
  EXPECT_TRUE(musicPlaying());
  EXPECT_TRUE(comp[Ui::snd1_Btn]->visible());
  EXPECT_EQ(p.gpu.contexts.size(), contexts);
  EXPECT_EQ(context()->textures.size(), textures) << "the same textures serve the new board";

  // The hint follows the style as the board does; one lock counts once and is praised once.
  const Point button = centreOf(*comp[Ui::Hint_Btn]);
  move(button);
  press(button);
  EXPECT_TRUE(comp[Ui::Hint2]->visible());
  release(button);
  frames(40);
  const int praised = played(Praise);
  const int counted = lesson->QuestionCounter;
  lockOne();
  EXPECT_EQ(lesson->QuestionCounter, counted + 1);
  EXPECT_EQ(played(Praise), praised + 1);
}

TEST_F(Lesson2Test, LeavingBeforeTheEndAndComingBackStartsAfresh) {
  arrangeSwapped({{0, 1}, {2, 3}});
  enter();
  lockOne();
  lockOne();
  ASSERT_EQ(lesson->QuestionCounter, 29);
  const auto before = boardOrder();
  leaveAndEnterAgain();
  EXPECT_NE(boardOrder(), before);
  EXPECT_EQ(lesson->QuestionCounter, countAtHome());
  EXPECT_NEAR(progress(), countAtHome() / 31.0, 1e-12);
  for (int l = 0; l < 31; ++l) EXPECT_EQ(block(l).Locked, atHome(l)) << letters[l];
  EXPECT_TRUE(musicPlaying());
}

TEST_F(Lesson2Test, ComingBackAfterTheEndHidesTheEndPanel) {
  arrangeSwapped({{0, 1}});
  enter();
  finishBoard();
  ASSERT_TRUE(endPanelShown());
  leaveAndEnterAgain();
  EXPECT_FALSE(comp[Ui::gonextSPR]->visible() || comp[Ui::ReviewLessonSPR]->visible() ||
               comp[Ui::nextLessonSPR]->visible());
  EXPECT_EQ(lesson->QuestionCounter, countAtHome());
  EXPECT_NEAR(progress(), countAtHome() / 31.0, 1e-12);
  EXPECT_TRUE(musicPlaying());
}

// The learner's record keeps each finished table with its time from the
// board's laying out to its last letter; a table left unfinished, or one
// laid out again, starts the time anew.
TEST_F(Lesson2Test, TheRecordKeepsEachFinishedTableWithItsTime) {
  RecordingLearner learner(globals, p);
  arrangeSwapped({{0, 1}, {2, 3}});
  enter();
  p.system.steadyNow += 100;  // a table left before its end
  lockOne();
  std::vector<std::pair<int, int>> pairs;
  for (int l = 0; l + 1 < 30; l += 2) pairs.emplace_back(l, l + 1);
  arrangeSwapped(pairs);
  leaveAndEnterAgain();
  EXPECT_EQ(learner.lesson(2).opened, 2);
  EXPECT_TRUE(learner.lesson(2).tables.empty());
  int moves = 0;
  for (; moves < 100 && !endPanelShown() && !HasFailure(); ++moves) {
    p.system.steadyNow += 1.5;
    stepTowardsTheEnd();
  }
  ASSERT_TRUE(endPanelShown());
  ASSERT_EQ(learner.lesson(2).tables.size(), 1u);
  EXPECT_DOUBLE_EQ(learner.lesson(2).tables[0].seconds, 1.5 * moves);
  EXPECT_TRUE(learner.lesson(2).finished);
  // Once more: a new board, a new time.
  arrangeSwapped(pairs);
  pressAndRelease(*comp[Ui::ReviewLessonSPR]);
  settle();
  p.system.steadyNow += 1000;
  finishBoard();
  ASSERT_EQ(learner.lesson(2).tables.size(), 2u);
  EXPECT_DOUBLE_EQ(learner.lesson(2).tables[1].seconds, 1000);
  EXPECT_EQ(learner.lesson(2).finishes, 2);
}

}  // namespace
}  // namespace lumeno::testing
