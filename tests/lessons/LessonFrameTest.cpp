// The lesson frame, on lesson 5: panels, music, letter style, the full-screen
// view, the maker's link, leaving, and what must hold however often a lesson
// is entered, rebuilt or left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "board/BoardFixture.h"
#include "content/LessonContent.h"
#include "lessons/AlphabetOrderLesson.h"
#include "lessons/FreeBuildingLesson.h"
#include "lessons/LettersLesson.h"
#include "lessons/MarksInWordsLesson.h"
#include "lessons/PsalmsLesson.h"
#include "lessons/VowelMarksLesson.h"
#include "lessons/WordBuildingLesson.h"
#include "ui/LazyImage.h"

namespace lumeno::testing {
namespace {

// Runs the shared frame through the free building lesson. The tests drive it with presses on its
// controls and read the result from the fake platform: sound channels, textures, opened pages and
// the camera. The backdrop is object 0 and the palette follows it, which the tests on textures
// rely on.
class LessonFrameTest : public BoardFixture {
 protected:
  std::shared_ptr<FreeBuildingLesson> lesson =
      Scene3D::create<FreeBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList());
  // These two references point into the lesson, so they must stay declared after it: members are
  // initialised in the order of their declaration.
  UserInterface& comp = lesson->comp;
  LessonFrame& frame = lesson->frame;

