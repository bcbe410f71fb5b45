// The lessons by keyboard: what Tab reaches in a lesson's toolbar, that
// Enter and Space press what it reaches, and Escape's order of effects; each
// lesson's own keys as a learner would use them: the arrows over the blocks,
// Enter to answer, to carry a letter to its place or to build a row, Space
// for the question again, Backspace to take a block off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/AssetPaths.h"
#include "lessons/AlphabetOrderLesson.h"
#include "lessons/FindQuizFixture.h"
#include "lessons/FreeBuildingLesson.h"
#include "lessons/LettersLesson.h"
#include "lessons/PsalmsLesson.h"
#include "lessons/WordBuildingLesson.h"

namespace lumeno::testing {
namespace {

using platform::Key;

class LessonKeysTest : public FindQuizFixture {
 protected:
  void SetUp() override {
    FindQuizFixture::SetUp();
    lesson = StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters);
  }
  LessonFrame& frame() { return lesson->frame; }
  // The name of the block the arrows reached ("-": none).
  std::string atBlock() {
    const auto stop = frame().keyStop();
    return stop && !stop->blocks.empty() ? stop->blocks.front()->Name : "-";
  }
  // Left (on in reading order) until the arrows reach a block called `name`.
  void arrowTo(const std::string& name) {
    for (int i = 0; i < 40 && atBlock() != name; ++i) tapKey(Key::Left);
    ASSERT_EQ(atBlock(), name);
  }
  // Tab until the focus is on `name` (at most once round).
  void tabTo(const std::string& name) {
    for (int i = 0; i < 30 && focusName() != name; ++i) tapKey(Key::Tab);
    ASSERT_EQ(focusName(), name);
  }
};

// Tab goes through the toolbar's buttons in the order the toolbar lays them
// out, leaving out what is hidden (the music's off button while it plays,
// the small-screen button, the end-of-lesson panel's buttons), round the
// end; the full-screen view leaves only its own button, the end-of-lesson
// panel adds its two.
TEST_F(LessonKeysTest, TabGoesThroughTheShownToolbarInItsOrder) {
  enter();
  const std::vector<std::string> toolbar = {"Help_Btn",  "Ashuri_Btn",   "Ktav_Btn",  "snd1_Btn", "start_quiz_Btn",
                                            "star1_Btn", "HomeMenu_Btn", "Orvel_Btn", "FullScreen"};
  std::vector<std::string> round = toolbar;
  round.push_back(toolbar.front());
  EXPECT_EQ(tabWalk(10), round);
  EXPECT_EQ(tabWalk(2, true), (std::vector<std::string>{"FullScreen", "Orvel_Btn"}));

  frame().showEndOfLesson();
  stage.setKeyFocus(nullptr);
  std::vector<std::string> withPanel = {"Help_Btn", "Ashuri_Btn", "Ktav_Btn", "snd2_Btn", "start_quiz_Btn", "star1_Btn",
                                        "HomeMenu_Btn", "Orvel_Btn", "FullScreen", "ReviewLessonSPR", "nextLessonSPR"};
  EXPECT_EQ(tabWalk(11), withPanel) << "the goal stopped the music: its on button shows";

  frame().hideEndOfLesson();
  tabTo("FullScreen");
  tapKey(Key::Enter);
  ASSERT_TRUE(frame().isFullScreen());
  EXPECT_EQ(tabWalk(2), (std::vector<std::string>{"SmallScreen", "SmallScreen"}));
  tapKey(Key::Space);
  EXPECT_FALSE(frame().isFullScreen());
}

// The toolbar's toggles keep the focus by keys: the half pressed hands it to
// the other (music off and on, in one place; the full-screen view's buttons,
// in two corners), so Enter again toggles back.
TEST_F(LessonKeysTest, AToggleByKeysKeepsTheFocusOnItsOtherHalf) {
  enter();
  for (const auto& [first, second] : {std::pair<std::string, std::string>{"snd1_Btn", "snd2_Btn"},
                                      std::pair<std::string, std::string>{"FullScreen", "SmallScreen"}}) {
    SCOPED_TRACE(first);
    tabTo(first);
    tapKey(Key::Enter);
    EXPECT_EQ(focusName(), second);
    EXPECT_TRUE(stage.focusRing());
    tapKey(Key::Enter);
    EXPECT_EQ(focusName(), first);
  }
  EXPECT_FALSE(frame().isFullScreen());
}

// Enter on a button does what its click (or press) does.
TEST_F(LessonKeysTest, EnterOnAButtonDoesWhatThePointerDoes) {
  enter();
  tabTo("Help_Btn");
  tapKey(Key::Enter);
  EXPECT_TRUE(comp()[Ui::Help1Panel]->visible());
  tabTo("start_quiz_Btn");
  tapKey(Key::Enter);
  EXPECT_TRUE(lesson->Quiz_Mode);
  EXPECT_EQ(text(), FindQuizLesson::questionText(asked()));
  tabTo("HomeMenu_Btn");
  tapKey(Key::Enter);
  EXPECT_EQ(navigations, (std::vector<int>{0}));
}

// Escape, pressed again and again, closes the open panel first, then ends
// the full-screen view, then goes home; each case starts from a fresh visit.
TEST_F(LessonKeysTest, EscapeClosesThePanelThenEndsTheViewThenGoesHome) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    // After each Escape: a panel shown, the view on, the scenes asked for.
    std::vector<std::tuple<bool, bool, std::vector<int>>> after;
  };
  const std::vector<Case> cases = {
      {"nothing open", [] {}, {{false, false, {0}}}},
      {"the help panel", [this] { frame().showHelp(); }, {{false, false, {}}, {false, false, {0}}}},
      {"the credits in the full-screen view",
       [this] {
         frame().showCredit();
         frame().fullScreen();
       },
       // In the view the panel is hidden with the toolbar; ending the view
       // shows it again, and the next Escape closes it.
       {{true, false, {}}, {false, false, {}}, {false, false, {0}}}},
      {"the full-screen view", [this] { frame().fullScreen(); }, {{false, false, {}}, {false, false, {0}}}},
  };
  for (const Case& c : cases) {
    navigations.clear();
    enter();
    c.setUp();
    for (const auto& [panel, view, scenes] : c.after) {
      tapKey(Key::Escape);
      EXPECT_EQ(frame().panelShown(), panel) << c.name;
      EXPECT_EQ(frame().isFullScreen(), view) << c.name;
      EXPECT_EQ(navigations, scenes) << c.name;
    }
    stage.removeChild(lesson.get());
    frames(40);
  }
}

