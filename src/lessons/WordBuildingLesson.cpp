#include "lessons/WordBuildingLesson.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "display/Image.h"
#include "display/Shape.h"
#include "platform/InstallPicture.h"

namespace lumeno {

namespace {

LessonFrame::Options lessonOptions(int lesson) {
  LessonFrame::Options o;
  o.lesson = lesson;
  o.nextScene = lesson + 1;
  return o;
}

}  // namespace

WordBuildingLesson::WordBuildingLesson(Globals& globals, BlockList blocks, std::vector<std::string> words, int lesson)
    : BuildingLesson(globals, std::move(blocks), lessonOptions(lesson), EraseCorner),
      SceneNum(lesson),
      words_(std::move(words)) {
  setName("Scene3D" + std::to_string(lesson));
  BuildTop = BandTop;
  showHint->setName("showHint");
  // The picture shows what to build; it never takes the pointer from the
  // hint button or the board under it.
  showHint->setMouseEnabled(false);
}

void WordBuildingLesson::CreateUI() {
  auto& c = comp;
  using R = ControlRow;
  using Row = LessonFrame::Row;
  // The title badge: its scale and place differ from lesson to lesson.
  R title = SceneNum == 7   ? R::scaled(c[Ui::LessonNum07], 0.32, {625, 5})
            : SceneNum == 8 ? R::scaled(c[Ui::LessonNum08], 0.32, {635, 10})
                            : R::scaled(c[Ui::LessonNum06], 0.36, {645, 15});
  frame.addControls({
      R::scaled(c.textF, 1, TaskAt),
      title,
      Row::Help, Row::BlockLetters, Row::ScriptLetters, Row::MusicOn, Row::MusicOff, Row::Credits,
      R::scaled(c[Ui::Erase_btn], 0.39, {90, 380}),
      Row::Home, Row::MakerLink,
      R::scaled(c[Ui::SmallScreen], 0.4, {753, 17}, false),
      Row::FullScreen, Row::ProgressLabel, Row::ProgressFrame, Row::ProgressFill,
      R::scaled(c[Ui::hint6], 0.3, {220, 368}),
      R::scaled(showHint, 1, {0, 0}),
      R::scaled(c[Ui::HowItsDone_btn], 0.39, {200, 13}),
      Row::CreditPanel, Row::HelpPanel,
      R::sized(c[Ui::Showme_btn], 740, 220, {30, 180}, false),
      Row::EndPanel, Row::Review, Row::NextLesson,
  });
  TextFormat task = c.Format1;
  task.size = TaskTextSize;
  task.color = TaskInk;
  task.align = TextAlign::Center;
  task.leading = 0;
  c.textF->setFormat(task);
  setTaskText("");
  wireBuildingControls();
  // The full-screen view keeps the task (where it stands) and the hint
  // button (at a corner beside the erase button).
  const Point hintPlace{c[Ui::hint6]->x(), c[Ui::hint6]->y()};
  frame.onFullScreenStarted = [this, started = frame.onFullScreenStarted] {
    if (started) started();
    comp.textF->setVisible(true);
    comp[Ui::hint6]->setPosition(HintCorner.x, HintCorner.y);
    comp[Ui::hint6]->setVisible(true);
  };
  frame.onFullScreenEnding = [this, ending = frame.onFullScreenEnding, hintPlace] {
    if (ending) ending();
    comp[Ui::hint6]->setPosition(hintPlace.x, hintPlace.y);
  };
  c[Ui::hint6]->addListener(EventType::Press, [this](Event& e) {
    e.consume();
    getHint();
  });
  c[Ui::hint6]->addListener(EventType::Release, [this](Event& e) {
    e.consume();
    hideHint();
  });
  frame.addOverlay(showHint);
  frame.onReview = [this] { reviewLesson(); };
  frame.addCleanup([this] {
    setTaskText("");
    comp.textF->setWidth(PlainTextWidth);
    // The next visit starts without this visit's hint, and a picture still
    // decoding never shows.
    showHint->removeChildren();
    ++hintRequest_;
  });
}

// ---- Asking ----

void WordBuildingLesson::onEntry() { askFromTheStart(); }

void WordBuildingLesson::reviewLesson() {
  frame.hideEndOfLesson();
  rebuildBoard();
  askFromTheStart();
  // The music as the learner left it (the finish silenced it for the praise).
  frame.restartMusic();
}

void WordBuildingLesson::askFromTheStart() {
  roundFinished_ = false;
  QuestionCounter = 0;
  showProgress(0);
  QuestionsList = words_;
  comp.ShuffleArray(QuestionsList);
  comp.textF->setWidth(TaskTextWidth);
  showTask();
  // What an earlier visit or the finished round still had queued would name
  // another word, and its guard would hold this prompt back.
  Player->stop();
  if (!QuestionsList.empty()) Player->PlaySoundList(taskSounds(target().gloss), true);
}

bool WordBuildingLesson::sayAgain() {
  if (QuestionsList.empty() || roundFinished_) return false;
  showTask();
  // Held back while the task is still being said (the guard).
  Player->PlaySoundList(taskSounds(target().gloss), true);
  return true;
}

WordEntry WordBuildingLesson::target() const {
  if (QuestionsList.empty()) return {};
  const std::size_t at = static_cast<std::size_t>(QuestionCounter);
  return splitEntry(QuestionsList[at < QuestionsList.size() ? at : QuestionsList.size() - 1]);
}

void WordBuildingLesson::showTask() {
  setTaskText(QuestionsList.empty() ? "" : "Write \"" + content_.shownGloss(target().gloss) + "\" in Hebrew...");
}

void WordBuildingLesson::setTaskText(const std::string& text) {
  comp.textF->setText(text);
  comp.textF->setBackground(text.empty() ? std::nullopt : std::optional<std::uint32_t>(TaskBanner));
}

std::vector<std::string> WordBuildingLesson::taskSounds(const std::string& gloss) const {
  return {"sounds/drums.mp3", "sounds/create_the_word.mp3", PauseSoundPath, wordSoundPath(gloss, globals.dialect),
          PauseSoundPath, "sounds/that_means.mp3", meaningSoundPath(gloss)};
}

void WordBuildingLesson::showProgress(double share) { comp.progressFill->setScaleX(share); }

// ---- The word check ----

std::string WordBuildingLesson::wordReading(const std::string& word) const { return WordCheck(*Player, word).reading(); }

void WordBuildingLesson::MouseUp(const PickResult& pick) {
  if (!LetterCollection || QuestionsList.empty()) return;
  const WordEntry asked = target();
  const WordCheck::Verdict verdict = WordCheck(*Player, asked.word).check(*LetterCollection);
  // A finished round stays on its last word: building it again is no new word.
  if (!roundFinished_) frame.progress().wordTried(frame.lesson(), asked.gloss, verdict.right);
  if (!verdict.right) {
    showWhereWrong(pick, verdict);
    giveVerdict({"sounds/drums.mp3", "sounds/create_the_word.mp3", PauseSoundPath,
                 wordSoundPath(asked.gloss, globals.dialect), PauseSoundPath, "sounds/please.mp3"},
                true);
    return;
  }
  const int count = static_cast<int>(QuestionsList.size());
  if (QuestionCounter + 1 < count) {
    ++QuestionCounter;
    showProgress(static_cast<double>(QuestionCounter) / count);
    showTask();
    std::vector<std::string> sounds = {"sounds/thats_wright2.mp3"};
    for (auto& path : taskSounds(target().gloss)) sounds.push_back(std::move(path));
    giveVerdict(sounds, true);
    return;
  }
  // The last word: the round is finished, and stays on that word.
  if (!roundFinished_) frame.progress().goalReached(frame.lesson());
  roundFinished_ = true;
  setTaskText("");
  giveVerdict({"sounds/congratulations.mp3"}, false);
  frame.showEndOfLesson();
  showProgress(1);
}

void WordBuildingLesson::showWhereWrong(const PickResult& pick, const WordCheck::Verdict& verdict) {
  if (verdict.token < LetterBlocks.size() && !LetterBlocks[verdict.token].empty()) {
    const auto& blocks = LetterBlocks[verdict.token];
    flash(verdict.differs == WordCheck::Verdict::Differs::Letter ? blocks.front() : blocks.back());
    return;
  }
  // A row that makes no token (a row mark alone): the block pressed.
  flash(pick.obj);
}

void WordBuildingLesson::giveVerdict(const std::vector<std::string>& sounds, bool guard) {
  // Only verdicts are ever queued behind what plays: the prompts and the
  // readings of rows start queues of their own.
  Player->dropPending();
  Player->AppendToSoundList(sounds, guard);
}

// ---- The hint ----

void WordBuildingLesson::getHint() {
  showHint->setVisible(true);
  // The picture of an earlier word never shows for this one.
  showHint->removeChildren();
  const std::uint64_t request = ++hintRequest_;
  if (QuestionsList.empty()) return;
  const std::string path =
      wordPicturePath(target().gloss, frame.ScriptMode() ? LetterStyle::Script : LetterStyle::Block);
  std::weak_ptr<DisplayObject> self = weak_from_this();
  const bool started = platform::decodeInstallPicture(
      globals.platform.files, globals.platform.images, path,
      [self, request](std::shared_ptr<platform::Picture> picture) {
        if (auto me = self.lock()) static_cast<WordBuildingLesson&>(*me).hintReady(request, std::move(picture));
      },
      [self, request, path](const std::string& why) {
        if (auto me = self.lock()) static_cast<WordBuildingLesson&>(*me).hintFailed(request, path, why);
      });
  if (!started) hintFailed(request, path, "missing or unreadable");
}

void WordBuildingLesson::hideHint() { showHint->setVisible(false); }

void WordBuildingLesson::hintReady(std::uint64_t request, std::shared_ptr<platform::Picture> picture) {
  if (request != hintRequest_ || !picture) return;
  showHint->removeChildren();
  auto ink = inkOnly(*hintPicture(*picture));
  if (!ink) return;
  const glm::dvec2 size = hintInkSize(ink->width(), ink->height());
  const double w = size.x + 2 * HintMargin, h = size.y + 2 * HintMargin;
  // A light card with a dark rim, the ink on it.
  auto card = std::make_shared<Shape>();
  card->setName("hintCard");
  card->fillRoundRect(0, 0, w, h, 10, HintCardRim);
  card->fillRoundRect(3, 3, w - 6, h - 6, 8, HintCard);
  auto image = std::make_shared<Image>(ink, Smoothing::Smooth);
  image->setPosition(HintMargin, HintMargin);
  image->setScaleX(size.x / ink->width());
  image->setScaleY(size.y / ink->height());
  card->addChild(image);
  showHint->addChild(card);
  showHint->setPosition(HintCentreX - w / 2, HintBottom - h);
}

void WordBuildingLesson::hintFailed(std::uint64_t request, const std::string& path, const std::string& why) {
  if (request != hintRequest_) return;
  globals.failedPictures.report(path, why, globals.platform.files);
}

std::shared_ptr<platform::Picture> WordBuildingLesson::inkOnly(const platform::Picture& picture) {
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.getPixel32(x, y) >> 24) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return nullptr;
  auto out = std::make_shared<platform::Picture>(right - left + 1, bottom - top + 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out->setPixel32(x - left, y - top, picture.getPixel32(x, y));
  return out;
}

glm::dvec2 WordBuildingLesson::hintInkSize(double inkWidth, double inkHeight) {
  if (inkWidth <= 0 || inkHeight <= 0) return {0, 0};
  double sy = HintInkHeight / inkHeight, sx = sy * HintStretch;
  if (inkWidth * sx > HintMaxWidth) {
    const double k = HintMaxWidth / (inkWidth * sx);
    sx *= k;
    sy *= k;
  }
  return {inkWidth * sx, inkHeight * sy};
}

std::shared_ptr<platform::Picture> WordBuildingLesson::hintPicture(const platform::Picture& picture) {
  auto out = std::make_shared<platform::Picture>(picture);
  std::vector<std::uint8_t>& px = out->rgba();
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    const std::uint32_t rgb = std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2];
    if (rgb > HintLightest) px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0;
  }
  return out;
}

}  // namespace lumeno
