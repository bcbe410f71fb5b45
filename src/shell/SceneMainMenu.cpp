#include "shell/SceneMainMenu.h"

#include "content/ReadingChoice.h"
#include "display/Stage.h"
#include "pictures/BuiltInPictures.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/SystemServices.h"
#include "ui/LazyImage.h"

namespace lumeno {

SceneMainMenu::SceneMainMenu(Globals& g)
    : RenderedScene(g.platform, render::SceneRenderer::Content::ClearOnly),
      globals(g),
      comp(g.platform),
      sounds_(g.platform.sound) {
  setName("SceneMainMenu");

  menuPicture = std::make_shared<Container>();
  menuPicture->setName("mainmenu");
  auto picture = std::make_shared<LazyImage>(BuiltInPictures::ui("mainmenu"), g.platform.images, Smoothing::Smooth);
  picture->setName("mainmenu");
  menuPicture->addChild(picture);
  menuPicture->setPosition(PicturePosition.x, PicturePosition.y);
  menuPicture->setScale(PictureScale);
  UI->addChild(menuPicture);

  buttons = {comp[Ui::LessonNum01], comp[Ui::LessonNum02], comp[Ui::LessonNum03], comp[Ui::LessonNum04],
             comp[Ui::LessonNum05], comp[Ui::LessonNum06], comp[Ui::LessonNum07], comp[Ui::LessonNum08],
             comp[Ui::LessonNum09], comp[Ui::Quit_Btn]};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Container& button = *buttons[i];
    button.setPosition(ButtonPositions[i].x, ButtonPositions[i].y);
    button.setScale(1);
    menuPicture->addChild(buttons[i]);
    attachFeedback(button);
  }

  const UserInterface::Control& read = comp[Ui::Read_Btn];
  read->setPosition(ReadButtonPosition.x, ReadButtonPosition.y);
  read->setScale(1);
  menuPicture->addChild(read);
  attachFeedback(*read);
  read->addListener(EventType::Click, [this](Event&) { onReadingRoom(); });

  for (const auto& control : {comp[Ui::ReadAshkenazi_Btn], comp[Ui::ReadSephardi_Btn]}) {
    attachFeedback(*control);
    control->addListener(EventType::Click, [this](Event&) { onReadingSwitch(); });
  }
  showReading();

  void (SceneMainMenu::*const lessons[9])() = {&SceneMainMenu::onScene01, &SceneMainMenu::onScene02,
                                               &SceneMainMenu::onScene03, &SceneMainMenu::onScene04,
                                               &SceneMainMenu::onScene05, &SceneMainMenu::onScene06,
                                               &SceneMainMenu::onScene07, &SceneMainMenu::onScene08,
                                               &SceneMainMenu::onScene09};
  for (std::size_t i = 0; i < 9; ++i)
    buttons[i]->addListener(EventType::Click, [this, handler = lessons[i]](Event&) { (this->*handler)(); });
  comp[Ui::Quit_Btn]->addListener(EventType::Click, [this](Event&) { Exit(); });
}

SceneMainMenu::~SceneMainMenu() { dropEndingMusic(); }

void SceneMainMenu::onShown() {
  showReading();
  listenOnStage(EventType::Activate, [this](Event&) { onWakeUp(); });
}

void SceneMainMenu::showReading() {
  for (const auto& shown : {badge, readingSwitch})
    if (shown && shown->parent()) shown->parent()->removeChild(shown.get());
  badge = nullptr;
  readingSwitch = nullptr;
  if (globals.dialect == "S") {
    badge = comp[Ui::dialect0SPR];
    readingSwitch = comp[Ui::ReadAshkenazi_Btn];
  } else if (globals.dialect == "A") {
    badge = comp[Ui::dialect1SPR];
    readingSwitch = comp[Ui::ReadSephardi_Btn];
  } else if (globals.dialect == "C") {
    badge = comp[Ui::dialect2SPR];
  }
  const auto place = [this](const UserInterface::Control& control, Point at) {
    if (!control) return;
    control->setPosition(at.x, at.y);
    control->setScale(1);
    menuPicture->addChild(control);
  };
  place(badge, BadgePosition);
  place(readingSwitch, ReadingSwitchPosition);
}

void SceneMainMenu::onReadingSwitch() {
  if (!ReadingChoice::offers(globals.dialect)) return;
  globals.dialect = ReadingChoice::other(globals.dialect);
  // A choice that cannot be kept still holds for this run; the storage says
  // why in the log, once.
  ReadingChoice(globals.platform.storage).keep(globals.dialect);
  showReading();
}