// The arrows go over the board in reading order: the first one to the block
// at the top right, then on from the right to the left and into the next
// row; the ring goes round the block reached, a frame later.
TEST_F(LessonKeysTest, TheArrowsGoOverTheBlocksInReadingOrderWithTheRing) {
  enter();
  frames(1);
  EXPECT_FALSE(stage.focusRing()) << "no ring before the first arrow";
  tapKey(Key::Left);
  EXPECT_EQ(atBlock(), lesson->LettersList[0]);
  for (int i = 0; i < 8; ++i) tapKey(Key::Left);
  EXPECT_EQ(atBlock(), lesson->LettersList[8]) << "the first of the second row";
  tapKey(Key::Down);
  EXPECT_EQ(atBlock(), lesson->LettersList[16]);
  tapKey(Key::Right);
  EXPECT_EQ(atBlock(), lesson->LettersList[15]) << "back into the row above, at its end";
  frames(1);
  const auto ring = stage.focusRing();
  ASSERT_TRUE(ring);
  EXPECT_TRUE(ring->contains(faceCentre(*lesson, *blockNamed(lesson->LettersList[15]))));
  clickAt(emptySpot());
  frames(1);
  EXPECT_FALSE(stage.focusRing()) << "a press of the pointer puts the cursor away";
}

// Explore mode: Enter on the block the arrows reached is a press on it.
TEST_F(LessonKeysTest, EnterExploresTheBlockTheArrowsReached) {
  enter();
  arrowTo("Gimel");
  const int before = started(own2("Gimel"));
  tapKey(Key::Enter);
  EXPECT_EQ(started(own2("Gimel")), before + 1);
  EXPECT_EQ(text(), FindQuizLesson::exploreText(FindQuizLesson::Items::Letters, "Gimel"));
}