  void SetUp() override {
    BoardFixture::SetUp();
    recordings({"sounds/s.mp3", "sounds/click.mp3", "sounds/clickerx.mp3"});
  }
  void enter() { show(lesson); }
  // Leaves by way of the home button, so each call also adds one entry to navigations.
  void leaveAndEnterAgain() { leaveAndShowAgain(lesson, *comp[Ui::HomeMenu_Btn]); }
  int musicChannelsPlaying() {
    int n = 0;
    // Adds 1 for a channel that carries the music and still plays. A count, rather than yes or no,
    // lets a test notice the music playing twice over.
    for (const auto& c : p.sound.channels) n += c->path == "sounds/s.mp3" && c->isPlaying();
    return n;
  }
  // Searches from the newest channel back and takes the first with the music's path, playing or
  // stopped. It is null if the music has had no channel yet.
  std::shared_ptr<platform::testing::FakeChannel> lastMusic() {
    for (auto it = p.sound.channels.rbegin(); it != p.sound.channels.rend(); ++it)
      if ((*it)->path == "sounds/s.mp3") return *it;
    return nullptr;
  }
  // The centre is taken once, before the press, so the release lands on the same point even if the
  // press moves or hides the control.
  void pressOn(const DisplayObject& control) {
    const Point c = centreOf(control);
    move(c);
    press(c);
    release(c);
    frames(40);  // no double click with what follows
  }
};

// The button's own toggle and the rule that a press elsewhere closes an open panel both see the
// same presses. If both acted on one press, the panel would close as it opened, or open again as
// it closed.
TEST_F(LessonFrameTest, TheHelpPanelOpensOnItsPressAndClosesOnTheNextFreePress) {
  enter();
  pressOn(*comp[Ui::Help_Btn]);
  EXPECT_TRUE(comp[Ui::Help5Panel]->visible()) << "the press that opens it does not close it";
  pressOn(*comp[Ui::Help_Btn]);
  EXPECT_FALSE(comp[Ui::Help5Panel]->visible()) << "a second press on the button closes it";
  pressOn(*comp[Ui::Help_Btn]);
  clickAt(Point{400, 440});
  EXPECT_FALSE(comp[Ui::Help5Panel]->visible()) << "a press on the board closes it";
  pressOn(*comp[Ui::star1_Btn]);
  EXPECT_TRUE(comp[Ui::CreditPanel]->visible());
  // The erase button does its own work and lets the press through, so the open panel hears of it
  // too.
  pressOn(*comp[Ui::Erase_btn]);
  EXPECT_FALSE(comp[Ui::CreditPanel]->visible()) << "a press on a control that does not consume it closes it";
}

// A lesson lives on while the learner is away, but what it drew goes when it
// is left, a panel left open and the toolbar that showed included: its
// pictures, their textures and its text. All of it is made again when the
// lesson is next shown.
TEST_F(LessonFrameTest, ALessonLeftGivesBackWhatItDrewAndDrawsItAgainWhenShown) {
  enter();
  // Held by the test itself, so the pictures can still be asked about their pixels after the
  // lesson has been left. The cast gives null if the first child is another kind of object, which
  // the assertion below catches.
  const auto help = std::dynamic_pointer_cast<LazyImage>(comp[Ui::Help5Panel]->childAt(0));
  const auto home = std::dynamic_pointer_cast<LazyImage>(comp[Ui::HomeMenu_Btn]->childAt(0));
  ASSERT_TRUE(help && home);
  pressOn(*comp[Ui::Help_Btn]);
  ASSERT_TRUE(help->decoded());
  pressOn(*comp[Ui::Help_Btn]);
  EXPECT_TRUE(help->decoded()) << "kept while the lesson shows";
  // Opened a third time so that the panel is still open when the lesson is left; a panel closed
  // beforehand would not show that leaving frees an open one.
  pressOn(*comp[Ui::Help_Btn]);
  ASSERT_TRUE(comp[Ui::Help5Panel]->visible());
  // Draws one frame, so that there are textures to count and to lose.
  frames(1);
  ASSERT_GT(p.renderer2D.liveTextureCount(), 0);

  clickAt(centreOf(*comp[Ui::HomeMenu_Btn]));
  stage.removeChild(lesson.get());
  frames(40);
  EXPECT_FALSE(help->decoded()) << "a panel left open gives its pixels back";
  EXPECT_FALSE(home->decoded()) << "and so does the toolbar that showed";
  // Zero, and not merely fewer, because the lesson was the thing shown and it has been taken off
  // the stage.
  EXPECT_EQ(p.renderer2D.liveTextureCount(), 0) << "no texture of its pictures or its text is left";

  show(lesson);
  frames(1);
  EXPECT_TRUE(home->decoded()) << "drawn again when shown";
  EXPECT_GT(p.renderer2D.liveTextureCount(), 0);
  pressOn(*comp[Ui::Help_Btn]);
  EXPECT_TRUE(comp[Ui::Help5Panel]->visible());
  EXPECT_TRUE(help->decoded());
  // Having been freed once, the picture must be decoded anew, not just marked as shown.
  EXPECT_NE(help->picture(), nullptr);
}

TEST_F(LessonFrameTest, TheMusicTogglesAndStartsAgainFromTheBeginning) {
  enter();
  ASSERT_EQ(musicChannelsPlaying(), 1);
  // Checked against the frame's own constant, so a changed loop count needs no change here.
  EXPECT_EQ(lastMusic()->loops, LessonFrame::MusicLoops);
  pressOn(*comp[Ui::snd1_Btn]);
  EXPECT_EQ(musicChannelsPlaying(), 0);
  EXPECT_TRUE(comp[Ui::snd2_Btn]->visible());
  EXPECT_FALSE(comp[Ui::snd1_Btn]->visible());
  pressOn(*comp[Ui::snd2_Btn]);
  // Gives the music's load time to finish; before that there is no playing channel to count.
  settle();
  EXPECT_EQ(musicChannelsPlaying(), 1);
  // The newest channel starts at second 0, so switching the music on again does not resume where
  // it stopped.
  EXPECT_EQ(lastMusic()->startSeconds, 0);
  EXPECT_TRUE(comp[Ui::snd1_Btn]->visible());
}

TEST_F(LessonFrameTest, EveryVisitStartsWithTheMusicEvenIfItWasSwitchedOff) {
  enter();
  // Switched off before leaving, so the music on the next visit cannot be a setting carried over
  // from this one.
  pressOn(*comp[Ui::snd1_Btn]);
  leaveAndEnterAgain();
  EXPECT_EQ(musicChannelsPlaying(), 1);
  EXPECT_TRUE(comp[Ui::snd1_Btn]->visible());
}

TEST_F(LessonFrameTest, AMusicLoadStillOnItsWayNeverStartsAfterTheMusicWasTurnedOffOrTheLessonLeft) {
  // With manual loads a recording stays on its way until completeLoad() is called, which lets the
  // test put a press between the request and its answer.
  p.sound.manualLoads = true;
  enter();
  ASSERT_FALSE(p.sound.loads.empty());
  // Keeps hold of this one load, because switching the music on again below asks for another.
  auto pending = p.sound.loads.back();
  pressOn(*comp[Ui::snd1_Btn]);
  pending->completeLoad();
  EXPECT_EQ(musicChannelsPlaying(), 0) << "turned off during the load";
  pressOn(*comp[Ui::snd2_Btn]);
  // The load begun by switching the music on again. It is answered after the home button, when the
  // lesson has already been left.
  pending = p.sound.loads.back();
  clickAt(centreOf(*comp[Ui::HomeMenu_Btn]));
  pending->completeLoad();
  EXPECT_EQ(musicChannelsPlaying(), 0) << "left during the load";
}

TEST_F(LessonFrameTest, ReachingTheGoalStopsTheMusicAndItsButtonSaysSo) {
  enter();
  // Calls the frame directly, as the rule for the end of a lesson belongs to the frame and not to
  // the way a goal is reached.
  frame.showEndOfLesson();
  EXPECT_EQ(musicChannelsPlaying(), 0);
  EXPECT_TRUE(comp[Ui::snd2_Btn]->visible());
  EXPECT_FALSE(comp[Ui::snd1_Btn]->visible());
  EXPECT_TRUE(comp[Ui::gonextSPR]->visible() && comp[Ui::ReviewLessonSPR]->visible() &&
              comp[Ui::nextLessonSPR]->visible());
  // The button must already stand at "off". If it still showed "on", the learner would need one
  // press to set it right and a second to hear the music.
  pressOn(*comp[Ui::snd2_Btn]);
  settle();
  EXPECT_EQ(musicChannelsPlaying(), 1) << "one press starts it again";
}

TEST_F(LessonFrameTest, TheLetterStyleSwitchRebindsSharedTexturesAndMakesNothingNew) {
  enter();
  auto& objects = lesson->objects();
  pressOn(*comp[Ui::Ktav_Btn]);
  EXPECT_TRUE(frame.ScriptMode());
  // Starts at 1 to pass over the backdrop, which has no second style. Comparing the textures
  // themselves shows that blocks use the shared one and not a copy with the same picture.
  for (std::size_t i = 1; i < objects.size(); ++i)
    EXPECT_EQ(objects[i]->texture, lesson->blocks().texture(objects[i]->Name, board::LetterStyle::Script))
        << objects[i]->Name;
  EXPECT_EQ(objects[0]->texture, lesson->blocks().texture("bg")) << "the backdrop keeps its picture";
  pressOn(*comp[Ui::Ashuri_Btn]);
  // Counted after both styles have been used once, so textures made on first use do not disturb
  // the comparison. The hundred switches that follow must leave the number as it is.
  const int resources = context()->liveResourceCount();
  for (int i = 0; i < 50; ++i) {
    frame.ScriptLetters();
    frame.NormalLetters();
  }
  EXPECT_EQ(context()->liveResourceCount(), resources);
  EXPECT_FALSE(frame.ScriptMode());
  EXPECT_EQ(objects[1]->texture, lesson->blocks().texture("Alef"));
}

TEST_F(LessonFrameTest, StyleAndViewChosenBeforeTheContextAreUsedWhenTheBoardIsBuilt) {
  // Holds back the answer to the request for a graphics context, so the presses below happen while
  // there is neither a board nor a camera.
  p.gpu.manualAnswers = true;
  stage.addChild(lesson);
  settle();
  ASSERT_TRUE(p.gpu.hasPendingRequest());
  pressOn(*comp[Ui::Ktav_Btn]);
  pressOn(*comp[Ui::FullScreen]);
  // The choice is kept as a state of the frame, and the toolbar follows it at once; the board
  // takes it up when it is built after the answer.
  EXPECT_TRUE(frame.isFullScreen());
  EXPECT_FALSE(comp[Ui::HomeMenu_Btn]->visible());
  p.gpu.answerRequest();
  settle();
  ASSERT_EQ(lesson->objects().size(), 46u);
  EXPECT_EQ(lesson->objects()[1]->texture, lesson->blocks().texture("Alef", board::LetterStyle::Script));
  // The camera took the full-screen pose: forward 6, left 0.3, down 0.2.
  const auto& camera = *lesson->renderer.camera;
  // The expected z is 4 - 5.366562 = -1.366562. The factor is written to six digits, hence the
  // wider tolerance here than in the checks of the standard camera.
  EXPECT_NEAR(camera.positionZ(), 4 - 6 * 0.894427, 1e-5);
  EXPECT_NEAR(camera.positionX(), -0.3 * 0.894427, 1e-5);
  pressOn(*comp[Ui::SmallScreen]);
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4, 1e-9);
  EXPECT_NEAR(lesson->renderer.camera->positionX(), 0, 1e-9);
}

