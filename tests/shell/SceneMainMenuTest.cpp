// The main menu: its layout and badge, the context it holds while shown, the
// lesson buttons and the quit button, the button feedback, and the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shell/SceneFixture.h"
#include "shell/SceneMainMenu.h"

namespace lumeno::testing {
namespace {

using platform::PointerAction;

class MenuTest : public SceneFixture {
 protected:
  std::shared_ptr<SceneMainMenu> menu;

  void build() { menu = std::make_shared<SceneMainMenu>(globals); }
  // Builds the menu (unless built), shows it and lets its context arrive.
  void show() {
    if (!menu) build();
    stage.addChild(menu);
    turn();
  }
  std::vector<std::string> names(const Container& c) const {
    std::vector<std::string> out;
    for (const auto& child : c.children()) out.push_back(child->name());
    return out;
  }
};

// Positions in the menu picture's pixels, as the menu's layout gives them.
struct Spot {
  const char* control;
  double x, y;
};
const Spot kSpots[] = {
    {"LessonNum01", 1370, 170}, {"LessonNum02", 1100, 5},   {"LessonNum03", 750, 10},
    {"LessonNum04", 420, 60},   {"LessonNum05", 30, 230},   {"LessonNum06", 20, 590},
    {"LessonNum07", 60, 890},   {"LessonNum08", 400, 1080}, {"LessonNum09", 820, 1250},
    {"Quit_Btn", 1370, 1300},   {"Read_Btn", 1095, 1250},
};

TEST_F(MenuTest, PictureAndButtonsAreLaidOutInThePicturesPixels) {
  build();
  ASSERT_EQ(menu->UI->numChildren(), 1);
  EXPECT_EQ(menu->UI->childAt(0), menu->menuPicture);
  EXPECT_EQ(menu->menuPicture->x(), 0);
  EXPECT_EQ(menu->menuPicture->y(), 0);
  EXPECT_EQ(menu->menuPicture->scaleX(), 0.45);
  EXPECT_EQ(menu->menuPicture->scaleY(), 0.45);
  const auto children = names(*menu->menuPicture);
  // The picture, the ten buttons, the reading room's, the learner's progress
  // (its button and marks), then the badge and the switch of the reading.
  ASSERT_EQ(children.size(), 15u);
  EXPECT_EQ(children[0], "mainmenu");
  EXPECT_EQ(children[12], "progress");
  const auto& progressButton = menu->comp[Ui::Progress_Btn];
  EXPECT_EQ(progressButton->parent(), menu->progressMarks.get());
  EXPECT_EQ(progressButton->x(), 1370);
  EXPECT_EQ(progressButton->y(), 640);
  for (std::size_t i = 0; i < std::size(kSpots); ++i) {
    const Spot& s = kSpots[i];
    auto control = menu->comp.getControl(s.control);
    EXPECT_EQ(children[i + 1], s.control);
    EXPECT_EQ(control->parent(), menu->menuPicture.get()) << s.control;
    EXPECT_EQ(control->x(), s.x) << s.control;
    EXPECT_EQ(control->y(), s.y) << s.control;
    EXPECT_EQ(control->scaleX(), 1) << s.control;
    EXPECT_EQ(control->scaleY(), 1) << s.control;
  }
}

// The badge shows the reading: a label for Sephardi, dialect1SPR for
// Ashkenazi, dialect2SPR for a build in dialect C; beside it the switch to
// the other reading, where there is a choice.
TEST_F(MenuTest, BadgeAndSwitchFollowTheDialect) {
  struct Case {
    const char* dialect;
    const char* badge;  // nullptr: none
    const char* readingSwitch;
  };
  for (const Case& c : {Case{"S", "dialect0SPR", "ReadAshkenazi_Btn"}, Case{"A", "dialect1SPR", "ReadSephardi_Btn"},
                        Case{"C", "dialect2SPR", nullptr}, Case{"X", nullptr, nullptr}}) {
    SCOPED_TRACE(c.dialect);
    globals.dialect = c.dialect;
    build();
    std::vector<std::string> expected;
    for (const char* name : {c.badge, c.readingSwitch})
      if (name) expected.push_back(name);
    const auto children = names(*menu->menuPicture);
    EXPECT_EQ(std::vector<std::string>(children.begin() + 13, children.end()), expected);
    EXPECT_EQ(menu->badge ? menu->badge->name() : "none", c.badge ? c.badge : "none");
    EXPECT_EQ(menu->readingSwitch ? menu->readingSwitch->name() : "none", c.readingSwitch ? c.readingSwitch : "none");
    if (c.badge) {
      EXPECT_EQ(menu->badge->x(), 670);
      EXPECT_EQ(menu->badge->y(), 890);
      EXPECT_EQ(menu->badge->scaleX(), 1);
    }
    if (c.readingSwitch) {
      EXPECT_EQ(menu->readingSwitch->x(), 990);
      EXPECT_EQ(menu->readingSwitch->y(), 890);
      EXPECT_EQ(menu->readingSwitch->scaleX(), 1);
    }
  }
}

// The switch goes back and forth between the readings: each click changes
// the dialect every scene reads in, keeps it in the private storage folder,
// and shows the badge and the switch of the new reading.
TEST_F(MenuTest, TheSwitchChangesTheReadingAtOnceAndKeepsIt) {
  show();
  ASSERT_EQ(globals.dialect, "S");
  clickAt(centreOf(*menu->readingSwitch));
  EXPECT_EQ(globals.dialect, "A");
  EXPECT_EQ(p.storage.files.at("dialect.ini"), "A");
  EXPECT_EQ(menu->badge, menu->comp[Ui::dialect1SPR]);
  EXPECT_EQ(menu->readingSwitch, menu->comp[Ui::ReadSephardi_Btn]);
  EXPECT_EQ(menu->comp[Ui::dialect0SPR]->parent(), nullptr);
  EXPECT_EQ(menu->comp[Ui::ReadAshkenazi_Btn]->parent(), nullptr);
  EXPECT_EQ(menu->comp[Ui::ReadSephardi_Btn]->scaleX(), 1);

  clickAt(centreOf(*menu->readingSwitch));
  EXPECT_EQ(globals.dialect, "S");
  EXPECT_EQ(p.storage.files.at("dialect.ini"), "S");
  EXPECT_EQ(menu->badge, menu->comp[Ui::dialect0SPR]);
  EXPECT_EQ(menu->readingSwitch, menu->comp[Ui::ReadAshkenazi_Btn]);
  EXPECT_EQ(p.storage.writes, 2);
  EXPECT_TRUE(navigations.empty());
}

TEST_F(MenuTest, AChoiceThatCannotBeKeptStillHoldsForThisRun) {
  p.storage.failWrites = true;
  show();
  clickAt(centreOf(*menu->readingSwitch));
  EXPECT_EQ(globals.dialect, "A");
  EXPECT_EQ(menu->badge, menu->comp[Ui::dialect1SPR]);
  EXPECT_TRUE(p.storage.files.empty());
  // Switched again and again, the failure is said once, with its reason.
  clickAt(centreOf(*menu->readingSwitch));
  clickAt(centreOf(*menu->readingSwitch));
  EXPECT_EQ(globals.dialect, "A");
  EXPECT_EQ(p.storage.writes, 3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot save dialect.ini"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find(p.storage.failReason), std::string::npos) << log[0];
}

// Shown again, the menu shows the reading in use, however it came to change.
TEST_F(MenuTest, TheBadgeIsBroughtUpToDateWhenTheMenuIsShown) {
  show();
  stage.removeChild(menu.get());
  globals.dialect = "A";
  show();
  EXPECT_EQ(menu->badge, menu->comp[Ui::dialect1SPR]);
  EXPECT_EQ(menu->readingSwitch, menu->comp[Ui::ReadSephardi_Btn]);
  const auto children = names(*menu->menuPicture);
  EXPECT_EQ(children.size(), 15u) << "the old badge went";
}

TEST_F(MenuTest, TheSwitchHasTheButtonsFeedback) {
  show();
  auto& reading = *menu->readingSwitch;
  const Point at = centreOf(reading);
  moveTo(at);
  EXPECT_DOUBLE_EQ(reading.scaleX(), 1.03);
  pointer(PointerAction::Down, at);
  EXPECT_DOUBLE_EQ(reading.scaleY(), 1.03 * 0.95);
  moveTo(Point{1, 479});
  EXPECT_EQ(reading.scaleX(), 1);
  EXPECT_EQ(globals.dialect, "S") << "a press that leaves the switch does not switch";
  p.scheduler.runUntilIdle();
  EXPECT_EQ(p.sound.playedPaths(), (std::vector<std::string>{"sounds/click.mp3", "sounds/clickerx.mp3"}));
}

// No 3D: the menu holds a context but has no back buffer and draws nothing
// into it; behind its layer the window stays black.
TEST_F(MenuTest, ShownItHoldsAContextButDrawsNothingIn3D) {
  show();
  ASSERT_EQ(p.gpu.requests, 1);
  auto gpu = context();
  ASSERT_NE(gpu, nullptr);
  EXPECT_TRUE(gpu->errorChecking);
  EXPECT_EQ(gpu->culling, platform::CullMode::Back);
  EXPECT_EQ(menu->renderer.stageW, 784);  // 800 x 480: 800 x 0.98
  EXPECT_EQ(menu->renderer.stageH, 480);
  frames(3);
  EXPECT_TRUE(menu->isTicking());
  EXPECT_EQ(gpu->configureCalls, 0);
  EXPECT_EQ(gpu->clears, 0);
  EXPECT_EQ(gpu->presents + gpu->shownPictures, 0);
  EXPECT_TRUE(gpu->draws.empty());
  EXPECT_TRUE(gpu->programs.empty());
}

// The layer's content (the picture at (0, 0), 0.45 of 1680 x 1480) is
// stretched to 0.997 w by 0.97 h of the fitted view.
TEST_F(MenuTest, LayerIsFittedToTheWindow) {
  p.window.widthValue = 1280;
  p.window.heightValue = 800;
  show();
  // 1280 x 0.6 = 768 < 800: w = 1280 x 0.98 = 1254, h = 768, offset y = 16.
  EXPECT_EQ(menu->UI->x(), 0);
  EXPECT_EQ(menu->UI->y(), 16);
  EXPECT_DOUBLE_EQ(menu->UI->width(), 1254 * 0.997);
  EXPECT_DOUBLE_EQ(menu->UI->height(), 768 * 0.97);
  EXPECT_DOUBLE_EQ(menu->UI->scaleX(), 1254 * 0.997 / (1680 * 0.45));
  EXPECT_DOUBLE_EQ(menu->UI->scaleY(), 768 * 0.97 / (1480 * 0.45));
  // A resize refits it.
  p.window.widthValue = 800;
  p.window.heightValue = 480;
  stage.onResize(800, 480);
  EXPECT_EQ(menu->UI->y(), 0);
  EXPECT_DOUBLE_EQ(menu->UI->width(), 784 * 0.997);
  EXPECT_EQ(menu->renderer.stageW, 784);
}

// However the window is shaped, every button, the badge and the switch lie
// wholly inside it.
TEST_F(MenuTest, ButtonsBadgeAndSwitchStayInsideTheWindow) {
  globals.dialect = "A";
  build();
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{800, 480}, Size{1280, 800}, Size{1000, 600}, Size{800, 800}, Size{1920, 1080},
                       Size{480, 800}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    p.window.widthValue = s.w;
    p.window.heightValue = s.h;
    if (!menu->parent()) show();
    stage.onResize(s.w, s.h);
    std::vector<UserInterface::Control> controls(menu->buttons.begin(), menu->buttons.end());
    controls.push_back(menu->badge);
    controls.push_back(menu->readingSwitch);
    controls.push_back(menu->comp[Ui::Read_Btn]);
    for (const auto& control : controls) {
      const Rect r = control->boundsIn(nullptr);
      EXPECT_GE(r.x, 0) << control->name();
      EXPECT_GE(r.y, 0) << control->name();
      EXPECT_LE(r.right(), s.w) << control->name();
      EXPECT_LE(r.bottom(), s.h) << control->name();
    }
  }
}

// The menu picture fills the fitted view as a lesson's layer does: it starts
// at the view's left edge (no black strip of its own beside it) and ends
// inside the window, whatever the window's shape.
TEST_F(MenuTest, PictureFillsTheFittedViewFromItsLeftEdge) {
  build();
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{800, 480}, Size{1100, 900}, Size{1920, 1080}, Size{480, 800}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    p.window.widthValue = s.w;
    p.window.heightValue = s.h;
    if (!menu->parent()) show();
    stage.onResize(s.w, s.h);
    const Rect r = menu->menuPicture->childAt(0)->boundsIn(nullptr);
    EXPECT_NEAR(r.x, menu->UI->x(), 0.5);
    EXPECT_LE(r.right(), s.w);
    EXPECT_GT(r.width, menu->renderer.stageW * 0.9);
  }
}

TEST_F(MenuTest, EachLessonButtonReleasesTheContextThenNavigates) {
  // Lessons 1 to 9, then the reading room (scene 12) from its own button.
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    show();  // a new visit each time, on the same object
    auto gpu = context();
    ASSERT_EQ(p.gpu.contexts.size(), std::size_t(n));
    int disposedWhenNavigating = -1;
    globals.NavigateScenes = [&](int scene) {
      navigations.push_back(scene);
      disposedWhenNavigating = gpu->isDisposed();
      stage.removeChild(menu.get());  // as the root does
    };
    frames(1);
    clickAt(centreOf(n <= 9 ? *menu->buttons[std::size_t(n - 1)] : *menu->comp[Ui::Read_Btn]));
    ASSERT_EQ(navigations.size(), std::size_t(n));
    EXPECT_EQ(navigations.back(), n <= 9 ? n : 12);
    EXPECT_EQ(disposedWhenNavigating, 1);
    frames(2);
    EXPECT_FALSE(menu->isTicking());
    EXPECT_FALSE(stage.hasListener(EventType::EnterFrame));
    EXPECT_FALSE(stage.hasListener(EventType::Resize));
    EXPECT_FALSE(stage.hasListener(EventType::Activate));
  }
}