// The quiz by keys alone: the quiz button by Tab and Enter, then three
// questions answered with the arrows and Enter; Space says the question
// again; a wrong block is a wrong answer.
TEST_F(LessonKeysTest, AQuizIsAnsweredByKeys) {
  enter();
  tabTo("start_quiz_Btn");
  tapKey(Key::Enter);
  ASSERT_TRUE(lesson->Quiz_Mode);
  spoken();
  // The quiz button gives the keyboard to the board: Space says the question
  // again at once, and the quiz begun goes on.
  const auto questions = lesson->QuestionsList;
  const int asks = started(find(asked()));
  tapKey(Key::Space);
  EXPECT_EQ(started(find(asked())), asks + 1) << "Space says the question again";
  EXPECT_EQ(lesson->QuestionsList, questions) << "Space started a new quiz";
  spoken();

  const std::string first = asked();
  arrowTo(lesson->LettersList[0] == first ? lesson->LettersList[1] : lesson->LettersList[0]);
  tapKey(Key::Enter);
  EXPECT_EQ(text(), FindQuizLesson::wrongText(first));
  spoken();
  for (int k = 1; k <= 3; ++k) {
    arrowTo(asked());
    tapKey(Key::Enter);
    EXPECT_DOUBLE_EQ(progress(), k / 31.0);
    spoken();  // the praise and the next question, to their end
  }
}

// With a control focused, Enter presses it, not the block the arrows
// reached; an arrow gives the keyboard back to the board.
TEST_F(LessonKeysTest, EnterGoesToTheFocusedControlUntilAnArrowTakesTheBoard) {
  enter();
  arrowTo("Bet");
  tabTo("Help_Btn");
  tapKey(Key::Enter);
  EXPECT_TRUE(comp()[Ui::Help1Panel]->visible());
  frames(1);
  EXPECT_EQ(stage.focusRing()->x, comp()[Ui::Help_Btn]->boundsIn(nullptr).x) << "one ring: the control's";
  tapKey(Key::Escape);
  tapKey(Key::Left);
  EXPECT_EQ(stage.keyFocus(), nullptr);
  EXPECT_EQ(atBlock(), "Vet") << "on from Bet: a button pressed by keys keeps the cursor where it was";
  tapKey(Key::Enter);
  EXPECT_EQ(text(), FindQuizLesson::exploreText(FindQuizLesson::Items::Letters, "Vet"));
}

// ---- The board lessons ----

class BoardKeysTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    recordings({"sounds/s.mp3", "sounds/click.mp3", "sounds/clickerx.mp3", "sounds/thats_wright2.mp3",
                "sounds/drums.mp3", AlphabetOrderLesson::NotThereSound, "sounds/ABSounds2/S/02-bet-ah.mp3"});
  }
  void enter(const std::shared_ptr<Scene3D>& lesson) {
    stage.addChild(lesson);
    settle();
  }
  static std::string nameAt(LessonFrame& frame) {
    const auto stop = frame.keyStop();
    if (!stop) return "-";
    return stop->blocks.empty() || stop->id != KeyStop::NoId ? "stop " + std::to_string(stop->id)
                                                             : stop->blocks.front()->Name;
  }
  // Left until the arrows reach what `wanted` accepts.
  template <class Wanted>
  void arrowUntil(LessonFrame& frame, Wanted wanted, const std::string& what) {
    for (int i = 0; i < 60 && !(frame.keyStop() && wanted(*frame.keyStop())); ++i) tapKey(Key::Left);
    ASSERT_TRUE(frame.keyStop() && wanted(*frame.keyStop())) << "never reached " << what;
  }
  void arrowToBlock(LessonFrame& frame, const render::Object3D* block) {
    arrowUntil(frame, [&](const KeyStop& s) { return s.id == KeyStop::NoId && s.blocks.front().get() == block; },
               block->Name);
  }
  void arrowToBlock(LessonFrame& frame, const std::string& name) {
    arrowUntil(frame, [&](const KeyStop& s) { return s.id == KeyStop::NoId && s.blocks.front()->Name == name; },
               name);
  }
  static glm::dvec3 at(const render::Object3D& b) { return {b.posX, b.posY, b.posZ}; }
};

