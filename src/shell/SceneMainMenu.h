#pragma once
// SceneMainMenu: scene 0, the hub of the app, and scene 11, the hub playing
// its ending. One large menu picture with the nine lesson buttons, the quit
// button, a dialect badge and the reading switch. It draws nothing in 3D, but
// holds the GPU context while shown; behind its 2D layer the window shows
// black.
//
// The reading: while the dialect is "S" or "A", the badge shows which reading
// is chosen (dialect0SPR for Sephardi, dialect1SPR for Ashkenazi) and the
// switch beside it goes to the other one, for every scene's speech at once
// (each speech engine reads Globals.dialect when it reads and plays), and
// keeps it for the next runs (ReadingChoice). A build for "C" shows its badge
// dialect2SPR and no switch; any other dialect shows neither.
//
// Layout: the picture's container lies at (30, 0) in the layer at scale 0.45;
// the buttons, the badge and the switch are its children at scale 1, placed
// in the picture's own pixels (ButtonPositions, BadgePosition,
// ReadingSwitchPosition).
//
// The learner's progress: a mark on the button of each lesson done, a ring
// round the first lesson not done (the one to go on with; none once all
// are), both set again each time the menu shows; and the progress button,
// which opens the progress page over the menu (ProgressPage). These lie in
// the container "progress" among the buttons, in the picture's pixels.
//
// Learners: with more than one, the menu asks who is learning
// (LearnerChooser) at its first show in a run and after a learner was added
// on the progress page, and a button under the progress button names the
// learner learning now and asks again. The learner chosen brings their own
// record (the marks, the page, what the lessons keep) and their own reading
// choice.
//
// The ending (playEnding): the kit's kotel picture covers the layer, the
// plain flies across above the layer at 10 pixels a frame, and
// "sounds/s4.mp3" plays twice. When the music ends (also after the menu was
// left) both pictures come off and the menu works as before. The layer is
// fitted to the window anew as the kotel comes and goes, since it widens
// the layer's content.

#include <array>
#include <memory>

#include "content/Globals.h"
#include "display/Image.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "shell/LearnerChooser.h"
#include "shell/ProgressPage.h"
#include "render/RenderedScene.h"
#include "ui/SoundEffects.h"
#include "ui/UserInterface.h"

namespace lumeno {

class SceneMainMenu : public render::RenderedScene {
 public:
  // Where the menu shows its controls, in the menu picture's pixels:
  // LessonNum01 .. LessonNum09, then Quit_Btn.
  static constexpr std::array<Point, 10> ButtonPositions = {{{1370, 170},
                                                             {1100, 5},
                                                             {750, 10},
                                                             {420, 60},
                                                             {30, 230},
                                                             {20, 590},
                                                             {60, 890},
                                                             {400, 1080},
                                                             {820, 1250},
                                                             {1370, 1300}}};
  static constexpr Point BadgePosition{670, 890};
  // The reading room's button, the tenth place, after lesson 9.
  static constexpr Point ReadButtonPosition{1095, 1250};
  static constexpr int ReadingRoomScene = 12;
  // Right of the badge, level with it.
  static constexpr Point ReadingSwitchPosition{990, 890};
  // At the layer's origin: the layer is fitted to its content's bounds, so an
  // offset here would only push the picture right of the fitted view's middle
  // (a black strip on its left, its frame against the window's right edge).
  static constexpr Point PicturePosition{0, 0};
  // The progress button, right of the middle, under lesson 1; the mark of a
  // lesson done sits over its button's top right corner, the ring round it.
  static constexpr Point ProgressButtonPosition{1370, 640};
  static constexpr Point DoneMarkOffset{215, -20};
  static constexpr Point GoOnRingOffset{-20, -20};
  // The learner button's size, in the lessons' layout.
  static constexpr Point LearnerButtonSize{150, 30};
  static constexpr double PictureScale = 0.45;
  // The flying picture of the ending: start, turning point and speed.
  static constexpr double PlainStartX = 1200;
  static constexpr double PlainEndX = -1000;
  static constexpr double PlainStep = 10;

  // Builds the layer, the picture and the controls and attaches the handlers
  // (`globals` outlives the scene). The badge and the switch follow
  // globals.dialect as it is now, and again each time the menu is shown. The
  // menu starts each time it is added to the stage.
  explicit SceneMainMenu(Globals& globals);
  ~SceneMainMenu() override;

