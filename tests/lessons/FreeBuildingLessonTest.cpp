// Lesson 5, free building: its board and palette, erase, how-it's-done, the
// full-screen erase corner, and building a syllable that is read aloud. The
// frame's behaviour shared by every lesson is checked here on this lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/LessonContent.h"
#include "lessons/FreeBuildingLesson.h"
#include "support/RecordingLearner.h"

namespace lumeno::testing {
namespace {

// The tests share one lesson object and count on its object order: index 0 is the backdrop, 1 to
// 45 are the palette, and dropped copies follow from 46 in the order they were dropped. A test
// that adds another drop before an existing one must shift the numbers it uses.
class Lesson5Test : public BoardFixture {
 protected:
  std::shared_ptr<FreeBuildingLesson> lesson =
      Scene3D::create<FreeBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList());

  void SetUp() override {
    BoardFixture::SetUp();
    recordings({"sounds/s.mp3", "sounds/click.mp3", "sounds/clickerx.mp3", "sounds/ABSounds2/S/02-bet-ah.mp3"});
  }
  void enter() {
    stage.addChild(lesson);
    settle();
  }
  // Takes the index as it is, without a range check, so the tests assert the object count before
  // they reach for a copy at 46 or above.
  render::Object3D& at(std::size_t i) { return *lesson->objects()[i]; }
  // Searches the palette alone, so a dropped copy with the same name is not found in place of its
  // original. An unknown name records a failure and yields 0, the backdrop, and the test runs on.
  std::size_t indexOf(const std::string& name) {
    for (std::size_t i = 1; i < 46; ++i)
      if (at(i).Name == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
  Point face(std::size_t i) { return faceCentre(*lesson, at(i)); }
  UserInterface& comp() { return lesson->comp; }
  // Picks channels by path whether or not they still play; musicPlaying() then asks which of them
  // do.
  std::vector<std::shared_ptr<platform::testing::FakeChannel>> music() {
    std::vector<std::shared_ptr<platform::testing::FakeChannel>> found;
    for (const auto& c : p.sound.channels)
      if (c->path == "sounds/s.mp3") found.push_back(c);
    return found;
  }
  bool musicPlaying() {
    for (const auto& c : music())
      if (c->isPlaying()) return true;
    return false;
  }
  // Drops a copy of palette block `from` at the world point (x, y).
  void dropCopy(std::size_t from, glm::dvec2 target) { dropAt(*lesson, at(from), target); }
};

// The expected places spell out the palette's grid: columns 1.1 apart running left from x 5.3,
// rows 1.3 apart running down. Taf, six columns on and in the fourth row, lies at x 5.3 - 6.6 =
// -1.3 and y 18 - 5.2 = 12.8.
TEST_F(Lesson5Test, EntryShowsTheBackdropAndThePaletteAndStartsTheMusic) {
  enter();
  ASSERT_EQ(lesson->objects().size(), 46u);
  EXPECT_EQ(at(0).Name, "BackGround");
  auto place = [&](const std::string& name) {
    const auto& o = at(indexOf(name));
    return glm::dvec3(o.posX, o.posY, o.posZ);
  };
  EXPECT_EQ(place("Alef"), glm::dvec3(5.3, 16.7, -22));
  EXPECT_NEAR(place("Taf").x, 5.3 - 1.1 * 6, 1e-12);
  EXPECT_NEAR(place("Taf").y, 18 - 1.3 * 4, 1e-12);
  EXPECT_NEAR(place("Chataf_kamaz").x, -3.5, 1e-12);
  EXPECT_NEAR(place("Chataf_kamaz").y, 16.7, 1e-12);
  EXPECT_NEAR(place("Chirik_Chaser").x, -6.8, 1e-12);
  EXPECT_NEAR(place("Patach").x, -4.6, 1e-12);
  EXPECT_NEAR(place("Patach").y, 12.8, 1e-12);
  for (std::size_t i = 1; i < 46; ++i) {
    SCOPED_TRACE(at(i).Name);
    EXPECT_TRUE(at(i).isClonable);
    EXPECT_FALSE(at(i).isSnapping);
    EXPECT_FALSE(at(i).LockOnSnap);
    // A palette block's target is its own slot, which is where the original must be again after a
    // copy has been dragged off it.
    EXPECT_EQ(*at(i).TargetPosition, glm::dvec3(at(i).posX, at(i).posY, at(i).posZ));
    EXPECT_NEAR(at(i).size(), 0.7, 1e-12);
  }
  // Slots count from 0 and palette objects from 1, so object 31 carries slot 30. With slot 31 left
  // out, object 32 carries 32 and not 31.
  EXPECT_EQ(at(32).Index, 32) << "slot numbers, slot 31 making no block";
  EXPECT_TRUE(musicPlaying());
  EXPECT_TRUE(comp()[Ui::snd1_Btn]->visible());
  EXPECT_FALSE(comp()[Ui::snd2_Btn]->visible());
  EXPECT_FALSE(comp()[Ui::gonextSPR]->visible());
}

// The window sizes cover the layout's own 5:3 shape, a narrower one, a wider one and a square. The
// face's centre is worked out again after each resize, because the same block is then drawn at
// another pixel.
TEST_F(Lesson5Test, APressAtTheMiddleOfEveryDrawnPaletteBlockPicksIt) {
  enter();
  for (auto [w, h] : std::vector<std::pair<int, int>>{{800, 480}, {1024, 768}, {2400, 1080}, {800, 800}}) {
    windowSize(w, h);
    for (std::size_t i = 1; i < 46; ++i) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + at(i).Name);
      const auto hit = lesson->pick(face(i));
      ASSERT_TRUE(hit.has_value());
      // Compares the object itself and not its name, so a hit on a neighbour cannot pass.
      EXPECT_EQ(hit->obj.get(), &at(i));
    }
  }
}

TEST_F(Lesson5Test, BetWithKamazUnderItReadsAsOneSyllable) {
  enter();
  const std::size_t bet = indexOf("Bet"), kamaz = indexOf("Kamaz");
  // The first copy on a fresh board becomes object 46, the next one 47; the rest of the test
  // relies on these numbers.
  dropCopy(bet, {1.0, 11.0});
  ASSERT_EQ(lesson->objects().size(), 47u);
  EXPECT_EQ(at(bet).posX, lesson->TargetsPositions[1].position->x) << "the palette Bet is back in its slot";
  // Let go 1.2 below the letter, a little too low on purpose: the snap has to lift the mark by
  // 0.045 to stand exactly 1.155 under it.
  dropCopy(kamaz, {1.0, 11.0 - 1.2});
  ASSERT_EQ(lesson->objects().size(), 48u);
  EXPECT_NEAR(at(47).posY, 11.0 - 1.155, 1e-9) << "snapped 1.155 under";
  EXPECT_TRUE(at(46).Locked && at(47).Locked);
  // Remembers how many channels exist before the press, so that the search below sees just the
  // sounds the reading started.
  const std::size_t before = p.sound.channels.size();
  clickAt(face(46));
  ASSERT_TRUE(lesson->LetterCollection.has_value());
  EXPECT_EQ(*lesson->LetterCollection, HavaraTokens{"Bet-Kamaz"});
  settle();
  std::vector<std::string> spoken;
  for (std::size_t i = before; i < p.sound.channels.size(); ++i) spoken.push_back(p.sound.channels[i]->path);
  // Looks for the syllable anywhere among the new sounds, since other sounds may start with the
  // same press. Their order is not checked.
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "sounds/ABSounds2/S/02-bet-ah.mp3"), spoken.end());
}