TEST_F(LessonFrameTest, WithoutAContextEveryControlStillAnswersAndTouchesNoBoard) {
  // The request for a context fails with this error, so the lesson runs for the whole test without
  // a board.
  p.gpu.failWith = platform::GpuError{7, "no GPU"};
  enter();
  EXPECT_NE(std::find(log.begin(), log.end(), "7: no GPU"), log.end());
  // The order matters: full screen hides the toolbar, and the small-screen button right after it
  // brings the toolbar back for the presses that follow.
  for (const auto& control : {comp[Ui::Ktav_Btn], comp[Ui::Ashuri_Btn], comp[Ui::FullScreen], comp[Ui::SmallScreen],
                              comp[Ui::Erase_btn], comp[Ui::HowItsDone_btn], comp[Ui::Help_Btn]})
    pressOn(*control);
  // Asks for a rebuild with no context to build in; it must leave the object list empty and create
  // no camera.
  lesson->reviewLesson();
  clickAt(Point{400, 300});
  EXPECT_TRUE(lesson->objects().empty());
  EXPECT_FALSE(lesson->renderer.camera.has_value());
  EXPECT_TRUE(comp[Ui::HomeMenu_Btn]->visible()) << "the view ended again";
  pressOn(*comp[Ui::HomeMenu_Btn]);
  EXPECT_EQ(navigations, std::vector<int>{0});
}