TEST_F(MenuTest, QuitEndsTheAppExceptOnIosWhereItHidesTheMenuUntilActivated) {
  for (const char* tag : {"AND", "PC"}) {
    SCOPED_TRACE(tag);
    globals.system = tag;
    p.system.quitRequests = 0;
    show();
    clickAt(centreOf(*menu->comp[Ui::Quit_Btn]));
    EXPECT_EQ(p.system.quitRequests, 1);
    EXPECT_TRUE(menu->visible());
    stage.removeChild(menu.get());
  }
  globals.system = "IOS";
  p.system.quitRequests = 0;
  show();
  clickAt(centreOf(*menu->comp[Ui::Quit_Btn]));
  EXPECT_EQ(p.system.quitRequests, 0);
  EXPECT_FALSE(menu->visible());
  EXPECT_EQ(menu->parent(), &stage);  // still the scene on display
  frames(1);
  EXPECT_TRUE(menu->isTicking());  // the scene and its black view stay
  EXPECT_FALSE(context()->isDisposed());
  stage.onActivate();
  EXPECT_TRUE(menu->visible());
  EXPECT_TRUE(navigations.empty());
}

TEST_F(MenuTest, LessonButtonFeedbackGrowsShrinksAndResetsAllTen) {
  show();
  auto& three = *menu->comp[Ui::LessonNum03];
  const Point at = centreOf(three);
  menu->comp[Ui::LessonNum07]->setScale(1.5);  // left enlarged by another path
  moveTo(at);
  EXPECT_DOUBLE_EQ(three.scaleX(), 1.03);
  EXPECT_DOUBLE_EQ(three.scaleY(), 1.03);
  pointer(PointerAction::Down, at);
  EXPECT_DOUBLE_EQ(three.scaleX(), 1.03 * 0.95);
  moveTo(Point{1, 479});
  for (auto& b : menu->buttons) EXPECT_EQ(b->scaleX(), 1) << b->name();
  p.scheduler.runUntilIdle();
  EXPECT_EQ(p.sound.playedPaths(), (std::vector<std::string>{"sounds/click.mp3", "sounds/clickerx.mp3"}));
}