// A visit in which a built row was read aloud has done what the lesson is
// for: the learner's record counts the lesson finished, once a visit.
TEST_F(Lesson5Test, TheRecordCountsAVisitWithARowReadAsFinished) {
  // The learner is set up before enter(), because the count of openings checked at the end begins
  // with the entry.
  RecordingLearner learner(globals, p);
  enter();
  const std::size_t bet = indexOf("Bet");
  clickAt(face(bet));  // a palette block is not read
  EXPECT_FALSE(learner.lesson(5).finished);
  dropCopy(bet, {1.0, 11.0});
  EXPECT_FALSE(learner.lesson(5).finished) << "a drop reads nothing";
  // The row is read twice in one visit, yet the count of finishes below must stay at 1.
  clickAt(face(46));
  clickAt(face(46));
  EXPECT_TRUE(learner.lesson(5).finished);
  EXPECT_EQ(learner.lesson(5).finishes, 1);
  EXPECT_EQ(learner.lesson(5).opened, 1);
}

TEST_F(Lesson5Test, EraseTakesTheNewestCopyAndADoubleClickTakesThemAll) {
  enter();
  const Point erase = centreOf(*comp()[Ui::Erase_btn]);
  clickAt(erase);
  EXPECT_EQ(lesson->objects().size(), 46u) << "an empty board stays as it is";
  // Lets the double-click time run out, so that the next press on erase counts as a single one.
  frames(40);
  // The copies stand 2 apart, well beyond the 0.966 between joined neighbours. They become objects
  // 46, 47 and 48.
  for (double x : {-2.0, 0.0, 2.0}) dropCopy(indexOf("Tet"), {x, 10.0});
  ASSERT_EQ(lesson->objects().size(), 49u);
  // Remembers the middle copy by address: after one erase it must be the last object, which shows
  // that copy 48 went and not an older one.
  const render::Object3D* second = lesson->objects()[47].get();
  clickAt(erase);
  ASSERT_EQ(lesson->objects().size(), 48u);
  EXPECT_EQ(lesson->objects()[47].get(), second) << "the newest went";
  frames(40);
  clickAt(erase);
  clickAt(erase);  // within the double-click time
  EXPECT_EQ(lesson->objects().size(), 46u);
  EXPECT_EQ(at(1).Name, "Alef") << "the palette stays";
}