TEST_F(LessonFrameTest, ABoardRebuiltDuringTheViewTakesTheViewsCameraAndEndingItRestoresTheStandardOne) {
  enter();
  pressOn(*comp[Ui::FullScreen]);
  // The rebuild makes the board anew while the view is on, so the new camera has to be given the
  // view's pose again.
  lesson->reviewLesson();
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4 - 6 * 0.894427, 1e-5);
  pressOn(*comp[Ui::SmallScreen]);
  // Leaving the view must lead to the standard pose at z 4, not back to the pose the rebuilt board
  // started with.
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4, 1e-9);
  EXPECT_NEAR(lesson->renderer.camera->positionY(), 0, 1e-9);
}

TEST_F(LessonFrameTest, ALessonLeftInTheViewComesBackWithItsToolbar) {
  enter();
  pressOn(*comp[Ui::FullScreen]);
  leaveAndEnterAgain();
  EXPECT_FALSE(frame.isFullScreen());
  EXPECT_TRUE(comp[Ui::HomeMenu_Btn]->visible());
  EXPECT_TRUE(comp[Ui::FullScreen]->visible());
  EXPECT_FALSE(comp[Ui::SmallScreen]->visible());
  // Back from the view's corner at x 21 to its place in the toolbar at x 90.
  EXPECT_EQ(comp[Ui::Erase_btn]->x(), 90);
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4, 1e-9);
}