// The quit button carries the kit's feedback first and the menu's after it:
// both run on every event, and the menu's rest scale 1 wins over the kit's 0.3.
TEST_F(MenuTest, QuitButtonGetsDoubleFeedbackAndEndsAtScaleOne) {
  globals.system = "IOS";  // so that the click does not end the app
  // A wide window, where the menu stands in the middle with room to grow.
  p.window.widthValue = 1600;
  show();
  auto& quit = *menu->comp[Ui::Quit_Btn];
  const Point at = centreOf(quit);
  moveTo(at);
  EXPECT_DOUBLE_EQ(quit.scaleX(), 1.03 * 1.03);
  pointer(PointerAction::Down, at);
  EXPECT_DOUBLE_EQ(quit.scaleX(), 1.03 * 1.03 * 0.95 * 0.95);
  EXPECT_DOUBLE_EQ(quit.scaleY(), 1.03 * 1.03 * 0.95 * 0.95);
  pointer(PointerAction::Up, at);
  EXPECT_EQ(quit.scaleX(), 1);
  EXPECT_EQ(quit.scaleY(), 1);
  p.scheduler.runUntilIdle();
  EXPECT_EQ(p.sound.playedPaths(), (std::vector<std::string>{"sounds/click.mp3", "sounds/click.mp3",
                                                             "sounds/clickerx.mp3", "sounds/clickerx.mp3"}));
  // Leaving it after an enter also ends at 1.
  stage.onActivate();
  moveTo(Point{1, 1});
  moveTo(at);
  moveTo(Point{1, 1});
  EXPECT_EQ(quit.scaleX(), 1);
}

