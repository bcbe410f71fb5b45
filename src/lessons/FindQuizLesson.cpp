#include "lessons/FindQuizLesson.h"

#include <utility>

#include "content/AssetPaths.h"
#include "display/Stage.h"
#include "platform/Log.h"

namespace lumeno {

namespace {
// Where the letters and marks boards stand.
constexpr double GridRight = 6.8, GridTop = 20.5, GridZ = -28;
constexpr double GridColumnStep = 2, GridRowStep = 2.2;
}  // namespace

FindQuizLesson::FindQuizLesson(Globals& globals, LessonFrame::Options options, std::vector<std::string> items,
                               Start start, Items kind)
    : StandaloneLesson(globals, std::move(options)),
      Alef_Bet_Letters(std::move(items)),
      start_(start),
      kind_(kind),
      clicks_(globals.platform.sound) {
  // The end of what the reader says while a question is asked is the end of
  // its asking: the answer's time runs from there.
  TextReader.onQueueEnded = [this] {
    if (asking_) frame.progress().questionSpoken(frame.lesson());
  };
  frame.addCleanup([this] { asking_ = false; });
}

// ---- Names ----

std::string FindQuizLesson::exploreText(Items kind, const std::string& name) {
  return std::string(kind == Items::VowelMarks ? "Vowel mark:" : "Letter Name:") + "\n" + shownItemName(name);
}

std::string FindQuizLesson::questionText(const std::string& name) { return "Find \"" + shownItemName(name) + "\""; }

std::string FindQuizLesson::wrongText(const std::string& name) { return questionText(name) + "\nplease..."; }

std::string FindQuizLesson::logName() const { return "lesson " + std::to_string(frame.options().lesson); }

// ---- Controls ----

void FindQuizLesson::addToolbar(Point textAt, double textScale, const UserInterface::Control& title,
                                QuizButton quizButton) {
  auto& c = comp;
  using R = ControlRow;
  using Row = LessonFrame::Row;
  std::vector<LessonFrame::TableRow> rows = {
      R::scaled(c.textF, textScale, textAt),
      R::scaled(title, 0.38, {645, 15}),
      Row::Help, Row::BlockLetters, Row::ScriptLetters, Row::MusicOn, Row::MusicOff,
  };
  if (quizButton == QuizButton::Shown) rows.push_back(R::scaled(c[Ui::start_quiz_Btn], 0.39, {200, 13}));
  rows.insert(rows.end(), {
      Row::Credits, Row::Home, Row::MakerLink,
      R::scaled(c[Ui::SmallScreen], 0.4, {744, 17}, false),
      Row::FullScreen, Row::ProgressLabel, Row::ProgressFrame, Row::ProgressFill,
      Row::CreditPanel, Row::HelpPanel, Row::EndPanel, Row::Review, Row::NextLesson,
  });
  frame.addControls(rows);
  frame.fitText(textScale, TitleLeft - TitleGap);
  frame.keepInFullScreen(c.textF);
  showText("");
  if (quizButton == QuizButton::Shown)
    c[Ui::start_quiz_Btn]->addListener(EventType::Click, [this](Event& e) {
      e.consume();
      // A quiz started by keys is answered on the board: the button gives up
      // the keyboard, so Space says the question again rather than pressing
      // the button once more (a new quiz, the one begun lost).
      if (e.byKeys)
        if (Stage* stage = comp[Ui::start_quiz_Btn]->stage()) stage->setKeyFocus(nullptr);
      start_Q();
    });
  frame.onReview = [this] { start_Q(); };
}

// ---- Visits ----

void FindQuizLesson::onEntry() {
  asking_ = false;
  resetQuestions();
  showText("");
  if (start_ == Start::Explore) {
    Quiz_Mode = false;
    setProgress(0);
    return;
  }
  // A new quiz at every entry, asked before the board is drawn; the board
  // follows when the GPU context is ready.
  Quiz_Mode = true;
  beginQuiz();
}

void FindQuizLesson::resetQuestions() {
  QuestionsList = Alef_Bet_Letters;
  QuestionCounter = 0;
}

void FindQuizLesson::setProgress(double share) { comp.progressFill->setScaleX(share); }

void FindQuizLesson::showText(const std::string& text) { frame.showText(text); }

// ---- The quiz ----

void FindQuizLesson::start_Q() {
  Quiz_Mode = true;
  onQuizStarting();
  rebuildBoard();
  beginQuiz();
  frame.restartMusic();
}

void FindQuizLesson::beginQuiz() {
  comp.ShuffleArray(QuestionsList);
  QuestionCounter = 0;
  setProgress(0);
  frame.hideEndOfLesson();
  promptWait.clear();
  asking_ = false;
  if (QuestionsList.empty()) {
    platform::debugLog(logName() + ": no items to ask for, the quiz asks nothing");
    showText("");
    return;
  }
  frame.progress().quizStarted(frame.lesson());
  asking_ = true;
  const std::string& first = QuestionsList.front();
  showText(questionText(first));
  TextReader.PlaySoundList({DrumsSound, findSoundPath(first, globals.dialect)});
}

void FindQuizLesson::quizClick(const std::string& name) {
  clicks_.play(ClickSound);
  if (QuestionCounter < 0 || static_cast<std::size_t>(QuestionCounter) >= QuestionsList.size()) return;
  const std::string& asked = QuestionsList[static_cast<std::size_t>(QuestionCounter)];
  // Presses after the quiz's end (it stays on) are no answers of the run.
  if (asking_) frame.progress().quizAnswered(frame.lesson(), name == asked);
  if (name != asked) {
    answers.wrong(lastClicked);
    showText(wrongText(asked));
    TextReader.PlaySoundList({DrumsSound, findPleaseSoundPath(asked, globals.dialect)});
    return;
  }
  answers.right(lastClicked);
  const auto count = static_cast<int>(QuestionsList.size());
  if (QuestionCounter + 1 < count) {
    ++QuestionCounter;
    setProgress(static_cast<double>(QuestionCounter) / count);
    const std::string& next = QuestionsList[static_cast<std::size_t>(QuestionCounter)];
    showText(questionText(next));
    // The praise, then the next question from its drums on.
    const std::vector<std::string> said{PraiseSound, DrumsSound, findSoundPath(next, globals.dialect)};
    TextReader.PlaySoundList(said);
    promptWait.start(said, 1);
    return;
  }
  // The last question: the counter stays on it, so a further press on a
  // block of its name ends the lesson again (once the first ending is over).
  if (asking_) frame.progress().quizFinished(frame.lesson());
  asking_ = false;
  showText("");
  const std::vector<std::string> said{CongratulationsSound};
  TextReader.PlaySoundList(said);
  promptWait.start(said, said.size());
  frame.showEndOfLesson();
  setProgress(1);
}

bool FindQuizLesson::sayAgain() {
  if (!Quiz_Mode || !asking_ || QuestionCounter < 0 || static_cast<std::size_t>(QuestionCounter) >= QuestionsList.size())
    return false;
  const std::string& asked = QuestionsList[static_cast<std::size_t>(QuestionCounter)];
  showText(questionText(asked));
  TextReader.PlaySoundList({findSoundPath(asked, globals.dialect)});
  return true;
}

// ---- Presses ----

void FindQuizLesson::exploreClick(const std::string& name) {
  TextReader.PlaySoundList(nameSoundPaths(name, globals.dialect));
  showText(exploreText(kind_, name));
  comp.progressStatus(SelectedLetters, name, static_cast<int>(Alef_Bet_Letters.size()));
}

void FindQuizLesson::onBlockPressed(render::Object3D& block) {
  if (Quiz_Mode)
    quizClick(block.Name);
  else
    exploreClick(block.Name);
}

void FindQuizLesson::onNothingPressed(bool) {
  // The explore text names the block pressed last; a question stays.
  if (!Quiz_Mode) showText("");
}

// ---- The letters and marks boards ----

void FindQuizLesson::buildGrid(int perRow) {
  auto& list = objects();
  list.clear();
  list.push_back(blocks.backdrop());
  // Copied anew at each build, so the shuffle below never touches the item list, and a board built
  // in explore mode is back in table order.
  LettersList = Alef_Bet_Letters;
  if (LettersList.empty()) platform::debugLog(logName() + ": no items, the board stays empty");
  if (Quiz_Mode) comp.ShuffleArray(LettersList);
  for (std::size_t i = 0; i < LettersList.size(); ++i) {
    const int at = static_cast<int>(i);
    // Rows count from 1, so the first stands one step below GridTop. With perRow 6, item 8 has
    // column 2 and row 2 and stands at x = 2.8, y = 16.1. perRow must not be zero, as it divides
    // here.
    const int column = at % perRow, row = at / perRow + 1;
    const glm::dvec3 place(GridRight - GridColumnStep * column, GridTop - GridRowStep * row, GridZ);
    auto block = blocks.block(LettersList[i], place, 1.0);
    // A name that yields no block leaves a gap on the board, since places follow the position in
    // LettersList and not the blocks made.
    if (!block) continue;
    // Index is the position in LettersList; in the object list the backdrop comes first and
    // skipped names shift the rest, so the two differ.
    block->Index = at;
    list.push_back(std::move(block));
  }
}

}  // namespace lumeno
