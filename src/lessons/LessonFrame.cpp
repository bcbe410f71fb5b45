#include "lessons/LessonFrame.h"

#include <algorithm>
#include <utility>

#include "BuildSettings.h"
#include "board/BlockPicker.h"
#include "display/Stage.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "platform/Log.h"
#include "platform/SystemServices.h"
#include "render/Camera3D.h"
#include "ui/LazyImage.h"

namespace lumeno {

ControlRow ControlRow::scaled(std::shared_ptr<DisplayObject> control, double scale, Point at, bool shown) {
  return scaled(std::move(control), scale, scale, at, shown);
}

// Width and height keep their default 0, which is how addControls knows to use the scales.
ControlRow ControlRow::scaled(std::shared_ptr<DisplayObject> control, double sx, double sy, Point at, bool shown) {
  ControlRow row;
  row.control = std::move(control);
  row.position = at;
  row.scaleX = sx;
  row.scaleY = sy;
  row.shown = shown;
  return row;
}

// Both sizes must be above 0; otherwise addControls ignores them and uses the default scale of 1.
ControlRow ControlRow::sized(std::shared_ptr<DisplayObject> control, double width, double height, Point at,
                             bool shown) {
  ControlRow row;
  row.control = std::move(control);
  row.position = at;
  row.width = width;
  row.height = height;
  row.shown = shown;
  return row;
}

LessonFrame::LessonFrame(Globals& globals, render::RenderedScene& scene, UserInterface& comp,
                         board::BlockFactory& blocks, Options options)
    : globals_(globals), scene_(scene), comp_(comp), blocks_(blocks), options_(std::move(options)) {
  helpPanel_ = comp_.helpPanel(options_.lesson);
  // Captures the frame itself, so it reads the scene's current object list at each call, including
  // after a rebuild.
  applyStyle = [this](board::LetterStyle style) {
    blocks_.restyle(scene_.renderer.objects, options_.firstStyledObject, style);
  };
  // The layer is stretched so that its content takes the fitted view: a
  // hidden frame of the whole layout keeps every control at its place in it.
  auto layout = std::make_shared<Shape>();
  layout->setName("layoutFrame");
  layout->fillRect(0, 0, LayoutWidth, LayoutHeight, 0x000000);
  layout->setVisible(false);
  layout->setMouseEnabled(false);
  scene_.UI->addChild(layout);
}

LessonFrame::~LessonFrame() {
  // The listeners hold a pointer to this frame, so controls that outlive it must lose them. The
  // weak pointers skip controls already gone.
  for (const Attached& a : listeners_)
    if (auto control = a.control.lock()) control->removeListener(a.id);
  if (scenePress_) scene_.removeListener(scenePress_);
  if (BGsnd) BGsnd->onLoaded = nullptr;
}

// ---- Controls ----

ControlRow LessonFrame::row(Row which) const {
  const auto& c = comp_;
  using R = ControlRow;
  switch (which) {
    case Row::Help:
      return R::scaled(c[Ui::Help_Btn], 0.24, {735, 415});
    case Row::BlockLetters:
      return R::scaled(c[Ui::Ashuri_Btn], 0.18, {70, 8});
    case Row::ScriptLetters:
      return R::scaled(c[Ui::Ktav_Btn], 0.18, {110, 8});
    case Row::MusicOn:
      return R::scaled(c[Ui::snd1_Btn], 0.39, {153, 13}, false);
    case Row::MusicOff:
      return R::scaled(c[Ui::snd2_Btn], 0.39, {153, 13});
    case Row::Credits:
      return R::scaled(c[Ui::star1_Btn], 0.19, {15, 7});
    case Row::Home:
      return R::scaled(c[Ui::HomeMenu_Btn], 0.26, {450, 18});
    case Row::MakerLink:
      return R::scaled(c[Ui::Orvel_Btn], 0.25, {745, 7});
    case Row::FullScreen:
      return R::scaled(c[Ui::FullScreen], 0.4, {18, 442});
    case Row::ProgressLabel:
      return R::scaled(c[Ui::progr_Btn], 0.19, {110, 455});
    case Row::ProgressFrame:
      return R::scaled(c.progressFrame, 1, {210, 455});
    case Row::ProgressFill:
      return R::scaled(c.progressFill, 0, 1, {212, 457});
    case Row::CreditPanel:
      return R::sized(c[Ui::CreditPanel], 250, 180, {70, 55}, false);
    case Row::HelpPanel:
      return R::sized(helpPanel_, HelpPanelWidth, HelpPanelHeight, HelpPanelAt, false);
    case Row::EndPanel:
      return R::sized(c[Ui::gonextSPR], 500, 200, {150, 152}, false);
    case Row::Review:
      return R::scaled(c[Ui::ReviewLessonSPR], 0.4, {435, 280}, false);
    case Row::NextLesson:
      return R::scaled(c[Ui::nextLessonSPR], 0.4, {205, 280}, false);
  }
  return {};
}

void LessonFrame::addControls(const std::vector<TableRow>& table) {
  const std::vector<std::shared_ptr<DisplayObject>> passive = {
      comp_.textF,
      comp_[Ui::LessonNum01],
      comp_[Ui::LessonNum02],
      comp_[Ui::LessonNum03],
      comp_[Ui::LessonNum04],
      comp_[Ui::LessonNum05],
      comp_[Ui::LessonNum06],
      comp_[Ui::LessonNum07],
      comp_[Ui::LessonNum08],
      comp_[Ui::LessonNum09],
      comp_[Ui::progr_Btn],
      comp_.progressFrame,
      comp_.progressFill};
  for (const TableRow& entry : table) {
    const ControlRow row =
        std::holds_alternative<Row>(entry) ? this->row(std::get<Row>(entry)) : std::get<ControlRow>(entry);
    if (!row.control) continue;
    DisplayObject& c = *row.control;
    c.setPosition(row.position.x, row.position.y);
    if (row.width > 0 && row.height > 0) {
      c.setScale(1);
      c.setWidth(row.width);
      c.setHeight(row.height);
    } else {
      c.setScaleX(row.scaleX);
      c.setScaleY(row.scaleY);
    }
    c.setVisible(row.shown);
    for (const auto& p : passive)
      if (p == row.control) c.setMouseEnabled(false);
    scene_.UI->addChild(row.control);
    wire(row.control);
  }
}

void LessonFrame::onControl(const UserInterface::Control& control, EventType type, std::function<void()> action,
                            bool consume) {
  // What the frame wires, the keyboard reaches too (Tab, then Enter or Space).
  control->setTabStop(true);
  const ListenerId id = control->addListener(type, [action = std::move(action), consume](Event& e) {
    if (consume) e.consume();
    action();
  });
  listeners_.push_back({control, id});
}

void LessonFrame::wire(const std::shared_ptr<DisplayObject>& control) {
  const auto& c = comp_;
  auto is = [&](const UserInterface::Control& field) { return field && field == control; };
  // Panels open on the press itself and keep it from closing them again.
  if (is(c[Ui::Help_Btn])) onControl(c[Ui::Help_Btn], EventType::Press, [this] { showHelp(); });
  if (is(c[Ui::star1_Btn])) onControl(c[Ui::star1_Btn], EventType::Press, [this] { showCredit(); });
  if (is(c[Ui::Ashuri_Btn])) onControl(c[Ui::Ashuri_Btn], EventType::Click, [this] { NormalLetters(); });
  if (is(c[Ui::Ktav_Btn])) onControl(c[Ui::Ktav_Btn], EventType::Click, [this] { ScriptLetters(); });
  if (is(c[Ui::snd1_Btn])) onControl(c[Ui::snd1_Btn], EventType::Click, [this] { PlayBackGroundMusic(); });
  if (is(c[Ui::snd2_Btn])) onControl(c[Ui::snd2_Btn], EventType::Click, [this] { PlayBackGroundMusic(); });
  if (is(c[Ui::HomeMenu_Btn])) onControl(c[Ui::HomeMenu_Btn], EventType::Click, [this] { onHome(); });
  if (is(c[Ui::Orvel_Btn])) onControl(c[Ui::Orvel_Btn], EventType::Click, [this] { OrvelLinkFunc(); });
  // The view's two buttons lie in different corners: the one pressed hands
  // the focus to the other, so the keyboard can end the view as it began it.
  const auto handTo = [this](const UserInterface::Control& other) {
    if (Stage* stage = scene_.stage()) stage->offerFocus(other.get());
  };
  if (is(c[Ui::SmallScreen]))
    onControl(c[Ui::SmallScreen], EventType::Click, [this, handTo] {
      smallScreen();
      handTo(comp_[Ui::FullScreen]);
    });
  if (is(c[Ui::FullScreen]))
    onControl(c[Ui::FullScreen], EventType::Click, [this, handTo] {
      fullScreen();
      handTo(comp_[Ui::SmallScreen]);
    });
  if (is(c[Ui::nextLessonSPR])) onControl(c[Ui::nextLessonSPR], EventType::Click, [this] { nextLesson(); });
  if (is(c[Ui::ReviewLessonSPR]))
    onControl(c[Ui::ReviewLessonSPR], EventType::Click, [this] {
      if (onReview) onReview();
    });
}

void LessonFrame::addOverlay(std::shared_ptr<DisplayObject> overlay) { overlays_.push_back(std::move(overlay)); }

void LessonFrame::keepInFullScreen(std::shared_ptr<DisplayObject> control) {
  keptInFullScreen_.push_back(std::move(control));
}

void LessonFrame::addCleanup(std::function<void()> step) { cleanups_.push_back(std::move(step)); }

void LessonFrame::setShown(const std::shared_ptr<DisplayObject>& control, bool shown) {
  if (!control) return;
  if (fullScreen_) {
    // The view hides every control; what it restores follows the change. A
    // control the view shows (the end-of-lesson panel, a lesson's overlay,
    // a control it keeps) is hidden at once, and one it keeps also shown.
    const int index = scene_.UI->childIndex(control.get());
    if (index >= 0 && static_cast<std::size_t>(index) < BtnArrayState.size()) {
      BtnArrayState[static_cast<std::size_t>(index)] = shown;
      if (!shown || keptInView(*control)) control->setVisible(shown);
      return;
    }
  }
  control->setVisible(shown);
}

void LessonFrame::fitText(double scale, double rightEdge) {
  textScale_ = scale;
  textRightEdge_ = rightEdge;
  // Lines break only where the text says: a long one is written smaller.
  comp_.textF->setWordWrap(false);
}

void LessonFrame::setTextBanner(std::uint32_t colour) { textBanner_ = colour; }

void LessonFrame::showText(const std::string& text) {
  TextField& field = *comp_.textF;
  field.setText(text);
  if (textBanner_) field.setBackground(text.empty() ? std::nullopt : textBanner_);
  // The lines are short and do not wrap: the longest decides how small the
  // text must be to end before the edge.
  const double room = textRightEdge_ - field.x();
  const double wide = field.textWidth() + 2 * TextField::Gutter;
  double scale = textScale_;
  if (textRightEdge_ > 0 && wide * scale > room) scale = room / wide;
  field.setScale(scale);
}

// ---- The four moments ----

void LessonFrame::onEntry() {
  progress().lessonOpened(options_.lesson);
  // A visit left in the full-screen view starts with the controls back.
  if (fullScreen_) endViewWithoutCamera();
  cameraShifted_ = false;
  hideEndOfLesson();
  if (!scenePress_) scenePress_ = scene_.addListener(EventType::Press, [this](Event&) { closePanels(); });
  cursor_ = KeyCursor{};
  scene_.listenOnStage(EventType::KeyDown, [this](Event& e) {
    if (onKeyDown(e.key)) e.consume();
  });
  // A press of the pointer puts the cursor away (Enter on a button does not).
  scene_.listenOnStage(EventType::Press, [this](Event& e) {
    if (!e.byKeys) cursor_.clear();
  });
  scene_.listenOnStage(EventType::EnterFrame, [this](Event&) { showKeyRing(); });
  // The clean-up leaves the music off, so the toggle starts it: every visit
  // starts with the music.
  if (musicOn_) {
    stopMusic();
    setMusicButtons(false);
  }
  PlayBackGroundMusic();
}

void LessonFrame::afterBuild() {
  // Every build makes a new camera in the standard pose.
  cameraShifted_ = false;
  if (fullScreen_) shiftCamera(true);
  // A board is built in block letters; the style the learner chose (before
  // the board existed, or on an earlier board) goes on it.
  if (ScriptMode()) applyStyle(board::LetterStyle::Script);
}

bool LessonFrame::onKeyDown(const platform::KeyEvent& key) {
  if (key.ctrl) return false;
  if (onKey && onKey(key, keyStop())) return true;
  if (moveCursor(key.key)) return true;
  if (key.key == platform::Key::Escape && !key.repeat) {
    escape();
    return true;
  }
  return false;
}

bool LessonFrame::moveCursor(platform::Key key) {
  if (!keyStops || !cursor_.move(key, keyStops())) return false;
  // The board has the keyboard now: Enter is for its stop.
  if (Stage* stage = scene_.stage()) stage->setKeyFocus(nullptr);
  return true;
}

std::optional<KeyStop> LessonFrame::keyStop() const {
  if (!keyStops || !cursor_.active()) return std::nullopt;
  return cursor_.find(keyStops());
}

void LessonFrame::setKeyStop(const KeyStop& stop) { cursor_.set(stop); }

std::optional<Rect> LessonFrame::keyRing() const {
  const auto stop = keyStop();
  const auto& camera = scene_.renderer.camera;
  if (!stop || !camera || panelShown() || comp_[Ui::gonextSPR]->visible()) return std::nullopt;
  const render::ViewFit& fit = scene_.renderer.lastFit();
  std::optional<Rect> ring;
  const auto add = [&ring](const std::optional<Rect>& r) {
    if (r) ring = ring ? ring->united(*r) : *r;
  };
  for (const auto& block : stop->blocks) add(board::drawnWindowRect(*camera, fit, *block));
  if (stop->blocks.empty()) {
    const double half = stop->size / 2;
    add(board::boxWindowRect(*camera, fit, stop->at, glm::dvec3(half, half, half)));
  }
  return ring;
}

void LessonFrame::showKeyRing() {
  if (Stage* stage = scene_.stage()) stage->setFocusRect(keyRing());
}

bool LessonFrame::panelShown() const {
  if (comp_[Ui::CreditPanel]->visible() || (helpPanel_ && helpPanel_->visible())) return true;
  for (const auto& overlay : overlays_)
    if (overlay->visible()) return true;
  return false;
}

void LessonFrame::escape() {
  if (panelShown()) {
    closePanels();
  } else if (fullScreen_) {
    smallScreen();
  } else {
    onHome();
  }
}

void LessonFrame::closePanels() {
  setShown(comp_[Ui::CreditPanel], false);
  setShown(helpPanel_, false);
  for (const auto& overlay : overlays_) setShown(overlay, false);
}

void LessonFrame::cleanUp() {
  if (Stage* stage = scene_.stage()) stage->setFocusRect(std::nullopt);
  cursor_.clear();
  stopMusic();
  setMusicButtons(false);
  if (scenePress_) scene_.removeListener(scenePress_);
  scenePress_ = 0;
  for (const auto& step : cleanups_) step();
  // The scene lives on while away, but what it drew goes: its pictures,
  // their textures and its text are made again when it is next shown (a
  // panel left open, or text drawn at the size the window had, would
  // otherwise hold them until the learner comes back).
  scene_.UI->releaseDrawing();
}

// ---- Music ----

bool LessonFrame::musicIsOn() const { return musicOn_; }

void LessonFrame::setMusicButtons(bool on) {
  musicOn_ = on;
  setShown(comp_[Ui::snd1_Btn], on);
  setShown(comp_[Ui::snd2_Btn], !on);
}

void LessonFrame::PlayBackGroundMusic() {
  musicWanted_ = !musicOn_;
  if (musicOn_) {
    stopMusic();
    setMusicButtons(false);
    return;
  }
  setMusicButtons(true);
  startMusic();
}

void LessonFrame::startMusic() {
  stopMusic();
  BGsnd = globals_.platform.sound.load(options_.music);
  BGsnd->onLoaded = [this] {
    if (BGsnd) BGsndChannel = BGsnd->play(0, MusicLoops);
  };
}

// Leaves musicOn_ alone: callers that end the music also call setMusicButtons(false), while
// startMusic uses this only to drop the previous sound.
void LessonFrame::stopMusic() {
  // A load still on its way must not start the music afterwards.
  if (BGsnd) BGsnd->onLoaded = nullptr;
  if (BGsndChannel) BGsndChannel->stop();
  BGsndChannel.reset();
  BGsnd.reset();
}

void LessonFrame::restartMusic() {
  if (!musicWanted_) return;
  if (!musicOn_) {
    // The end of the last goal silenced it.
    setMusicButtons(true);
    startMusic();
    return;
  }
  // A load still on its way starts it from the beginning anyway.
  if (!BGsnd || !BGsndChannel) return;
  BGsndChannel->stop();
  BGsndChannel = BGsnd->play(0, MusicLoops);
}

// ---- Letter style ----

bool LessonFrame::keptInView(const DisplayObject& control) const {
  return std::any_of(keptInFullScreen_.begin(), keptInFullScreen_.end(),
                     [&](const auto& kept) { return kept.get() == &control; });
}

bool LessonFrame::boardExists() const {
  return scene_.renderer.context3D() && !scene_.renderer.objects.empty();
}

void LessonFrame::setStyle(board::LetterStyle style) {
  globals_.scriptLetters = style == board::LetterStyle::Script;
  // Without a board the next build puts the style on (afterBuild).
  if (boardExists()) applyStyle(style);
}

void LessonFrame::ScriptLetters() { setStyle(board::LetterStyle::Script); }

void LessonFrame::NormalLetters() { setStyle(board::LetterStyle::Block); }

// ---- Full-screen view ----

void LessonFrame::shiftCamera(bool in) {
  auto& camera = scene_.renderer.camera;
  if (!camera || in == cameraShifted_) return;
  const double forward = options_.fullScreenForward;
  if (in) {
    camera->moveForward(forward);
    camera->moveLeft(options_.fullScreenLeft);
    camera->moveDown(options_.fullScreenDown);
  } else {
    camera->moveBackward(forward);
    camera->moveRight(options_.fullScreenLeft);
    camera->moveUp(options_.fullScreenDown);
  }
  cameraShifted_ = in;
}

void LessonFrame::fullScreen() {
  if (fullScreen_) return;
  BtnArrayState.clear();
  for (const auto& child : scene_.UI->children()) {
    BtnArrayState.push_back(child->visible());
    if (!keptInView(*child)) child->setVisible(false);
  }
  fullScreen_ = true;
  comp_[Ui::SmallScreen]->setVisible(true);
  comp_[Ui::FullScreen]->setVisible(false);
  shiftCamera(true);
  if (onFullScreenStarted) onFullScreenStarted();
}

void LessonFrame::smallScreen() {
  if (!fullScreen_) return;
  // The camera goes back first, while the view's controls are still up; endViewWithoutCamera never
  // touches it.
  shiftCamera(false);
  endViewWithoutCamera();
}

void LessonFrame::endViewWithoutCamera() {
  if (onFullScreenEnding) onFullScreenEnding();
  const auto& children = scene_.UI->children();
  for (std::size_t i = 0; i < children.size() && i < BtnArrayState.size(); ++i)
    children[i]->setVisible(BtnArrayState[i]);
  fullScreen_ = false;
  comp_[Ui::SmallScreen]->setVisible(false);
  comp_[Ui::FullScreen]->setVisible(true);
}

// ---- Panels, link, leaving ----

// The help and credit panels and the lesson's overlays overlap: opening one
// closes the others.
void LessonFrame::showHelp() {
  if (!helpPanel_) return;
  const bool open = !helpPanel_->visible();
  if (open) closePanels();
  setShown(helpPanel_, open);
}

void LessonFrame::showCredit() {
  const auto& panel = comp_[Ui::CreditPanel];
  const bool open = !panel->visible();
  if (open) closePanels();
  setShown(panel, open);
}

void LessonFrame::OrvelLinkFunc() {
  if (!globals_.platform.system.openUrl(build::MakerUrl))
    platform::debugLog(std::string("cannot open the maker's page ") + build::MakerUrl);
}

void LessonFrame::onHome() {
  // Comes before the navigation, so the lesson is torn down before another scene takes over. If
  // NavigateScenes is not set, only this step happens.
  scene_.clearListeners();
  if (globals_.NavigateScenes) globals_.NavigateScenes(0);
}

void LessonFrame::nextLesson() {
  scene_.clearListeners();
  if (globals_.NavigateScenes) globals_.NavigateScenes(options_.nextScene);
}

void LessonFrame::showEndOfLesson() {
  stopMusic();
  setMusicButtons(false);
  for (const auto& c : {comp_[Ui::gonextSPR], comp_[Ui::ReviewLessonSPR], comp_[Ui::nextLessonSPR]}) {
    // Shown at once, in the full-screen view too, and kept when it ends.
    setShown(c, true);
    c->setVisible(true);
  }
}

void LessonFrame::hideEndOfLesson() {
  for (const auto& c : {comp_[Ui::gonextSPR], comp_[Ui::ReviewLessonSPR], comp_[Ui::nextLessonSPR]}) setShown(c, false);
}

}  // namespace lumeno