TEST_F(Lesson5Test, HowItsDoneShowsThePictureUntilTheNextPress) {
  enter();
  const Point how = centreOf(*comp()[Ui::HowItsDone_btn]);
  clickAt(how);
  EXPECT_TRUE(comp()[Ui::Showme_btn]->visible());
  clickAt(Point{400, 420});  // the bare board
  EXPECT_FALSE(comp()[Ui::Showme_btn]->visible());
  clickAt(how);
  clickAt(how);
  EXPECT_FALSE(comp()[Ui::Showme_btn]->visible()) << "the same button hides it again";
}

TEST_F(Lesson5Test, TheFullScreenViewKeepsTheEraseButtonAtTheCorner) {
  enter();
  // A copy of the matrix from before the view, used twice: the view must change it, and leaving
  // the view must bring it back.
  const auto camera = lesson->renderer.camera->worldToClipMatrix();
  clickAt(centreOf(*comp()[Ui::FullScreen]));
  EXPECT_FALSE(comp()[Ui::HomeMenu_Btn]->visible());
  EXPECT_TRUE(comp()[Ui::SmallScreen]->visible());
  EXPECT_TRUE(comp()[Ui::Erase_btn]->visible());
  EXPECT_EQ(comp()[Ui::Erase_btn]->x(), 21);
  EXPECT_EQ(comp()[Ui::Erase_btn]->y(), 431);
  EXPECT_NE(lesson->renderer.camera->worldToClipMatrix(), camera);
  // The board still works: the erase button too.
  dropCopy(indexOf("Bet"), {0, 10});
  ASSERT_EQ(lesson->objects().size(), 47u);
  // The button's centre is asked for again here because the view has moved the button to (21,
  // 431); a point kept from before would miss it.
  clickAt(centreOf(*comp()[Ui::Erase_btn]));
  EXPECT_EQ(lesson->objects().size(), 46u);
  clickAt(centreOf(*comp()[Ui::SmallScreen]));
  EXPECT_EQ(comp()[Ui::Erase_btn]->x(), 90);
  EXPECT_EQ(comp()[Ui::Erase_btn]->y(), 380);
  EXPECT_TRUE(comp()[Ui::HomeMenu_Btn]->visible());
  EXPECT_FALSE(comp()[Ui::SmallScreen]->visible());
  const auto back = lesson->renderer.camera->worldToClipMatrix();
  // Compared entry by entry with a small tolerance, so that rounding in the camera's way back does
  // not fail the test.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(back[c][r], camera[c][r], 1e-9);
}

