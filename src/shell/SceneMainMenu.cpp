#include "shell/SceneMainMenu.h"

#include <algorithm>
#include <cmath>

#include "BuildSettings.h"
#include "content/ReadingChoice.h"
#include "display/Stage.h"
#include "pictures/BuiltInPictures.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/SystemServices.h"
#include "ui/KitColours.h"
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

  // The learner's progress: the button to the page, the marks over the
  // buttons (they take no pointer, so a press on one is on its button).
  progressMarks = std::make_shared<Container>();
  progressMarks->setName("progress");
  menuPicture->addChild(progressMarks);
  // Inside the picture's bounds, so that the layer's fitting to the window
  // does not change with them.
  const auto inside = [](Point at, const char* picture) {
    const Rect size = LazyImage::headerBounds(BuiltInPictures::ui(picture));
    const Rect whole = LazyImage::headerBounds(BuiltInPictures::ui("mainmenu"));
    return Point{std::clamp(at.x, 0.0, std::max(0.0, whole.width - size.width)),
                 std::clamp(at.y, 0.0, std::max(0.0, whole.height - size.height))};
  };
  const auto mark = [&](const char* picture, Point at) {
    auto image = std::make_shared<LazyImage>(BuiltInPictures::ui(picture), g.platform.images, Smoothing::Smooth);
    image->setName(picture);
    const Point place = inside(at, picture);
    image->setPosition(place.x, place.y);
    image->setMouseEnabled(false);
    image->setVisible(false);
    progressMarks->addChild(image);
    return image;
  };
  goOnRing = mark("goOnRing", {0, 0});
  for (std::size_t i = 0; i < doneMarks.size(); ++i)
    doneMarks[i] = mark("doneMark", {ButtonPositions[i].x + DoneMarkOffset.x, ButtonPositions[i].y + DoneMarkOffset.y});
  Container& progressButton = *comp[Ui::Progress_Btn];
  progressButton.setPosition(ProgressButtonPosition.x, ProgressButtonPosition.y);
  progressButton.setScale(1);
  progressMarks->addChild(comp[Ui::Progress_Btn]);
  attachFeedback(progressButton);
  progressButton.addListener(EventType::Click, [this](Event&) { openProgressPage(); });
  // The page lies over the whole scene, the layer included, while it is open.
  progressPage = std::make_shared<ProgressPage>(g);
  progressPage->onClosed = [this] {
    if (progressPage->parent()) removeChild(progressPage.get());
    showProgress();
  };
  progressPage->onLearnerAdded = [this](int) {
    showLearner();
    askWhoIsLearning();
  };
  learnerChooser = std::make_shared<LearnerChooser>(g.platform);
  learnerChooser->onChosen = [this](int id) {
    if (learnerChooser->parent()) removeChild(learnerChooser.get());
    chooseLearner(id);
  };
  learnerLayer = std::make_shared<Container>();
  learnerLayer->setName("learnerLayer");
  learnerButton = std::make_shared<TextButton>(g.platform, "", LearnerButtonSize.x, LearnerButtonSize.y, kit::Teal);
  learnerButton->setName("learner");
  learnerButton->onClick = [this] { askWhoIsLearning(); };
  learnerLayer->addChild(learnerButton);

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
  showProgress();
  showLearner();
  // The first show of a run asks who is learning.
  if (!askedWho_) {
    askedWho_ = true;
    askWhoIsLearning();
  }
  listenOnStage(EventType::Activate, [this](Event&) { onWakeUp(); });
  listenOnStage(EventType::Resize, [this](Event&) {
    const int w = globals.platform.window.width(), h = globals.platform.window.height();
    progressPage->fitTo(w, h);
    learnerChooser->fitTo(w, h);
    placeLearnerButton();
  });
  listenOnStage(EventType::KeyDown, [this](Event& e) {
    if (onKey(e.key)) e.consume();
  });
  // Back from a lesson or the reading room: the keyboard goes on from its
  // button (with the ring when the learner came back by keys).
  if (Stage* s = stage()) {
    const int left = globals.sceneLeft;
    if (left >= 1 && left <= 9)
      s->offerFocus(buttons[static_cast<std::size_t>(left - 1)].get());
    else if (left == ReadingRoomScene)
      s->offerFocus(comp[Ui::Read_Btn].get());
  }
}

bool SceneMainMenu::onKey(const platform::KeyEvent& key) {
  const int lesson = platform::digitOf(key.key);
  // The digits are the lesson buttons, where the pointer could press them.
  if (lesson < 1 || key.ctrl || key.repeat || endingIsPlaying || !visible()) return false;
  leaveFor(lesson);
  return true;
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
  const std::string file = globals.learners ? globals.learners->readingFile() : ReadingChoice::FileName;
  ReadingChoice(globals.platform.storage, file).keep(globals.dialect);
  showReading();
  // The switch that was pressed gives way to the other one in its place:
  // the keyboard goes on from there, not from the first button again.
  if (Stage* s = stage()) s->offerFocus(readingSwitch.get());
}

