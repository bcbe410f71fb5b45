#pragma once
// PsalmsLesson: lesson 9, the psalms. The board shows the text of a psalm as a
// grid of word blocks, one block per word cell, read from the right. The lesson
// asks for a word ("find the word" and the word in Hebrew) and writes its
// gloss ("Find "our captivity""); a press on a block of that word finds it:
// the block shows the right answer's look, keeps its colour and takes no more
// presses, and the meaning is spoken before the next request. A press on the
// board while that explanation plays cuts it short and asks the next word
// (it answers nothing). A wrong block shows the wrong answer's look and then
// looks as before. A breath of silence (PauseSoundPath) stands between each
// English prompt and the Hebrew word it leads to or follows. Two psalms, 126
// and 23, each keep their own progress (question, found words, progress
// fill, finished) across switches by their buttons. A psalm is finished by
// the right answer to its last question: the bar fills, the praise ends in
// "congratulations", and then (or at the next press on the board) the lesson
// moves to the other psalm, or, when both are finished, leaves for the main
// menu's ending (scene 11) at once. A finished psalm opened again shows every
// word found and asks nothing.
//
// The words found last from one visit (and run) to the next, in the
// learner's record: an entry shows them found again, the question list of
// each psalm taking them as asked already. "Start again" (asking first)
// forgets them, and so does the lesson's end, so that the next visit reads
// both psalms afresh.
//
// Make one with StandaloneLesson::create<PsalmsLesson>(arguments...).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/LessonContent.h"
#include "content/PsalmTable.h"
#include "content/WordPictureList.h"
#include "lessons/StandaloneLesson.h"
#include "ui/ConfirmBox.h"
#include "ui/SoundEffects.h"
#include "ui/TextButton.h"

namespace lumeno {

class PsalmsLesson : public StandaloneLesson {
 public:
  enum class Psalm { P126, P23 };

  // The word blocks' base scales and mesh size, and where the grid lies:
  // rows 1 apart from y = 14 down, columns 1.5 apart from the first column's
  // x leftwards, at z = -20.
  static constexpr double BlockScaleX = 1, BlockScaleY = 0.5, BlockScaleZ = 0.7;
  static constexpr double BlockSize = 1;
  static constexpr double ColumnStep = 1.5;
  static constexpr double TopY = 15;
  static constexpr double BoardZ = -20;
  static constexpr double FirstColumnX126 = 5.1;
  static constexpr double FirstColumnX23 = 5.7;
  static constexpr double FullScreenForward = 4.2;
  static constexpr const char* Music = "sounds/s3.mp3";
  static constexpr const char* ClickSound = "sounds/clickerx.mp3";
  // Where the written request stands, at what scale at most, and where it
  // must end: right of the Psalm 23 button, under the start-again button and
  // the title badge, above the board; in the full-screen view, where the
  // board comes nearer and the buttons are hidden, above the board at the top.
  static constexpr Point TextAt{348, 100};
  static constexpr double TextScale = 0.88;
  static constexpr Point FullScreenTextAt{345, 60};
  static constexpr double FullScreenTextScale = 0.95;
  static constexpr double TextRightEdge = 705;
  // "Find "our captivity"" (the gloss as the learner reads it).
  std::string questionText(const std::string& gloss) const;

  // One psalm: its table and grid, fixed at construction, and its progress,
  // set again at each entry from the words the record keeps found.
  struct PsalmState {
    PsalmTable table;     // the word cells; columns is ColumnsNum
    double XPosition = 0;  // the first column's x
    // The gloss of every cell that shows a word, in cell order (shuffled at
    // entry); empty when the table cannot make a board.
    std::vector<std::string> QuestionsList;
    int QuestionCounter = 0;
    std::vector<int> finishedOnes;  // per cell: 1 once its word was found
    double ProgBar = 0;             // the progress fill kept while the other psalm is shown
    bool finished = false;          // its last question answered (or nothing to ask)
  };