TEST_F(Lesson5Test, HomeCleansUpAndLeavesForTheMenu) {
  enter();
  dropCopy(indexOf("Bet"), {0, 10});
  clickAt(centreOf(*comp()[Ui::HomeMenu_Btn]));
  // The menu is number 0, and a single entry also shows that one press navigates once.
  EXPECT_EQ(navigations, std::vector<int>{0});
  EXPECT_FALSE(musicPlaying());
  EXPECT_TRUE(context()->isDisposed());
  EXPECT_TRUE(lesson->objects().empty()) << "no object outlives its context";
  EXPECT_FALSE(lesson->picked);
  EXPECT_FALSE(comp()[Ui::snd1_Btn]->visible());
  EXPECT_TRUE(comp()[Ui::snd2_Btn]->visible());
  // The lesson is still on the stage at this point, so it is the home button's clean-up, not the
  // removal below, that must have taken these listeners off.
  for (EventType t : {EventType::Press, EventType::Move, EventType::PointerReleased, EventType::EnterFrame,
                      EventType::Resize})
    EXPECT_FALSE(stage.hasListener(t));
  // Shown again: a new board without the old copies, the music on again.
  stage.removeChild(lesson.get());
  enter();
  EXPECT_EQ(lesson->objects().size(), 46u);
  EXPECT_TRUE(musicPlaying());
}

// ---- Blocks let go against a row join it, and are read with it ----

TEST_F(Lesson5Test, ALetterLetGoTouchingAnotherJoinsItsRowAndBothAreRead) {
  enter();
  dropCopy(indexOf("Bet"), {1.0, 11.0});
  // Let go at x 0.1, the letter snaps on to 1.0 - 0.966 = 0.034. The row grows towards smaller x,
  // as Hebrew reads from the right.
  dropCopy(indexOf("Tet"), {1.0 - 0.9, 11.0});  // touching Bet
  ASSERT_EQ(lesson->objects().size(), 48u);
  EXPECT_NEAR(at(47).posX, 1.0 - 0.966, 1e-9);
  EXPECT_EQ(at(47).posZ, -22);
  clickAt(face(47));
  ASSERT_TRUE(lesson->LetterCollection.has_value());
  // The press was on Tet, the second letter, but the reading starts at the right end of the row
  // with Bet.
  EXPECT_EQ(*lesson->LetterCollection, (HavaraTokens{"Bet", "Tet"}));
}

TEST_F(Lesson5Test, EachMarkThatStandsBesideItsLetterLetGoUnderItJoinsTheRowAndIsRead) {
  enter();
  for (const char* mark : {"Chirik_male", "Cholam_male", "shuruk", "Cholam_chaser"}) {
    SCOPED_TRACE(mark);
    // Clears the copies of the mark before, so that the letter is object 46 and its mark 47 in
    // each round.
    lesson->DeleteAll();
    dropCopy(indexOf("Lamed"), {1.0, 11.0});
    dropCopy(indexOf(mark), {1.0, 11.0 - 1.155});  // where an under-mark goes
    ASSERT_EQ(lesson->objects().size(), 48u);
    // Although it was let go below the letter, the mark ends up one place to the left at the
    // letter's own height: x 0.034, y 11.
    EXPECT_NEAR(at(47).posX, 1.0 - 0.966, 1e-9) << "beside its letter";
    EXPECT_NEAR(at(47).posY, 11.0, 1e-9);
    clickAt(face(46));
    ASSERT_TRUE(lesson->LetterCollection.has_value());
    EXPECT_EQ(*lesson->LetterCollection, HavaraTokens{std::string("Lamed-") + mark});
    EXPECT_EQ(lesson->objects().size(), 48u) << "nothing was taken off";
  }
  // Cholam_chaser under Lamed, then Alef: "lo".
  dropCopy(indexOf("Alef"), {1.0 - 2 * 0.966, 11.0});
  clickAt(face(46));
  EXPECT_EQ(*lesson->LetterCollection, (HavaraTokens{"Lamed-Cholam_chaser", "Alef"}));
}