void SceneMainMenu::showProgress() {
  const ProgressRecord none;
  const ProgressRecord& record = globals.learners ? globals.learners->record() : none;
  for (std::size_t i = 0; i < doneMarks.size(); ++i)
    doneMarks[i]->setVisible(record.lesson(static_cast<int>(i) + 1)->finished);
  const int next = goOnLesson();
  goOnRing->setVisible(next > 0);
  // A button's focus ring goes round its marks, never across them (the
  // ring's tag with its words lies over the button's lower edge).
  for (std::size_t i = 0; i < doneMarks.size(); ++i) {
    std::vector<std::weak_ptr<DisplayObject>> marks{doneMarks[i]};
    if (next == static_cast<int>(i) + 1) marks.push_back(goOnRing);
    buttons[i]->setFocusMarks(std::move(marks));
  }
  if (next > 0) {
    const Point at = ButtonPositions[static_cast<std::size_t>(next - 1)];
    const Rect size = goOnRing->localBounds();
    const Rect whole = LazyImage::headerBounds(BuiltInPictures::ui("mainmenu"));
    goOnRing->setPosition(std::clamp(at.x + GoOnRingOffset.x, 0.0, std::max(0.0, whole.width - size.width)),
                          std::clamp(at.y + GoOnRingOffset.y, 0.0, std::max(0.0, whole.height - size.height)));
  }
}

int SceneMainMenu::goOnLesson() const {
  if (!globals.learners) return 0;
  for (int n = 1; n <= ProgressRecord::LessonCount; ++n)
    if (!globals.learners->record().lesson(n)->finished) return n;
  return 0;
}

void SceneMainMenu::askWhoIsLearning() {
  if (!globals.learners || !globals.learners->asksWho()) return;
  if (!learnerChooser->parent()) addChild(learnerChooser);
  learnerChooser->fitTo(globals.platform.window.width(), globals.platform.window.height());
  learnerChooser->ask(globals.learners->all(), globals.learners->current().id);
}

void SceneMainMenu::chooseLearner(int id) {
  if (!globals.learners || !globals.learners->choose(id)) return;
  // Their own reading: the choice they kept, or the build's own.
  globals.dialect = ReadingChoice(globals.platform.storage, globals.learners->readingFile()).startDialect(build::Dialect);
  if (platform::traced("progress"))
    platform::debugLog("progress: learning now: " + Learners::shownName(globals.learners->current()));
  showReading();
  showProgress();
  showLearner();
}

void SceneMainMenu::showLearner() {
  // On the scene only when there is someone to choose.
  const bool shown = globals.learners && globals.learners->asksWho();
  if (!shown) {
    if (learnerLayer->parent()) removeChild(learnerLayer.get());
    return;
  }
  if (!learnerLayer->parent()) addChildAt(learnerLayer, std::min(numChildren(), childIndex(UI.get()) + 1));
  learnerButton->setLabel("Learning: " + Learners::shownName(globals.learners->current()));
  placeLearnerButton();
}

void SceneMainMenu::placeLearnerButton() {
  // Under the progress button, wherever the menu's layer puts it.
  MenuPanel::fitLayout(*learnerLayer, globals.platform.window.width(), globals.platform.window.height());
  const Rect progress = comp[Ui::Progress_Btn]->boundsIn(nullptr);
  if (progress.width <= 0 || learnerLayer->scaleX() <= 0 || learnerLayer->scaleY() <= 0) return;
  // Its right end under the progress button's, inside the layout.
  const double right = (progress.x + progress.width - learnerLayer->x()) / learnerLayer->scaleX();
  const double y = (progress.y + progress.height - learnerLayer->y()) / learnerLayer->scaleY() + 6;
  const double left = std::clamp(right - LearnerButtonSize.x, 0.0, MenuPanel::LayoutWidth - LearnerButtonSize.x);
  if (std::abs(learnerButton->x() - left) > 0.25 || std::abs(learnerButton->y() - y) > 0.25)
    learnerButton->setPosition(left, y);
}

void SceneMainMenu::openProgressPage() {
  if (!progressPage->parent()) addChild(progressPage);
  progressPage->fitTo(globals.platform.window.width(), globals.platform.window.height());
  progressPage->open();
}

void SceneMainMenu::onFrame() {
  renderer.onEnterFrame();  // nothing in the view: the window shows black behind the layer
  // The layer is fitted when the context comes and at each resize.
  if (learnerLayer->parent()) placeLearnerButton();
  if (!endingIsPlaying) return;
  Container& plain = *comp[Ui::plainSPR];
  if (plain.x() > PlainEndX)
    plain.setX(plain.x() - PlainStep);
  else
    plain.setX(PlainStartX);
}

void SceneMainMenu::leaveFor(int scene) {
  clearListeners();
  // Calling an empty std::function throws, hence the test.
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
  // The menu's buttons: the keyboard reaches them too.
  button.setTabStop(true);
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
  // The press multiplies the current scale, so a button grown to 1.03 goes to about 0.98, not to
  // 0.95.
  button.setScaleX(button.scaleX() * UserInterface::PressShrink);
  button.setScaleY(button.scaleY() * UserInterface::PressShrink);
  sounds_.play(std::string(UserInterface::PressSound));
}

void SceneMainMenu::onRollOutButtons() {
  for (auto& button : buttons) button->setScale(1);
  comp[Ui::Read_Btn]->setScale(1);
  comp[Ui::Progress_Btn]->setScale(1);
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
  // The kotel reaches 30 layout pixels further right than the menu picture
  // (786 against 756): the layer is fitted anew with it, and again without
  // it when the ending is over.
  renderer.onResizeEvent();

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
  renderer.onResizeEvent();
}

// Handlers are cleared before the channel is stopped and the pointers are released. That way
// neither a stop that reports an end nor a sound still held elsewhere can call into this scene,
// which may be in its destructor.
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