// At the design size the quit button's corner is near the window's: on hover
// it grows as far as the window allows and no further, and still ends at 1.
TEST_F(MenuTest, AButtonAtTheWindowsEdgeGrowsNoFurtherThanTheWindow) {
  globals.system = "IOS";
  show();
  for (const auto& button : menu->buttons) {
    SCOPED_TRACE(button->name());
    const Rect rest = button->boundsIn(nullptr);
    moveTo(centreOf(*button));
    const Rect grown = button->boundsIn(nullptr);
    EXPECT_GE(grown.x, 0);
    EXPECT_GE(grown.y, 0);
    EXPECT_LE(grown.right(), 800 + 1e-9);
    EXPECT_LE(grown.bottom(), 480 + 1e-9);
    EXPECT_GE(button->scaleX(), 1);
    EXPECT_DOUBLE_EQ(button->scaleX(), button->scaleY()) << "it keeps its shape";
    EXPECT_GE(grown.width, rest.width);
    moveTo(Point{400, 470});
    moveTo(Point{1, 1});
    EXPECT_EQ(button->scaleX(), 1);
  }
  // The quit button, nearest the right edge, has the room for its kit's and
  // the menu's growth (1.03 twice) since the picture starts at the view's
  // left edge, and grows in full.
  auto& quit = *menu->comp[Ui::Quit_Btn];
  moveTo(centreOf(quit));
  EXPECT_DOUBLE_EQ(quit.scaleX(), 1.03 * 1.03);
  EXPECT_LE(quit.boundsIn(nullptr).right(), 800);
}

