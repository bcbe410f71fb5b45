/*
 * Runs a word-finding quiz over two boards, with one PsalmState for each psalm. QuestionsList,
 * QuestionCounter and the progress fill are working copies for the current psalm: switchTo saves
 * the counter and the fill before it loads the other psalm's. Building a board ends in ask(), so a
 * rebuilt board also puts its question. A right press records the find, then either queues the
 * next request behind the explanation or finishes the psalm. After that, onFrame or a press moves
 * to the other board, or finishLesson leaves for the menu.
 */
#include "lessons/PsalmsLesson.h"

#include <algorithm>
#include <utility>

#include "board/BlockFactory.h"
#include "content/AssetPaths.h"
#include "content/ProgressRecord.h"
#include "platform/Log.h"
#include "ui/KitColours.h"

namespace lumeno {

namespace {

// The prompts (besides each word's own two recordings).
constexpr const char* Drums = "sounds/drums.mp3";
constexpr const char* FindTheWord = "sounds/find_the_word.mp3";
constexpr const char* ThatsRight = "sounds/thats_wright2.mp3";
constexpr const char* TheWord = "sounds/the_word.mp3";
constexpr const char* Means = "sounds/means.mp3";
constexpr const char* Please = "sounds/please.mp3";
constexpr const char* Congratulations = "sounds/congratulations.mp3";

LessonFrame::Options lessonOptions() {
  LessonFrame::Options o;
  o.lesson = 9;
  o.nextScene = 0;
  o.music = PsalmsLesson::Music;
  o.fullScreenForward = PsalmsLesson::FullScreenForward;
  return o;
}

// The scene number of the main menu playing its ending.
constexpr int MenuEnding = 11;

}  // namespace

// Each table goes through setUpPsalm before onReviewLesson, which shuffles the question lists that
// setUpPsalm fills.
PsalmsLesson::PsalmsLesson(Globals& g, std::shared_ptr<const WordPictureList> Words, std::vector<std::string> merged,
                           PsalmTable psalm126, PsalmTable psalm23)
    : StandaloneLesson(g, lessonOptions()),
      Words_(std::move(Words)),
      merged_(std::move(merged)),
      clicks_(g.platform.sound) {
  setName("Scene3D9");
  psalm126_.table = std::move(psalm126);
  psalm126_.XPosition = FirstColumnX126;
  psalm23_.table = std::move(psalm23);
  psalm23_.XPosition = FirstColumnX23;
  setUpPsalm(psalm126_, "126");
  setUpPsalm(psalm23_, "23");
  onReviewLesson();
}

// Makes the table fit to use and derives one question from each cell that still holds a word. A
// word standing in two cells is therefore asked twice, and markFound relies on this one-to-one
// match.
void PsalmsLesson::setUpPsalm(PsalmState& p, const char* name) {
  auto& table = p.table;
  const std::string which = std::string("lesson 9: psalm ") + name;
  if (table.slots.empty()) platform::debugLog(which + " has no words; its board stays empty");
  // cellPosition divides by the column count, so a table without columns must lose its cells here.
  if (table.columns <= 0 && !table.slots.empty()) {
    platform::debugLog(which + " has no columns; its board stays empty");
    table.slots.clear();
  }
  p.QuestionsList.clear();
  // Taken by reference: a position outside the merged list is emptied in the table itself, so the
  // board builder and markFound skip that cell too.
  for (int& m : table.slots) {
    if (m == PsalmTable::EmptySlot) continue;
    if (m < 0 || static_cast<std::size_t>(m) >= merged_.size()) {
      platform::debugLog(which + " names word " + std::to_string(m) + ", which the word list lacks; left empty");
      m = PsalmTable::EmptySlot;
      continue;
    }
    p.QuestionsList.push_back(gloss(m));
  }
  p.finishedOnes.assign(table.slots.size(), 0);
}

// Clears the progress only; the table and the set of questions stay, in a new order. The learner's
// record is not touched here.
void PsalmsLesson::resetPsalm(PsalmState& p) {
  p.QuestionCounter = 0;
  p.finishedOnes.assign(p.table.slots.size(), 0);
  p.ProgBar = 0;
  // A psalm with nothing to find is done from the start.
  p.finished = p.QuestionsList.empty();
  comp.ShuffleArray(p.QuestionsList);
}

// ---- Controls ----

std::string PsalmsLesson::questionText(const std::string& gloss) const {
  return "Find \"" + content_.shownGloss(gloss) + "\"";
}

void PsalmsLesson::CreateUI() {
  auto& c = comp;
  using R = ControlRow;
  using Row = LessonFrame::Row;
  frame.addControls({
      R::scaled(c.textF, TextScale, TextAt),
      R::scaled(c[Ui::LessonNum09], 0.38, {590, 15}),
      Row::Help, Row::BlockLetters, Row::ScriptLetters, Row::MusicOn, Row::MusicOff,
      R::scaled(c[Ui::say_it_againSPR], 0.39, {200, 13}),
      Row::Credits, Row::Home, Row::MakerLink,
      R::scaled(c[Ui::song1buttonSPR], 0.32, {100, 58}),
      R::scaled(c[Ui::song2buttonSPR], 0.32, {230, 65}),
      R::scaled(c[Ui::SmallScreen], 0.4, {724, 29}, false),
      Row::FullScreen, Row::ProgressLabel, Row::ProgressFrame, Row::ProgressFill, Row::CreditPanel, Row::HelpPanel,
      Row::EndPanel, Row::Review, Row::NextLesson,
  });
  auto onClick = [](const UserInterface::Control& control, std::function<void()> action) {
    control->addListener(EventType::Click, [action = std::move(action)](Event& e) {
      e.consume();
      action();
    });
  };
  onClick(c[Ui::song1buttonSPR], [this] { GoToPsalm126(); });
  onClick(c[Ui::song2buttonSPR], [this] { GoToPsalm23(); });
  onClick(c[Ui::say_it_againSPR], [this] { repeatWord(); });
  // Never offered (the lesson ends in the menu's ending), but a reset must
  // also show the reset board.
  frame.onReview = [this] { startAgain(); };
  frame.applyStyle = [this](board::LetterStyle style) { showStyle(style); };
  frame.fitText(TextScale, TextRightEdge);
  // The request stands over the light middle of the board.
  frame.setTextBanner(LessonFrame::TextBanner);
  frame.keepInFullScreen(c.textF);
  frame.showText("");
  // Moves the request between its two places when the full-screen view starts or ends. The text is
  // read back from the control, so the current request stays, and both views keep the same right
  // edge.
  auto placeText = [this](Point at, double scale) {
    comp.textF->setPosition(at.x, at.y);
    frame.fitText(scale, TextRightEdge);
    frame.showText(comp.textF->text());
  };
  frame.onFullScreenStarted = [placeText] { placeText(FullScreenTextAt, FullScreenTextScale); };
  frame.onFullScreenEnding = [placeText] { placeText(TextAt, TextScale); };

  // "Start again", asking first: the words found are kept between visits.
  startAgainButton = std::make_shared<TextButton>(globals.platform, "Start again", StartAgainSize.x, StartAgainSize.y,
                                                  kit::Coral);
  startAgainButton->setName("startAgain");
  startAgainButton->onClick = [this] {
    confirm->ask("Start both psalms again? The words found so far are forgotten.", "Start again", "Keep them",
                 [this] { startAgain(); });
  };
  confirm = std::make_shared<ConfirmBox>(globals.platform);
  frame.addControls({
      R::scaled(startAgainButton, 1, StartAgainAt),
      R::scaled(confirm, 1, {0, 0}, false),
  });
  // An open question closes with the lesson, so it does not stay up after the learner has left.
  frame.addCleanup([this] { confirm->close(); });
}

// ---- Entry and the board ----

void PsalmsLesson::onEntry() {
  // The words found on earlier visits (and runs) stay found.
  ProgressSink& record = frame.progress();
  const std::vector<int> found126 = record.psalmWordsFound(ProgressRecord::Psalm126);
  const std::vector<int> found23 = record.psalmWordsFound(ProgressRecord::Psalm23);
  // The reset has to come before markFound, since it clears the finds and shuffles the questions
  // that markFound then puts in order.
  onReviewLesson();
  markFound(psalm126_, found126);
  markFound(psalm23_, found23);
  // A psalm without words counts as finished from the start, so two empty boards would pass the
  // first two tests; the last one asks for at least one recorded find before a new round begins.
  if (psalm126_.finished && psalm23_.finished && !(found126.empty() && found23.empty())) {
    // Both psalms found whole (the lesson's end was never reached): a new round.
    record.psalmsRestarted();
    onReviewLesson();
  }
  if (psalm126_.finished && !psalm23_.finished) current_ = Psalm::P23;
  // onReviewLesson copied Psalm 126's state before markFound reordered it, and the current psalm
  // may have changed since, so the working copies are loaded again.
  QuestionsList = now().QuestionsList;
  QuestionCounter = now().QuestionCounter;
  setProgress(now().ProgBar);
}

// Rebuilds a psalm's progress from recorded cell numbers. With 5 questions and 2 cells found, the
// list starts with those two, the counter is 2 and the fill 0.4. With all 5 found, the counter
// stops at 4, the last valid index, and the psalm is finished.
void PsalmsLesson::markFound(PsalmState& p, const std::vector<int>& slots) {
  const auto& cells = p.table.slots;
  std::vector<std::string> found;  // the glosses of the cells found, in cell order
  for (const int slot : slots) {
    const auto s = static_cast<std::size_t>(slot);
    // Drops cells outside the table, cells without a word, and repeats. Each cell accepted thus
    // has its own question in the list.
    if (slot < 0 || s >= cells.size() || cells[s] == PsalmTable::EmptySlot || p.finishedOnes[s]) continue;
    p.finishedOnes[s] = 1;
    found.push_back(gloss(cells[s]));
  }
  if (found.empty()) return;
  // Their questions come first, as if they had been asked; the others keep
  // their shuffled order.
  std::vector<std::string> rest = p.QuestionsList;
  // Removes one entry for each found cell, so a gloss shared by two cells keeps its second
  // question. The search cannot fail, because each accepted cell put its gloss into the list once.
  for (const std::string& g : found) rest.erase(std::find(rest.begin(), rest.end(), g));
  p.QuestionsList = found;
  p.QuestionsList.insert(p.QuestionsList.end(), rest.begin(), rest.end());
  const int count = static_cast<int>(p.QuestionsList.size());
  const int done = static_cast<int>(found.size());
  p.finished = done >= count;
  p.QuestionCounter = std::min(done, count - 1);
  p.ProgBar = static_cast<double>(done) / count;
}

void PsalmsLesson::startAgain() {
  frame.progress().psalmsRestarted();
  onReviewLesson();
  start_Q();
}

// Leaves the record alone; startAgain, finishLesson and onEntry clear that themselves where it is
// wanted.
void PsalmsLesson::onReviewLesson() {
  switchPending_ = false;
  resetPsalm(psalm126_);
  resetPsalm(psalm23_);
  current_ = Psalm::P126;
  QuestionsList = psalm126_.QuestionsList;
  QuestionCounter = 0;
  setProgress(0);
}

// Cells run leftwards, then down. Slot 9 of an 8-column grid with its first column at 5.1 is
// column 1, row 2, which gives x = 3.6 and y = 13.
glm::dvec3 PsalmsLesson::cellPosition(int slot, int columns, double firstColumnX) {
  const int column = slot % columns;
  const int row = 1 + slot / columns;
  return {-ColumnStep * column + firstColumnX, TopY - row, BoardZ};
}

// The backdrop takes place 0 of the list, which is why the loops over the word blocks start at 1.
void PsalmsLesson::Create_objects() {
  auto& list = objects();
  list.clear();
  list.push_back(blocks.backdrop());
  const PsalmState& p = now();
  const auto& slots = p.table.slots;
  for (std::size_t s = 0; s < slots.size(); ++s) {
    const int m = slots[s];
    if (m == PsalmTable::EmptySlot) continue;
    const int slot = static_cast<int>(s);
    auto block = blocks.blockWithTexture(gloss(m), wordTexture(m, board::LetterStyle::Block),
                                         cellPosition(slot, p.table.columns, p.XPosition), BlockSize,
                                         {BlockScaleX, BlockScaleY, BlockScaleZ});
    if (!block) continue;
    // Index holds the cell number, not the place in the list; the two differ as soon as an empty
    // cell or a failed block is skipped.
    block->Index = slot;
    // A word found earlier comes back locked, so pressable() refuses it, and with the right
    // answer's look.
    if (p.finishedOnes[s]) {
      block->Locked = true;
      AnswerFeedback::markRight(*block);
    }
    block->UnSelectObject();
    list.push_back(std::move(block));
  }
  ask();
}

std::shared_ptr<render::Object3D> PsalmsLesson::blockAt(int slot) const {
  for (std::size_t i = 1; i < renderer.objects.size(); ++i)
    if (renderer.objects[i]->Index == slot) return renderer.objects[i];
  return nullptr;
}

std::string PsalmsLesson::gloss(int m) const {
  if (m < 0 || static_cast<std::size_t>(m) >= merged_.size()) return "";
  return splitEntry(merged_[static_cast<std::size_t>(m)]).gloss;
}

// The pictures lie in pairs: entry 5 has its block letters at 10 and its script letters at 11.
platform::GpuHandle PsalmsLesson::wordTexture(int m, board::LetterStyle style) {
  const std::size_t index = 2 * static_cast<std::size_t>(m) + (style == board::LetterStyle::Script ? 1 : 0);
  if (!Words_ || index >= Words_->size() || !(*Words_)[index]) {
    platform::debugLog("lesson 9: no word picture " + std::to_string(index));
    return 0;
  }
  return blocks.texture("Words[" + std::to_string(index) + "]", *(*Words_)[index]);
}

// Changes the textures of the standing blocks instead of rebuilding the board, so the question and
// the finds are undisturbed.
void PsalmsLesson::showStyle(board::LetterStyle style) {
  const auto& slots = now().table.slots;
  for (std::size_t i = 1; i < renderer.objects.size(); ++i) {
    render::Object3D& block = *renderer.objects[i];
    if (block.Index < 0 || static_cast<std::size_t>(block.Index) >= slots.size()) continue;
    // A missing picture gives 0, and the block then keeps the texture it has.
    if (const platform::GpuHandle t = wordTexture(slots[static_cast<std::size_t>(block.Index)], style))
      block.texture = t;
  }
}

// ---- Questions and answers ----

std::optional<std::string> PsalmsLesson::currentQuestion() const {
  // A finished psalm's counter still points at its last question, so without the finished test
  // that word would be asked again.
  if (now().finished || QuestionCounter < 0 || static_cast<std::size_t>(QuestionCounter) >= QuestionsList.size())
    return std::nullopt;
  return QuestionsList[static_cast<std::size_t>(QuestionCounter)];
}

// The question is put right now, so the wait is cleared and the next press counts as an answer.
void PsalmsLesson::ask() {
  promptWait.clear();
  const auto question = currentQuestion();
  frame.showText(question ? questionText(*question) : "");
  if (question) TextReader.PlaySoundList({Drums, FindTheWord, PauseSoundPath, word(*question)});
}

void PsalmsLesson::repeatWord() {
  if (const auto question = currentQuestion()) TextReader.PlaySoundList({word(*question)});
}

bool PsalmsLesson::sayAgain() {
  if (!currentQuestion()) return false;
  repeatWord();
  return true;
}

std::string PsalmsLesson::word(const std::string& gloss) const { return wordSoundPath(gloss, globals.dialect); }

double PsalmsLesson::progress() const { return comp.progressFill->scaleX(); }

// The fill itself stores the current psalm's share; switchTo reads it back through progress().
void PsalmsLesson::setProgress(double share) { comp.progressFill->setScaleX(share); }

void PsalmsLesson::onBlockPressed(render::Object3D& block) {
  clicks_.play(ClickSound);
  const auto question = currentQuestion();
  if (!question) return;
  // Refers to the local copy of the question, so it stays valid when the counter moves on below.
  const std::string& asked = *question;
  // Compared by name, not by cell: where a word stands in several cells, each unlocked block of it
  // is a right answer.
  if (block.Name != asked) {
    answers.wrong(lastClicked);
    TextReader.PlaySoundList({Drums, FindTheWord, PauseSoundPath, word(asked), PauseSoundPath, Please});
    return;
  }
  PsalmState& p = now();
  block.Locked = true;
  answers.right(lastClicked, AnswerFeedback::Afterwards::StaysRight);
  // Each find is recorded at once, so leaving in the middle of a psalm loses none of them.
  if (block.Index >= 0 && static_cast<std::size_t>(block.Index) < p.finishedOnes.size()) {
    p.finishedOnes[static_cast<std::size_t>(block.Index)] = 1;
    frame.progress().psalmWordFound(number(current_), block.Index);
  }
  // The word found and its meaning; the next request begins after them.
  std::vector<std::string> said{ThatsRight, Drums,  TheWord, PauseSoundPath, word(asked), PauseSoundPath,
                                Means,      meaningSoundPath(asked)};
  // The explanation's 8 recordings take indexes 0 to 7, so the next request starts at 8; until the
  // reader gets there, presses do not count as answers.
  const std::size_t explained = said.size();
  const int count = static_cast<int>(QuestionsList.size());
  if (QuestionCounter + 1 < count) {
    // Counts the question just answered: the third of 10, with the counter still at 2, gives 0.3.
    // The lesson's counter and the psalm's then advance together.
    setProgress(double(QuestionCounter + 1) / count);
    p.QuestionCounter = ++QuestionCounter;
    const std::string& next = QuestionsList[static_cast<std::size_t>(QuestionCounter)];
    frame.showText(questionText(next));
    for (const std::string& path : {std::string(Drums), std::string(FindTheWord), std::string(PauseSoundPath), word(next)})
      said.push_back(path);
    TextReader.PlaySoundList(said);
    promptWait.start(said, explained);
    return;
  }
  // The last word: the psalm is finished, with a full bar and praise; its
  // index stays at its last question.
  p.finished = true;
  setProgress(1);
  frame.showText("");
  said.push_back(Congratulations);
  TextReader.PlaySoundList(said);
  // With the other psalm finished too there is no board to move to, so the switch is never made
  // pending.
  if (state(other(current_)).finished) {
    finishLesson();  // the praise plays on into the ending
    return;
  }
  // No request follows the praise, so the whole list counts as the verdict and the wait lasts
  // until the reader is done with it.
  promptWait.start(said, said.size());
  switchPending_ = true;
}

void PsalmsLesson::onPressWhileWaiting() {
  // The explanation is cut short: the next word is asked (on the other
  // psalm's board after a finished one).
  if (switchPending_)
    movePastFinishedPsalm();
  else
    ask();
}

void PsalmsLesson::onFrame() {
  StandaloneLesson::onFrame();
  // The wait also ends when the reader stops or gets another list, so the move does not depend on
  // the praise playing to its end.
  if (switchPending_ && !promptWait.waiting()) movePastFinishedPsalm();
}

void PsalmsLesson::movePastFinishedPsalm() {
  switchPending_ = false;
  switchTo(other(current_));
}

// A pending move is dropped, so a later frame cannot switch boards for a lesson already left.
void PsalmsLesson::onCleanUp() {
  switchPending_ = false;
  StandaloneLesson::onCleanUp();
}

// The finds are forgotten only after the goal is recorded, and leaving comes last.
void PsalmsLesson::finishLesson() {
  setProgress(1);
  // Done: the next visit reads both psalms afresh.
  frame.progress().goalReached(frame.lesson());
  frame.progress().psalmsRestarted();
  // The clean-up stops the music; the praise plays on into the ending.
  clearListeners();
  if (globals.NavigateScenes) globals.NavigateScenes(MenuEnding);
}

// ---- Switching psalms ----

void PsalmsLesson::GoToPsalm126() { switchTo(Psalm::P126); }

void PsalmsLesson::GoToPsalm23() { switchTo(Psalm::P23); }

void PsalmsLesson::switchTo(Psalm which) {
  // Returns before the pending flag is cleared: pressing the button of the psalm just finished
  // does not cancel the move to the other one.
  if (which == current_) return;
  switchPending_ = false;
  // Both values are saved while now() still means the psalm being left. For a finished psalm this
  // is where ProgBar becomes 1, since finishing sets only the fill. The question list needs no
  // saving, as its order does not change during play.
  now().ProgBar = progress();
  now().QuestionCounter = QuestionCounter;
  current_ = which;
  QuestionsList = now().QuestionsList;
  QuestionCounter = now().QuestionCounter;
  setProgress(now().ProgBar);
  start_Q();
}

void PsalmsLesson::start_Q() {
  // The build asks the question (at once on the context held, or when the
  // context arrives).
  rebuildBoard();
  frame.hideEndOfLesson();
  frame.restartMusic();
}

}  // namespace lumeno