  // `Words`: the shared word pictures (2m block letters, 2m + 1 script
  // letters of merged entry m), filled before the lesson can be opened.
  // `merged`: the merged word list ("gloss.word"). The psalm tables name
  // merged positions; a table without columns gives an empty board (logged).
  PsalmsLesson(Globals& globals, std::shared_ptr<const WordPictureList> Words, std::vector<std::string> merged,
               PsalmTable psalm126, PsalmTable psalm23);

  void CreateUI() override;

  // The psalm buttons: the board of that psalm with its progress; nothing
  // when it is shown already.
  void GoToPsalm126();
  void GoToPsalm23();
  // Speaks the asked word again (nothing when the psalm asks nothing).
  void repeatWord();
  // Both psalms back to their start (questions shuffled), Psalm 126 current.
  void onReviewLesson();
  // "Start again": the record forgets the words found, both psalms start
  // afresh and Psalm 126's board is built.
  void startAgain();
  // The start-again button and the question it asks first.
  static constexpr Point StartAgainAt{360, 60};
  static constexpr Point StartAgainSize{130, 34};
  std::shared_ptr<TextButton> startAgainButton;
  std::shared_ptr<ConfirmBox> confirm;
  // Builds the current psalm's board again (new camera) and asks its
  // question; the music starts again from its beginning while it is on.
  void start_Q();

  Psalm current() const { return current_; }
  const PsalmState& psalm(Psalm which) const { return which == Psalm::P126 ? psalm126_ : psalm23_; }
  // The gloss asked now; none when the current psalm is finished or empty.
  std::optional<std::string> currentQuestion() const;
  // The progress fill (progressFill's horizontal scale).
  double progress() const;

  // The word block of cell `slot` on the board; nullptr when the cell has none.
  std::shared_ptr<render::Object3D> blockAt(int slot) const;
  // The world position of cell `slot` of a psalm's grid.
  static glm::dvec3 cellPosition(int slot, int columns, double firstColumnX);

 protected:
  void onEntry() override;
  void Create_objects() override;
  bool pressable(const render::Object3D& block) const override { return !block.Locked; }
  void onBlockPressed(render::Object3D& block) override;
  // Space: the asked word again, as the repeat button says it.
  bool sayAgain() override;
  void onPressWhileWaiting() override;
  void onFrame() override;
  void onCleanUp() override;

 private:
  PsalmState& state(Psalm which) { return which == Psalm::P126 ? psalm126_ : psalm23_; }
  PsalmState& now() { return state(current_); }
  const PsalmState& now() const { return psalm(current_); }
  static Psalm other(Psalm which) { return which == Psalm::P126 ? Psalm::P23 : Psalm::P126; }

  void setUpPsalm(PsalmState& psalm, const char* name);
  void resetPsalm(PsalmState& psalm);
  // Shows the cells `slots` found, their questions as asked already.
  void markFound(PsalmState& psalm, const std::vector<int>& slots);
  // 126 or 23.
  static int number(Psalm which) { return which == Psalm::P126 ? 126 : 23; }
  void switchTo(Psalm which);
  void finishLesson();
  void setProgress(double share);
  void ask();
  // The move to the other psalm after a finished one, once its praise ends.
  void movePastFinishedPsalm();
  // The word of `gloss` in Hebrew, in the reading chosen at the moment.
  std::string word(const std::string& gloss) const;
  void showStyle(board::LetterStyle style);
  // The gloss of merged entry m ("" when there is none).
  std::string gloss(int m) const;
  // The texture of merged entry m's word picture in `style` (0 when the
  // picture is missing).
  platform::GpuHandle wordTexture(int m, board::LetterStyle style);

  std::shared_ptr<const WordPictureList> Words_;
  std::vector<std::string> merged_;
  PsalmState psalm126_, psalm23_;
  Psalm current_ = Psalm::P126;
  SoundEffects clicks_;
  // How each gloss is shown.
  LessonContent content_ = LessonContent::builtIn();
  // A psalm was finished and the other one waits for its praise to end.
  bool switchPending_ = false;
};

}  // namespace lumeno