  // Starts the ending; the root calls it right after showing the menu for
  // scene 11. Calling it again while the ending plays starts the music anew.
  void playEnding();

  // Lesson button N: releases the context, then Globals.NavigateScenes(N).
  void onScene01();
  void onScene02();
  void onScene03();
  void onScene04();
  void onScene05();
  void onScene06();
  void onScene07();
  void onScene08();
  void onScene09();
  // The reading room's button: releases the context, then
  // Globals.NavigateScenes(12).
  void onReadingRoom();
  // The quit button: "IOS" hides the menu; any other platform tag ends the
  // app (SystemServices::quitApp, the loop stops and everything is freed).
  void Exit();
  // The app came to the foreground: the menu shows again.
  void onWakeUp();
  // The menu's own keys: the digits 1 to 9 open their lessons (not while the
  // ending covers the buttons). Tab, Enter and Space reach the buttons as
  // everywhere (Stage). Shown again after a lesson or the reading room, the
  // menu offers the focus to that one's button (Stage::offerFocus), so a
  // learner on the keys goes on from where they left. True when the key was
  // used.
  bool onKey(const platform::KeyEvent& key);
  // The reading switch: the other of "S" and "A" becomes globals.dialect and
  // is kept in the private storage folder (a failed write is logged; the
  // choice still holds for this run); the badge and the switch follow.
  void onReadingSwitch();

  // Shows the learner's progress on the buttons (from the record of the
  // learner learning now; nothing without one).
  void showProgress();
  // The progress button: the page over the menu.
  void openProgressPage();
  // The lesson to go on with: the first not done, 1 to 9; 0 when all are.
  int goOnLesson() const;
  // Asks who is learning (nothing with one learner or none).
  void askWhoIsLearning();
  // Learner `id` is learning now: their record and reading.
  void chooseLearner(int id);

  // The menu's own feedback for its 10 buttons and the reading switches (the
  // quit button also has the kit's, which runs first): entering grows a
  // button by 1.03 with a click (less at the window's edge, which it never
  // passes), a press shrinks it by 0.95 with the press sound, leaving or
  // releasing sets them all back to scale 1.
  void onRollOverButtons(Container& button);
  void onMouseDownButtons(Container& button);
  void onRollOutButtons();
  void onMouseUpButtons();

  Globals& globals;
  UserInterface comp;
  // The menu picture's container (children: the picture, the buttons, the badge).
  std::shared_ptr<Container> menuPicture;
  // LessonNum01 .. LessonNum09, Quit_Btn.
  std::array<UserInterface::Control, 10> buttons;
  // dialect0SPR ("S"), dialect1SPR ("A"), dialect2SPR ("C") or none.
  UserInterface::Control badge;
  // ReadAshkenazi_Btn ("S"), ReadSephardi_Btn ("A") or none.
  UserInterface::Control readingSwitch;
  // True from playEnding until its music has finished.
  bool endingIsPlaying = false;
  // The learner's progress on the menu: the container of the progress
  // button and the marks; the marks of lessons 1 to 9 (shown when done);
  // the ring; the page.
  std::shared_ptr<Container> progressMarks;
  std::array<std::shared_ptr<DisplayObject>, 9> doneMarks;
  std::shared_ptr<DisplayObject> goOnRing;
  std::shared_ptr<ProgressPage> progressPage;
  // Who is learning: the question, and the button naming the learner, in a
  // layer drawn in the lessons' layout over the menu's.
  std::shared_ptr<LearnerChooser> learnerChooser;
  std::shared_ptr<Container> learnerLayer;
  std::shared_ptr<TextButton> learnerButton;

 protected:
  void onShown() override;
  void onFrame() override;

 private:
  void leaveFor(int scene);
  // The menu's own feedback on a button (the handlers above).
  void attachFeedback(Container& button);
  // Shows the badge and the switch of globals.dialect.
  void showReading();
  void endingMusicEnded();
  // Shows the learner button when there is more than one learner, with the
  // name of the one learning now, under the progress button.
  void showLearner();
  void placeLearnerButton();
  bool askedWho_ = false;
  void dropEndingMusic();

  SoundEffects sounds_;
  std::shared_ptr<platform::Sound> endingMusic_;
  std::shared_ptr<platform::SoundChannel> endingChannel_;
};

}  // namespace lumeno