TEST_F(LessonFrameTest, TheEndPanelShownDuringTheViewStaysWhenTheViewEnds) {
  enter();
  pressOn(*comp[Ui::FullScreen]);
  // The end of the lesson changes two things while the toolbar is hidden: the end panel appears
  // and the music goes off.
  frame.showEndOfLesson();
  EXPECT_TRUE(comp[Ui::gonextSPR]->visible());
  EXPECT_FALSE(comp[Ui::snd2_Btn]->visible()) << "the toolbar stays hidden in the view";
  pressOn(*comp[Ui::SmallScreen]);
  EXPECT_TRUE(comp[Ui::gonextSPR]->visible());
  EXPECT_TRUE(comp[Ui::nextLessonSPR]->visible());
  // Leaving the view must show the buttons for the state that holds now. Bringing back what was
  // visible when the view began would show the music as on and hide the end panel.
  EXPECT_TRUE(comp[Ui::snd2_Btn]->visible()) << "the music button shows the music is off";
  EXPECT_FALSE(comp[Ui::snd1_Btn]->visible());
}

TEST_F(LessonFrameTest, HandlersRunOnceHoweverOftenTheLessonWasEntered) {
  enter();
  leaveAndEnterAgain();
  leaveAndEnterAgain();
  pressOn(*comp[Ui::Help_Btn]);
  EXPECT_TRUE(comp[Ui::Help5Panel]->visible()) << "a doubled toggle would have closed it again";
  pressOn(*comp[Ui::snd1_Btn]);
  EXPECT_EQ(musicChannelsPlaying(), 0);
  pressOn(*comp[Ui::HomeMenu_Btn]);
  // One entry for each time the home button was used: twice while leaving and entering again, and
  // once just now. A handler left over from an earlier visit would add more.
  EXPECT_EQ(navigations, (std::vector<int>{0, 0, 0}));
}

TEST_F(LessonFrameTest, TheCleanUpRunsOnceHoweverTheLessonIsLeft) {
  int cleanups = 0;
  // Registered once, before the first visit, and expected to run at the end of both visits:
  // running it does not use it up.
  frame.addCleanup([&] { ++cleanups; });
  enter();
  // The home button and the removal from the stage each end a visit, and here both happen to the
  // same one. The second must find the clean-up already done, or the count would be 2.
  clickAt(centreOf(*comp[Ui::HomeMenu_Btn]));
  stage.removeChild(lesson.get());
  EXPECT_EQ(cleanups, 1);
  enter();
  // With the home button left out, the removal alone has to do the clean-up and stop the music.
  stage.removeChild(lesson.get());  // taken off without its home button
  EXPECT_EQ(cleanups, 2);
  EXPECT_EQ(musicChannelsPlaying(), 0);
}

TEST_F(LessonFrameTest, TheMakersLogoOpensTheMakersPage) {
  enter();
  pressOn(*comp[Ui::Orvel_Btn]);
  // Comparing the whole list checks the address and also that one press opens one page.
  EXPECT_EQ(p.system.openedUrls, std::vector<std::string>{build::MakerUrl});
}

TEST_F(LessonFrameTest, EveryControlLiesInsideTheLayoutAndTheLayerFillsTheView) {
  enter();
  // The bounds are taken in the layer's own units, 800 by 480 whatever the window's size, and
  // hidden controls are checked along with the visible ones.
  for (const auto& child : lesson->UI->children()) {
    const Rect r = child->bounds();
    SCOPED_TRACE(child->name());
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, 800);
    EXPECT_LE(r.y + r.height, 480);
  }
  // The layer of controls and the drawn board must cover the same part of the window. If they came
  // apart in some window shape, a block let go over a button would be judged at the wrong place.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{800, 480}, {1024, 768}, {2400, 1080}}) {
    windowSize(w, h);
    const auto& fit = lesson->renderer.lastFit();
    const Rect layer = lesson->UI->boundsIn(nullptr);
    EXPECT_NEAR(layer.x, fit.x, 1e-9);
    EXPECT_NEAR(layer.width, fit.layerWidth, 1e-6);
    EXPECT_NEAR(layer.height, fit.layerHeight, 1e-6);
  }
}