// A window narrower than the menu's layout at rest (the layer stretched in x
// only) still keeps a grown button inside: a growth that would pass the
// window's edge is cut short there.
TEST_F(MenuTest, AGrowthThatWouldPassTheWindowsEdgeIsCutShort) {
  globals.system = "IOS";
  show();
  auto& quit = *menu->comp[Ui::Quit_Btn];
  // Moved so that its right edge meets the window's: any growth passes it.
  const Rect rest = quit.boundsIn(nullptr);
  quit.setX(quit.x() + (800 - rest.right()) / menu->UI->scaleX() / menu->menuPicture->scaleX());
  ASSERT_NEAR(quit.boundsIn(nullptr).right(), 800, 1e-6);
  moveTo(centreOf(quit));
  EXPECT_LT(quit.scaleX(), 1.03 * 1.03);
  EXPECT_LE(quit.boundsIn(nullptr).right(), 800 + 1e-9);
}

TEST_F(MenuTest, EndingPutsItsPicturesOverTheMenuAndPlaysTheMusicTwice) {
  show();
  menu->playEnding();
  EXPECT_TRUE(menu->endingIsPlaying);
  auto& kotel = *menu->comp[Ui::kotelSPR];
  EXPECT_EQ(kotel.parent(), menu->UI.get());
  EXPECT_EQ(menu->UI->childIndex(&kotel), menu->UI->numChildren() - 1);  // on top of the layer
  EXPECT_EQ(kotel.scaleX(), 0.628);
  EXPECT_EQ(kotel.scaleY(), 0.62);
  EXPECT_EQ(kotel.x(), 0);
  EXPECT_EQ(kotel.y(), 0);
  auto& plain = *menu->comp[Ui::plainSPR];
  EXPECT_EQ(plain.parent(), menu.get());  // above the layer, not stretched with it
  EXPECT_GT(menu->childIndex(&plain), menu->childIndex(menu->UI.get()));
  EXPECT_EQ(plain.scaleX(), 0.7);
  EXPECT_EQ(plain.x(), 1200);
  EXPECT_EQ(plain.y(), 150);
  turn();
  auto music = channelOf("sounds/s4.mp3");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->loops, 2);
  EXPECT_EQ(music->startSeconds, 0);
}

