#pragma once
// StandaloneLesson: a lesson whose blocks never move (the letters, the vowel
// marks, the marks inside words, the psalms). It runs the scene renderer and
// the lesson frame itself and handles the pointer in a reduced form of the
// board's: a press closes the open panels, then picks the block under the
// pointer (never the backdrop), selects it and shows it pressed; a release
// gives the block pressed last its full size again. There is no dragging,
// snapping, copying or reading of the board.
//
// A press on a 2D control, or one that hits no block, only takes the
// selection off the block pressed before (unless that is the block under the
// pointer) and tells the lesson (onNothingPressed). A press on a block the
// lesson accepts (pressable) goes on to onBlockPressed; one on a block it does
// not accept changes nothing. Between a verdict and the next prompt
// (promptWait) a press on the board, block or not, answers nothing: it goes
// to onPressWhileWaiting instead.
//
// The verdict's look (answers) moves on with every frame of the tick.
//
// Keys: the arrows go over the blocks the lesson accepts (pressable), in the
// board's reading order; Enter presses the block they reached as the pointer
// would (pressBlock); Space asks the lesson to say its question again
// (sayAgain). The lesson frame rings the block.
//
// Construction is two-phase, so that the lesson's own CreateUI runs:
// make a lesson with StandaloneLesson::create<Lesson>(arguments...).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BlockFactory.h"
#include "board/BlockPicker.h"
#include "content/Globals.h"
#include "lessons/AnswerFeedback.h"
#include "lessons/LessonFrame.h"
#include "lessons/PromptWait.h"
#include "render/RenderedScene.h"
#include "speech/SoundsManager.h"
#include "ui/UserInterface.h"

namespace lumeno {

class StandaloneLesson : public render::RenderedScene {
 public:
  template <class Lesson, class... Args>
  static std::shared_ptr<Lesson> create(Args&&... args) {
    auto lesson = std::make_shared<Lesson>(std::forward<Args>(args)...);
    lesson->CreateUI();
    return lesson;
  }

  // `globals` outlives the scene.
  StandaloneLesson(Globals& globals, LessonFrame::Options options);
  ~StandaloneLesson() override;

  // Builds the lesson's controls (once, right after construction).
  virtual void CreateUI() {}

  // The block drawn under the pointer (window pixels), never the backdrop:
  // the board's picking (board::pickAt) from object 1 on.
  std::optional<board::PickHit> pickAt(Point pointer) const;

  // The press and release handlers on the window (registered when the
  // context is ready).
  void onPress(Event& event);
  void onRelease();
  // A press on `block` (nullptr: on no block), on a control or not: the
  // panels close, then what a press of the pointer there does. Enter on the
  // block the arrows reached comes here too.
  void pressBlock(const std::shared_ptr<render::Object3D>& block, bool onControl);

  Globals& globals;
  UserInterface comp;
  board::BlockFactory blocks;
  LessonFrame frame;
  // The lesson's speech: prompts, answers, the items' own recordings.
  SoundsManager TextReader;
  // How a block shows a right or a wrong answer.
  AnswerFeedback answers;
  // Set after a verdict whose list goes on into the next prompt.
  PromptWait promptWait{TextReader};

  // The goal: set during a find quiz; the questions in asking order and the
  // index of the one asked now.
  bool Quiz_Mode = false;
  std::vector<std::string> QuestionsList;
  int QuestionCounter = 0;
  // The distinct items clicked in explore mode during the whole run.
  std::vector<std::string> SelectedLetters;
  // The block pressed last (its selection stays until another press).
  std::shared_ptr<render::Object3D> lastClicked;

  std::vector<std::shared_ptr<render::Object3D>>& objects() { return renderer.objects; }

 protected:
  // The lesson's own entry steps, after the frame's.
  virtual void onEntry() {}
  // Whether a press on this block counts (a found word does not); one that
  // does not count is ignored, selection included.
  virtual bool pressable(const render::Object3D&) const { return true; }
  // A press on a block: it is selected and pressed already.
  virtual void onBlockPressed(render::Object3D&) {}
  // A press that picked nothing for the lesson: on a control (onControl) or
  // on no block.
  virtual void onNothingPressed(bool /*onControl*/) {}
  // A press on the board while the reader has not yet reached the prompt
  // after a verdict: nothing is picked or answered.
  virtual void onPressWhileWaiting() {}
  // Space: the lesson's question again; false when it has none to say.
  virtual bool sayAgain() { return false; }

  void onShown() override;
  void buildScene() override;
  void onCleanUp() override;
  void onFrame() override;

 private:
  bool pointerHandlers_ = false;
  std::shared_ptr<render::Object3D> pressed_;  // shown pressed until the release
};

}  // namespace lumeno