// One music rule for every lesson with a goal: the end of the goal silences
// the music for the praise, and "once more" brings back the music as the
// learner left it (on, or switched off).
struct GoalLesson {
  // Serves as the printed form of the parameter and as the end of the test's name, so it must be
  // unique and made of letters and digits, as GoogleTest requires.
  const char* name;
  // Takes the globals when called, because the list of parameters is put together before a fixture
  // with its globals exists.
  std::function<std::shared_ptr<DisplayObject>(Globals&)> make;
  // The lesson is held as a plain display object, so these two functions find the way back to the
  // frame and controls of its real type.
  std::function<LessonFrame&(DisplayObject&)> frame;
  std::function<UserInterface&(DisplayObject&)> comp;
};

// GoogleTest finds this function by the type of its argument and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const GoalLesson& lesson, std::ostream* out) { *out << lesson.name; }

// Hides the lesson's type behind functions on DisplayObject, so lessons without a common base for
// frame and comp can share one test. The type is named at the call because it cannot be deduced
// from a lambda.
template <class Lesson>
GoalLesson goalLesson(const char* name, std::function<std::shared_ptr<Lesson>(Globals&)> make) {
  // The inner lambda turns the typed pointer into one to DisplayObject. The casts are to
  // references, so a function paired with the wrong lesson throws instead of yielding null.
  return GoalLesson{name, [make](Globals& g) { return make(g); },
                    [](DisplayObject& o) -> LessonFrame& { return dynamic_cast<Lesson&>(o).frame; },
                    [](DisplayObject& o) -> UserInterface& { return dynamic_cast<Lesson&>(o).comp; }};
}

class MusicRuleTest : public BoardFixture, public ::testing::WithParamInterface<GoalLesson> {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    recordings({"sounds/s.mp3", "sounds/click.mp3", "sounds/clickerx.mp3"});
    // Made here and not in a member's initialiser, as the parameter's factory is called with the
    // globals once the base has been set up.
    lesson = GetParam().make(globals);
  }
  int musicPlaying() {
    int n = 0;
    for (const auto& c : p.sound.channels) n += c->path == "sounds/s.mp3" && c->isPlaying();
    return n;
  }
  void pressOn(const DisplayObject& control) {
    clickAt(centreOf(control));
    // Waits for loads to finish, so that music switched on by this press is already playing when
    // it is counted.
    settle();
    frames(40);
  }
  std::shared_ptr<DisplayObject> lesson;
};

TEST_P(MusicRuleTest, OnceMoreBringsBackTheMusicAsTheLearnerLeftIt) {
  // Both rounds use the same lesson object, so the second also shows that a visit after a finished
  // one starts with the music on.
  for (bool leftOn : {true, false}) {
    SCOPED_TRACE(leftOn ? "left on" : "switched off");
    show(lesson);
    LessonFrame& frame = GetParam().frame(*lesson);
    UserInterface& comp = GetParam().comp(*lesson);
    ASSERT_EQ(musicPlaying(), 1);
    if (!leftOn) pressOn(*comp[Ui::snd1_Btn]);
    frame.showEndOfLesson();  // the goal reached
    settle();
    // Holds in both rounds: music that was on is stopped, and music that was switched off stays
    // off.
    EXPECT_EQ(musicPlaying(), 0) << "silent for the praise";
    pressOn(*comp[Ui::ReviewLessonSPR]);
    // The frame has to remember the learner's choice from before the end. Reading the state at the
    // time of the press would find silence in both rounds.
    EXPECT_EQ(musicPlaying(), leftOn ? 1 : 0);
    EXPECT_EQ(comp[Ui::snd1_Btn]->visible(), leftOn) << "the button says so";
    EXPECT_EQ(comp[Ui::snd2_Btn]->visible(), !leftOn);
    clickAt(centreOf(*comp[Ui::HomeMenu_Btn]));
    // Takes the lesson off the stage so that show() at the top of the next round begins a new
    // visit.
    stage.removeChild(lesson.get());
    frames(40);
  }
}