TEST_F(MenuTest, FlyingPictureCrossesIn220FramesAndStartsAgain) {
  show();
  menu->playEnding();
  auto& plain = *menu->comp[Ui::plainSPR];
  frames(219);
  EXPECT_EQ(plain.x(), -990);
  frames(1);
  EXPECT_EQ(plain.x(), -1000);
  frames(1);
  EXPECT_EQ(plain.x(), 1200);
  frames(1);
  EXPECT_EQ(plain.x(), 1190);
}

// It moves only while the tick runs, which starts with the context.
TEST_F(MenuTest, FlyingPictureWaitsForTheContext) {
  p.gpu.manualAnswers = true;
  build();
  stage.addChild(menu);
  menu->playEnding();
  frames(5);
  EXPECT_EQ(menu->comp[Ui::plainSPR]->x(), 1200);
  p.gpu.answerRequest();
  frames(5);
  EXPECT_EQ(menu->comp[Ui::plainSPR]->x(), 1150);
}

TEST_F(MenuTest, EndOfTheMusicTakesTheEndingsPicturesOff) {
  show();
  menu->playEnding();
  turn();
  frames(10);
  channelOf("sounds/s4.mp3")->finish();
  EXPECT_FALSE(menu->endingIsPlaying);
  EXPECT_EQ(menu->comp[Ui::kotelSPR]->parent(), nullptr);
  EXPECT_EQ(menu->comp[Ui::plainSPR]->parent(), nullptr);
  EXPECT_EQ(names(*menu->UI), std::vector<std::string>{"mainmenu"});
  // The lesson buttons work again.
  clickAt(centreOf(*menu->comp[Ui::LessonNum05]));
  EXPECT_EQ(navigations, std::vector<int>{5});
}

// The kotel (1252 x 0.628 = 786 layout pixels wide) reaches 30 pixels
// further right than the menu picture (1680 x 0.45 = 756): while it is there
// it covers the fitted layer whole, and once
// the ending's pictures are off the menu is fitted to the window as before
// (it stayed 4 % narrower until the window was resized), whether the ending
// starts before the menu's context arrives, as scene 11 comes, or after.
TEST_F(MenuTest, TheEndingCoversTheFittedLayerAndAfterItTheMenuIsFittedAsBefore) {
  show();
  const double scaleX = menu->UI->scaleX(), scaleY = menu->UI->scaleY();
  const Rect picture = menu->menuPicture->boundsIn(nullptr);
  const render::ViewFit fit = menu->renderer.lastFit();
  auto& kotel = *menu->comp[Ui::kotelSPR];
  menu->playEnding();
  EXPECT_NEAR(kotel.boundsIn(nullptr).width, fit.layerWidth, 1e-6);
  EXPECT_NEAR(kotel.boundsIn(nullptr).x, fit.x, 1e-6);
  turn();
  ASSERT_NE(channelOf("sounds/s4.mp3"), nullptr);
  channelOf("sounds/s4.mp3")->finish();
  EXPECT_DOUBLE_EQ(menu->UI->scaleX(), scaleX);

  menu->clearListeners();
  stage.removeChild(menu.get());
  // As scene 11 comes: the menu shown, its ending started, and then its
  // context arrives and it is fitted.
  stage.addChild(menu);
  menu->playEnding();
  turn();
  frames(3);
  EXPECT_NEAR(kotel.boundsIn(nullptr).width, fit.layerWidth, 1e-6);
  ASSERT_NE(channelOf("sounds/s4.mp3"), nullptr);
  channelOf("sounds/s4.mp3")->finish();
  frames(1);
  EXPECT_DOUBLE_EQ(menu->UI->scaleX(), scaleX);
  EXPECT_DOUBLE_EQ(menu->UI->scaleY(), scaleY);
  const Rect after = menu->menuPicture->boundsIn(nullptr);
  EXPECT_DOUBLE_EQ(after.x, picture.x);
  EXPECT_DOUBLE_EQ(after.width, picture.width);
}