void SceneMainMenu::onFrame() {
  renderer.onEnterFrame();  // nothing in the view: the window shows black behind the layer
  if (!endingIsPlaying) return;
  Container& plain = *comp[Ui::plainSPR];
  if (plain.x() > PlainEndX)
    plain.setX(plain.x() - PlainStep);
  else
    plain.setX(PlainStartX);
}

void SceneMainMenu::leaveFor(int scene) {
  clearListeners();
  if (globals.NavigateScenes) globals.NavigateScenes(scene);
}

void SceneMainMenu::onScene01() { leaveFor(1); }
void SceneMainMenu::onScene02() { leaveFor(2); }
void SceneMainMenu::onScene03() { leaveFor(3); }
void SceneMainMenu::onScene04() { leaveFor(4); }
void SceneMainMenu::onScene05() { leaveFor(5); }
void SceneMainMenu::onScene06() { leaveFor(6); }
void SceneMainMenu::onScene07() { leaveFor(7); }
void SceneMainMenu::onScene08() { leaveFor(8); }
void SceneMainMenu::onScene09() { leaveFor(9); }
void SceneMainMenu::onReadingRoom() { leaveFor(ReadingRoomScene); }

void SceneMainMenu::Exit() {
  if (globals.system == "IOS")
    setVisible(false);
  else
    globals.platform.system.quitApp();
}

void SceneMainMenu::onWakeUp() { setVisible(true); }

void SceneMainMenu::attachFeedback(Container& button) {
  button.addListener(EventType::RollOver, [this, &button](Event&) { onRollOverButtons(button); });
  button.addListener(EventType::RollOut, [this](Event&) { onRollOutButtons(); });
  button.addListener(EventType::Press, [this, &button](Event&) { onMouseDownButtons(button); });
  button.addListener(EventType::Release, [this](Event&) { onMouseUpButtons(); });
}

void SceneMainMenu::onRollOverButtons(Container& button) {
  UserInterface::growInsideWindow(button, UserInterface::RollOverGrowth);
  sounds_.play(std::string(UserInterface::RollOverSound));
}

void SceneMainMenu::onMouseDownButtons(Container& button) {
  button.setScaleX(button.scaleX() * UserInterface::PressShrink);
  button.setScaleY(button.scaleY() * UserInterface::PressShrink);
  sounds_.play(std::string(UserInterface::PressSound));
}

void SceneMainMenu::onRollOutButtons() {
  for (auto& button : buttons) button->setScale(1);
  comp[Ui::Read_Btn]->setScale(1);
  comp[Ui::ReadAshkenazi_Btn]->setScale(1);
  comp[Ui::ReadSephardi_Btn]->setScale(1);
}

void SceneMainMenu::onMouseUpButtons() { onRollOutButtons(); }

void SceneMainMenu::playEnding() {
  Container& kotel = *comp[Ui::kotelSPR];
  kotel.setScaleX(0.628);
  kotel.setScaleY(0.62);
  kotel.setPosition(0, 0);
  UI->addChild(comp[Ui::kotelSPR]);

  // Above the layer, so the layer's stretching to the window leaves it be.
  Container& plain = *comp[Ui::plainSPR];
  plain.setScale(0.7);
  plain.setPosition(PlainStartX, 150);
  addChild(comp[Ui::plainSPR]);

  endingIsPlaying = true;

  dropEndingMusic();
  endingMusic_ = globals.platform.sound.load("sounds/s4.mp3");
  endingMusic_->onLoaded = [this] {
    endingChannel_ = endingMusic_->play(0, 2);
    if (endingChannel_)
      endingChannel_->onEnded = [this] { endingMusicEnded(); };
    else
      endingMusicEnded();
  };
  // Without its music the ending could never end, and its picture would
  // cover the menu's buttons for good: it ends at once instead.
  endingMusic_->onLoadError = [this](const std::string&) { endingMusicEnded(); };
}

void SceneMainMenu::endingMusicEnded() {
  endingIsPlaying = false;
  if (comp[Ui::plainSPR]->parent()) comp[Ui::plainSPR]->parent()->removeChild(comp[Ui::plainSPR].get());
  if (comp[Ui::kotelSPR]->parent()) comp[Ui::kotelSPR]->parent()->removeChild(comp[Ui::kotelSPR].get());
}

void SceneMainMenu::dropEndingMusic() {
  if (endingMusic_) {
    endingMusic_->onLoaded = nullptr;
    endingMusic_->onLoadError = nullptr;
  }
  if (endingChannel_) {
    endingChannel_->onEnded = nullptr;
    endingChannel_->stop();
  }
  endingMusic_.reset();
  endingChannel_.reset();
}

}  // namespace lumeno