// Runs the test once for each lesson listed; the last argument names the runs after the lessons
// instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Lessons, MusicRuleTest,
    ::testing::Values(goalLesson<LettersLesson>("Letters",
                                                [](Globals& g) {
                                                  return StandaloneLesson::create<LettersLesson>(
                                                      g, LessonContent::builtIn().Alef_Bet_Letters);
                                                }),
                      goalLesson<AlphabetOrderLesson>("AlphabetOrder",
                                                      [](Globals& g) {
                                                        return Scene3D::create<AlphabetOrderLesson>(
                                                            g, LessonContent::builtIn().Alef_Bet_Letters);
                                                      }),
                      goalLesson<VowelMarksLesson>("VowelMarks",
                                                   [](Globals& g) {
                                                     return StandaloneLesson::create<VowelMarksLesson>(
                                                         g, LessonContent::builtIn().NikudList);
                                                   }),
                      goalLesson<MarksInWordsLesson>("MarksInWords",
                                                     [](Globals& g) {
                                                       return StandaloneLesson::create<MarksInWordsLesson>(
                                                           g, LessonContent::builtIn().NikudList);
                                                     }),
                      goalLesson<WordBuildingLesson>("WordBuilding",
                                                     [](Globals& g) {
                                                       // Word building also serves lessons 7 and 8 with
                                                       // other word lists. The list and number of lesson 6
                                                       // stand for them here, since the music rule is the
                                                       // same code.
                                                       return Scene3D::create<WordBuildingLesson>(
                                                           g, LessonContent::builtIn().combinedBlockList(),
                                                           LessonContent::builtIn().sound2Letter, 6);
                                                     })),
    [](const auto& info) { return std::string(info.param.name); });