// While the ending plays its picture covers the menu: a click meets it.
TEST_F(MenuTest, ButtonsUnderTheEndingDoNotNavigate) {
  show();
  menu->playEnding();
  clickAt(centreOf(*menu->comp[Ui::LessonNum05]));
  EXPECT_TRUE(navigations.empty());
}

TEST_F(MenuTest, EndingMusicOutlivesTheVisitAndItsEndStillCleansUp) {
  show();
  menu->playEnding();
  turn();
  auto music = channelOf("sounds/s4.mp3");
  menu->onScene03();
  stage.removeChild(menu.get());
  EXPECT_EQ(navigations, std::vector<int>{3});
  EXPECT_TRUE(music->isPlaying());
  music->finish();
  EXPECT_EQ(menu->comp[Ui::kotelSPR]->parent(), nullptr);
  EXPECT_EQ(menu->comp[Ui::plainSPR]->parent(), nullptr);
  // Coming back shows the menu as built, with no ending.
  show();
  EXPECT_EQ(names(*menu), std::vector<std::string>{"UI"});
  EXPECT_EQ(names(*menu->UI), std::vector<std::string>{"mainmenu"});
  EXPECT_FALSE(menu->endingIsPlaying);
}

TEST_F(MenuTest, EndingWithoutItsMusicEndsAtOnce) {
  p.sound.files.erase("sounds/s4.mp3");
  show();
  menu->playEnding();
  turn();
  EXPECT_FALSE(menu->endingIsPlaying);
  EXPECT_EQ(menu->comp[Ui::kotelSPR]->parent(), nullptr);
  EXPECT_EQ(menu->comp[Ui::plainSPR]->parent(), nullptr);
}

TEST_F(MenuTest, ContextFailureIsLoggedAndTheLayerStillFits) {
  p.gpu.failWith = platform::GpuError{3, "no GPU"};
  show();
  EXPECT_NE(std::find(log.begin(), log.end(), "3: no GPU"), log.end());
  EXPECT_FALSE(menu->isTicking());
  EXPECT_DOUBLE_EQ(menu->UI->width(), 784 * 0.997);
  // The buttons work without the surface.
  clickAt(centreOf(*menu->comp[Ui::LessonNum02]));
  EXPECT_EQ(navigations, std::vector<int>{2});
}

// The keyboard: Tab goes through the nine lesson buttons in their order,
// the quit button, the reading room's and the progress page's buttons and
// the reading switch, round the end; Enter or Space on
// one is its click; the digits 1 to 9 open their lessons, but not while the
// ending covers the buttons.
TEST_F(MenuTest, TabReachesEveryButtonInOrderAndEnterOrADigitOpensItsLesson) {
  globals.dialect = "S";
  show();
  EXPECT_EQ(tabWalk(14), (std::vector<std::string>{"LessonNum01", "LessonNum02", "LessonNum03", "LessonNum04",
                                                   "LessonNum05", "LessonNum06", "LessonNum07", "LessonNum08",
                                                   "LessonNum09", "Quit_Btn", "Read_Btn", "Progress_Btn",
                                                   "ReadAshkenazi_Btn", "LessonNum01"}));
  tabWalk(2);
  ASSERT_EQ(focusName(), "LessonNum03");
  tapKey(platform::Key::Enter);
  EXPECT_EQ(navigations, (std::vector<int>{3}));

  stage.removeChild(menu.get());
  show();
  tapKey(platform::Key::Digit7);
  EXPECT_EQ(navigations, (std::vector<int>{3, 7}));
  stage.removeChild(menu.get());
  show();
  tapKey(platform::Key::Digit0);
  EXPECT_EQ(navigations, (std::vector<int>{3, 7})) << "no lesson 0";
  menu->playEnding();
  tapKey(platform::Key::Digit2);
  EXPECT_EQ(navigations, (std::vector<int>{3, 7})) << "the ending covers the buttons";
  EXPECT_EQ(tabWalk(1), (std::vector<std::string>{"-"})) << "and Tab reaches none of them";
}