// Lesson 2: Enter takes hold of a letter, the arrows carry it over the
// places, Enter puts it down; Escape puts it back where it was taken from;
// a letter carried to its own place locks there, praised, and is let go.
TEST_F(BoardKeysTest, Lesson2CarriesALetterToItsPlaceByKeys) {
  auto lesson = Scene3D::create<AlphabetOrderLesson>(globals, LessonContent::builtIn().Alef_Bet_Letters);
  enter(lesson);
  auto& objects = lesson->objects();
  // A letter not placed yet, and the one lying on its place.
  std::shared_ptr<render::Object3D> letter, onItsPlace;
  for (std::size_t i = 2; i < objects.size() && !onItsPlace; ++i) {
    if (objects[i]->Locked) continue;
    for (std::size_t j = 2; j < objects.size(); ++j)
      if (j != i && glm::distance(at(*objects[j]), *objects[i]->TargetPosition) < 1e-9) {
        letter = objects[i];
        onItsPlace = objects[j];
      }
  }
  ASSERT_TRUE(letter && onItsPlace);
  const int placed = lesson->QuestionCounter;

  // Escape puts a carried letter back.
  arrowToBlock(lesson->frame, onItsPlace.get());
  const glm::dvec3 home = at(*onItsPlace);
  tapKey(Key::Enter);
  EXPECT_TRUE(lesson->heldByKey());
  tapKey(Key::Left);
  EXPECT_NE(at(*onItsPlace), home) << "the held letter goes with the arrows";
  tapKey(Key::Escape);
  EXPECT_FALSE(lesson->heldByKey());
  EXPECT_EQ(at(*onItsPlace), home);
  EXPECT_TRUE(lesson->frame.isFullScreen() == false && navigations.empty()) << "that Escape was the lesson's";

  // The one on the letter's place goes to the free place at the end; a
  // pointer move meanwhile does not let go of it.
  tapKey(Key::Enter);
  tapKey(Key::End);
  moveTo(Point{400, 300});
  EXPECT_TRUE(lesson->heldByKey());
  tapKey(Key::Enter);
  EXPECT_EQ(at(*onItsPlace), AlphabetOrderLesson::place(31));

  // The letter, carried to its own place, locks there.
  arrowToBlock(lesson->frame, letter.get());
  tapKey(Key::Enter);
  ASSERT_TRUE(lesson->heldByKey());
  for (int i = 0; i < 40 && !letter->Locked; ++i) tapKey(Key::Left);
  EXPECT_TRUE(letter->Locked);
  EXPECT_EQ(at(*letter), *letter->TargetPosition);
  EXPECT_EQ(lesson->QuestionCounter, placed + 1);
  EXPECT_FALSE(lesson->heldByKey()) << "let go once placed";
  EXPECT_NE(nameAt(lesson->frame), letter->Name) << "a placed letter is no stop";
}

// Lesson 5: Enter on Bet and on Kamaz puts a copy of each at the end of the
// row (the Kamaz under the Bet), Enter on the row reads "ba", Backspace
// takes the newest block off.
TEST_F(BoardKeysTest, Lesson5BuildsAndReadsBetWithKamazByKeys) {
  auto lesson = Scene3D::create<FreeBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList());
  enter(lesson);
  auto& objects = lesson->objects();
  ASSERT_EQ(objects.size(), 46u);
  arrowToBlock(lesson->frame, "Bet");
  tapKey(Key::Enter);
  ASSERT_EQ(objects.size(), 47u);
  EXPECT_EQ(objects[46]->Name, "Bet");
  EXPECT_EQ(glm::dvec2(objects[46]->posX, objects[46]->posY), BuildingLesson::RowStart);
  arrowToBlock(lesson->frame, "Kamaz");
  tapKey(Key::Enter);
  ASSERT_EQ(objects.size(), 48u);
  EXPECT_NEAR(objects[47]->posX, objects[46]->posX, 1e-9);
  EXPECT_NEAR(objects[47]->posY, objects[46]->posY - 1.155, 1e-9) << "under the Bet";
  tapKey(Key::End);
  EXPECT_EQ(nameAt(lesson->frame), "stop " + std::to_string(BuildingLesson::RowStop));
  const std::size_t before = p.sound.loadedPaths().size();
  tapKey(Key::Enter);
  ASSERT_TRUE(lesson->LetterCollection.has_value());
  EXPECT_EQ(*lesson->LetterCollection, HavaraTokens{"Bet-Kamaz"});
  settle();
  const auto loaded = p.sound.loadedPaths();
  EXPECT_NE(std::find(loaded.begin() + static_cast<long>(before), loaded.end(), "sounds/ABSounds2/S/02-bet-ah.mp3"),
            loaded.end());
  tapKey(Key::Backspace);
  ASSERT_EQ(objects.size(), 47u);
  EXPECT_EQ(objects[46]->Name, "Bet");
}