// The help panel, open, hides no control a learner looks for: it stands
// clear of every lesson's title badge and of the help button that closes it,
// inside the layout and above the progress bar.
TEST_F(LessonFrameTest, TheOpenHelpPanelLeavesTheTitleBadgeTheHelpButtonAndTheProgressBarWhole) {
  const LessonContent& content = LessonContent::builtIn();
  // One row for each lesson: its title badge, its help panel and the two functions that make it
  // and reach its controls.
  struct Case {
    int lesson;
    Ui title, help;
    std::function<std::shared_ptr<DisplayObject>()> make;
    std::function<UserInterface&(DisplayObject&)> comp;
  };
  // The pointer passed in carries just a type. decltype does not evaluate *typed, so the null
  // pointers below are not followed, and it yields a reference, which makes the cast one to
  // Lesson&.
  auto kitOf = [](auto* typed) {
    return [](DisplayObject& o) -> UserInterface& { return dynamic_cast<decltype(*typed)>(o).comp; };
  };
  // Small blank pictures take the place of the word pictures, two for each entry of MergedArrays,
  // as this test looks at the layout alone.
  auto pictures = std::make_shared<WordPictureList>();
  for (std::size_t i = 0; i < 2 * content.MergedArrays.size(); ++i)
    pictures->push_back(std::make_shared<platform::Picture>(2, 2));
  auto words = [&](int lesson) {
    // The number is captured by value because the returned function runs after words() has ended,
    // when its parameter no longer exists. The content and globals outlive it and are captured by
    // reference.
    return [&, lesson] {
      return Scene3D::create<WordBuildingLesson>(globals, content.combinedBlockList(),
                                                 lesson == 6   ? content.sound2Letter
                                                 : lesson == 7 ? content.sound3Letter
                                                               : content.sound45Letter,
                                                 lesson);
    };
  };
  // The lessons are made inside the loop and not here, so one at a time is built and shown. Lesson
  // 5 is the fixture's own object.
  const std::vector<Case> cases = {
      {1, Ui::LessonNum01, Ui::Help1Panel,
       [&] { return StandaloneLesson::create<LettersLesson>(globals, content.Alef_Bet_Letters); },
       kitOf(static_cast<LettersLesson*>(nullptr))},
      {2, Ui::LessonNum02, Ui::Help2Panel,
       [&] { return Scene3D::create<AlphabetOrderLesson>(globals, content.Alef_Bet_Letters); },
       kitOf(static_cast<AlphabetOrderLesson*>(nullptr))},
      {3, Ui::LessonNum03, Ui::Help3Panel,
       [&] { return StandaloneLesson::create<VowelMarksLesson>(globals, content.NikudList); },
       kitOf(static_cast<VowelMarksLesson*>(nullptr))},
      {4, Ui::LessonNum04, Ui::Help4Panel,
       [&] { return StandaloneLesson::create<MarksInWordsLesson>(globals, content.NikudList); },
       kitOf(static_cast<MarksInWordsLesson*>(nullptr))},
      {5, Ui::LessonNum05, Ui::Help5Panel, [&] { return lesson; }, kitOf(static_cast<FreeBuildingLesson*>(nullptr))},
      {6, Ui::LessonNum06, Ui::Help6Panel, words(6), kitOf(static_cast<WordBuildingLesson*>(nullptr))},
      {7, Ui::LessonNum07, Ui::Help7Panel, words(7), kitOf(static_cast<WordBuildingLesson*>(nullptr))},
      {8, Ui::LessonNum08, Ui::Help8Panel, words(8), kitOf(static_cast<WordBuildingLesson*>(nullptr))},
      {9, Ui::LessonNum09, Ui::Help9Panel,
       [&] {
         return StandaloneLesson::create<PsalmsLesson>(globals, pictures, content.MergedArrays, content.psalm126,
                                                       content.psalm23);
       },
       kitOf(static_cast<PsalmsLesson*>(nullptr))},
  };
  // Two rectangles are apart if one ends before the other begins, across or down. Touching counts
  // as apart: a right edge at 100 and a left edge at 100 share no area.
  auto apart = [](const Rect& a, const Rect& b) {
    return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson));
    const auto scene = c.make();
    UserInterface& kit = c.comp(*scene);
    show(scene);
    pressOn(*kit[Ui::Help_Btn]);
    const DisplayObject& help = *kit[c.help];
    ASSERT_TRUE(help.visible());
    // Read after the panel has been opened. It is compared with the bounds of the other controls
    // as they are, since these lie in the same layout units.
    const Rect panel = help.bounds();
    ASSERT_GT(panel.width, 400) << "the help is drawn large enough to read";
    EXPECT_TRUE(apart(panel, kit[c.title]->bounds())) << "the title badge shows whole";
    EXPECT_TRUE(apart(panel, kit[Ui::Help_Btn]->bounds())) << "the help button shows whole";
    EXPECT_TRUE(apart(panel, kit.progressFrame->bounds())) << "the progress bar shows whole";
    EXPECT_GE(panel.x, 0);
    EXPECT_LE(panel.right(), LessonFrame::LayoutWidth);
    // The picture's shape is 1000 by 760, about 1.316 to 1: a panel 500 wide must be 380 high.
    EXPECT_NEAR(panel.width / panel.height, 1000.0 / 760, 1e-6) << "the picture is not stretched";
    // Clears the stage before the next lesson is shown, so its controls are not covered by this
    // one.
    stage.removeChild(scene.get());
    frames(40);
  }
}

}  // namespace
}  // namespace lumeno::testing