// Back from a lesson (or the reading room) the focus is on its button: with
// the ring after keys (Enter opens it again), else as the place Tab goes on
// from. From the splash, no button has it.
TEST_F(MenuTest, BackFromALessonTheFocusIsOnItsButton) {
  struct Case {
    int left;
    bool byKeys;
    const char* focus;  // after the show
    const char* tab;    // after one Tab
  };
  for (const Case& c : {Case{5, true, "LessonNum05", "LessonNum06"}, Case{9, true, "LessonNum09", "Quit_Btn"},
                        Case{12, true, "Read_Btn", "Progress_Btn"}, Case{5, false, "-", "LessonNum06"},
                        Case{10, true, "-", "LessonNum01"}}) {
    SCOPED_TRACE(c.left);
    if (menu && menu->parent()) stage.removeChild(menu.get());
    stage.setKeyFocus(nullptr);
    if (c.byKeys)
      tapKey(platform::Key::Escape);
    else
      clickAt(Point{1, 1});
    globals.sceneLeft = c.left;
    show();
    frames(1);
    EXPECT_EQ(focusName(), c.focus);
    EXPECT_EQ(static_cast<bool>(stage.focusRing()), std::string(c.focus) != "-");
    EXPECT_EQ(tabWalk(1), std::vector<std::string>{c.tab});
  }
  navigations.clear();
  stage.removeChild(menu.get());
  globals.sceneLeft = 3;
  tapKey(platform::Key::Escape);
  show();
  tapKey(platform::Key::Enter);
  EXPECT_EQ(navigations, std::vector<int>{3});
}

// The reading switch pressed by keys is replaced by the other one in its
// place, which keeps the focus and its ring: Enter switches back.
TEST_F(MenuTest, TheReadingSwitchKeepsTheFocusAcrossTheSwitch) {
  globals.dialect = "S";
  show();
  tabWalk(13);
  ASSERT_EQ(focusName(), "ReadAshkenazi_Btn");
  tapKey(platform::Key::Enter);
  EXPECT_EQ(globals.dialect, "A");
  EXPECT_EQ(focusName(), "ReadSephardi_Btn");
  EXPECT_TRUE(stage.focusRing());
  tapKey(platform::Key::Space);
  EXPECT_EQ(globals.dialect, "S");
  EXPECT_EQ(tabWalk(1), std::vector<std::string>{"LessonNum01"}) << "round from the last stop";
}

TEST_F(MenuTest, TheQuitButtonAndCtrlQEndTheAppByKeys) {
  show();
  stage.onQuit = [this] { p.system.quitApp(); };
  // From nothing, backwards: the last stop, then back to the quit button.
  EXPECT_EQ(tabWalk(4, true), (std::vector<std::string>{"ReadAshkenazi_Btn", "Progress_Btn", "Read_Btn", "Quit_Btn"}));
  tapKey(platform::Key::Space);
  EXPECT_EQ(p.system.quitRequests, 1);
  tapKey(platform::Key::Q, false, true);
  EXPECT_EQ(p.system.quitRequests, 2);
}

// A page over the menu keeps the keyboard: a digit opens no lesson below it,
// Tab goes round the page's own buttons only, Escape closes it.
TEST_F(MenuTest, TheProgressPageKeepsTheKeysUntilEscapeClosesIt) {
  show();
  menu->openProgressPage();
  ASSERT_TRUE(menu->progressPage->isOpen());
  tapKey(platform::Key::Digit3);
  EXPECT_TRUE(navigations.empty());
  for (const std::string& name : tabWalk(8)) {
    const DisplayObject* focus = stage.keyFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isInside(menu->progressPage.get())) << name << " lies outside the page";
  }
  tapKey(platform::Key::Escape);
  EXPECT_FALSE(menu->progressPage->isOpen());
  tapKey(platform::Key::Digit3);
  EXPECT_EQ(navigations, (std::vector<int>{3}));
}

}  // namespace
}  // namespace lumeno::testing