// Lesson 6: the asked word built by keys, letter after letter with its mark
// under it, and checked by Enter on the row: praise and the next word.
TEST_F(BoardKeysTest, Lesson6BuildsTheAskedWordByKeysAndIsPraised) {
  const std::vector<std::string> words = {"then.\u05D0\u05B8\u05D6", "with.\u05E2\u05B4\u05DD"};
  // The blocks of each word, a letter then the mark under it, from the right.
  const std::map<std::string, std::vector<std::string>> blocksOf = {{"then", {"Alef", "Kamaz", "Zain"}},
                                                                    {"with", {"Ain", "Chirik_Chaser", "Mem_sofit"}}};
  auto lesson = Scene3D::create<WordBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList(), words, 6);
  recordings({"sounds/create_the_word.mp3", "sounds/that_means.mp3", "sounds/pause.mp3", "sounds/please.mp3",
              "sounds/congratulations.mp3"});
  for (const auto& w : words) recordings({wordSoundPath(splitEntry(w).gloss, "S"), meaningSoundPath(splitEntry(w).gloss)});
  enter(lesson);
  const std::string gloss = lesson->target().gloss;
  for (const std::string& name : blocksOf.at(gloss)) {
    arrowToBlock(lesson->frame, name);
    tapKey(Key::Enter);
  }
  tapKey(Key::End);
  tapKey(Key::Enter);
  EXPECT_EQ(lesson->QuestionCounter, 1) << gloss << " was not accepted";
  // What the lesson says from here on, each recording heard to its end: the
  // task still under way, then the verdict appended after it.
  std::vector<std::string> heard;
  for (int i = 0; i < 40; ++i) {
    settle();
    std::shared_ptr<platform::testing::FakeChannel> playing;
    for (const auto& c : p.sound.playingChannels())
      if (c->path != "sounds/s.mp3") playing = c;
    if (!playing) break;
    heard.push_back(playing->path);
    playing->finish();
  }
  EXPECT_NE(std::find(heard.begin(), heard.end(), "sounds/thats_wright2.mp3"), heard.end());
}

// Lesson 9: Enter on the asked word finds it; a found word is no stop; Space
// says the asked word again.
TEST_F(BoardKeysTest, Lesson9FindsTheAskedWordByKeys) {
  const LessonContent content = LessonContent::builtIn();
  auto pictures = std::make_shared<WordPictureList>();
  for (std::size_t i = 0; i < 2 * content.MergedArrays.size(); ++i)
    pictures->push_back(std::make_shared<platform::Picture>(2, 2));
  auto lesson = StandaloneLesson::create<PsalmsLesson>(globals, pictures, content.MergedArrays, content.psalm126,
                                                       content.psalm23);
  recordings({"sounds/s3.mp3"});
  stage.addChild(lesson);
  settle();
  const auto asked = lesson->currentQuestion();
  ASSERT_TRUE(asked);
  const std::string word = wordSoundPath(*asked, "S");
  const std::size_t before = p.sound.loadedPaths().size();
  tapKey(Key::Space);
  const auto loaded = p.sound.loadedPaths();
  EXPECT_EQ(std::count(loaded.begin() + static_cast<long>(before), loaded.end(), word), 1);
  for (int i = 0; i < 120; ++i) {
    const auto stop = lesson->frame.keyStop();
    if (stop && stop->blocks.front()->Name == *asked) break;
    tapKey(Key::Left);
  }
  const auto stop = lesson->frame.keyStop();
  ASSERT_TRUE(stop && stop->blocks.front()->Name == *asked);
  const auto found = stop->blocks.front();
  tapKey(Key::Enter);
  EXPECT_TRUE(found->Locked);
  EXPECT_FALSE(lesson->frame.keyStop()) << "the found word is no stop any more";
}

}  // namespace
}  // namespace lumeno::testing