TEST_F(Lesson5Test, ACopyLetGoOverThePaletteOrTheEraseButtonIsTakenOffWithTheEraseSound) {
  enter();
  // Counts the erase sounds loaded since the test began, so the expected number grows over the
  // test and stays the same after a drop that erases nothing.
  auto erased = [&] {
    settle();
    const auto paths = p.sound.loadedPaths();
    return std::count(paths.begin(), paths.end(), "sounds/clickerx.mp3");
  };
  const std::size_t bet = indexOf("Bet");
  // A little off Gimel's centre, so the drop lies over the palette without matching a slot
  // exactly.
  dropCopy(bet, {at(indexOf("Gimel")).posX + 0.3, at(indexOf("Gimel")).posY - 0.4});
  EXPECT_EQ(lesson->objects().size(), 46u) << "over the palette";
  EXPECT_EQ(erased(), 1);
  // Under the erase button: the block is let go with the pointer on it.
  move(face(bet));
  // The drag is done by hand because its end is a point on the screen, the button's centre, while
  // dropCopy takes a point on the board. The move halfway makes it a drag in steps.
  press(face(bet));
  const Point button = centreOf(*comp()[Ui::Erase_btn]);
  move(Point{(face(bet).x + button.x) / 2, (face(bet).y + button.y) / 2});
  move(button);
  release(button);
  EXPECT_EQ(lesson->objects().size(), 46u) << "under the erase button";
  EXPECT_EQ(erased(), 2);
  dropCopy(bet, {0, 10.5});
  EXPECT_EQ(lesson->objects().size(), 47u) << "on the free board it stays";
  EXPECT_EQ(erased(), 2);
}

TEST_F(Lesson5Test, ACopyLetGoWithOnlyACornerUnderTheEraseButtonIsTakenOffOneClearOfItStays) {
  enter();
  const std::size_t bet = indexOf("Bet");
  const Rect button = comp()[Ui::Erase_btn]->boundsIn(nullptr);
  // Where a copy of Bet lies when its drawn front's lower left corner is
  // `reach` px right of the button's right edge and up from its top edge,
  // over it for a negative reach: solved on the board, where a step in x
  // or y moves the drawn front nearly alike.
  auto lyingAt = [&](double reach) {
    // Starts from a guess and corrects it six times. A trial step of 0.01 gives the pixels moved
    // per board unit: if it shifts the front by 0.5 px, that is 50 px a unit, and an error of 10
    // px moves the guess by 0.2.
    glm::dvec2 w(-5, 10);
    for (int i = 0; i < 6; ++i) {
      const Rect f = drawnFront(*lesson, at(bet), glm::dvec3(w, -22));
      const Rect fx = drawnFront(*lesson, at(bet), glm::dvec3(w.x + 0.01, w.y, -22));
      const Rect fy = drawnFront(*lesson, at(bet), glm::dvec3(w.x, w.y + 0.01, -22));
      w.x += (button.right() + reach - f.x) / ((fx.x - f.x) / 0.01);
      // Screen y grows downwards and board y upwards, so this slope is negative, and dividing by
      // it turns the correction the right way. A reach of -3 puts the front's bottom 3 px below
      // the button's top edge.
      w.y += (button.y - reach - f.bottom()) / ((fy.bottom() - f.bottom()) / 0.01);
    }
    return w;
  };
  auto erased = [&] {
    settle();
    const auto paths = p.sound.loadedPaths();
    return std::count(paths.begin(), paths.end(), "sounds/clickerx.mp3");
  };
  const glm::dvec2 over = lyingAt(-3);
  const Rect corner = drawnFront(*lesson, at(bet), glm::dvec3(over, -22));
  ASSERT_NEAR(corner.x, button.right() - 3, 0.01);
  ASSERT_NEAR(corner.bottom(), button.y + 3, 0.01);
  // Shows that the pointer, which holds the block by its middle, is not on the button; the erase
  // that follows must come from the overlap of the drawn block.
  ASSERT_EQ(stage.hitTest(Point{corner.x + corner.width / 2, corner.y + corner.height / 2}), nullptr)
      << "the middle of the face lies on the bare board";
  dropCopy(bet, over);
  EXPECT_EQ(lesson->objects().size(), 46u) << "a corner under the erase button";
  EXPECT_EQ(erased(), 1);
  const glm::dvec2 clear = lyingAt(2);
  dropCopy(bet, clear);
  ASSERT_EQ(lesson->objects().size(), 47u) << "2 px clear of it, it stays";
  // A copy that stays lies exactly where it was let go, neither snapped nor pushed away from the
  // button.
  EXPECT_NEAR(lesson->objects().back()->posX, clear.x, 1e-9);
  EXPECT_NEAR(lesson->objects().back()->posY, clear.y, 1e-9);
  EXPECT_EQ(erased(), 1);
}

}  // namespace
}  // namespace lumeno::testing
