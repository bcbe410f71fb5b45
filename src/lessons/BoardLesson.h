#pragma once
// BoardLesson: a board lesson (Scene3D) in the lesson frame. It owns the
// lesson's UI kit and its frame and calls the frame at the right moments:
// entry, after every build of the board, at every press the board sees
// (MouseDown closes the open panels), and at the clean-up. The alphabet table
// and the building lessons derive from it.

#include <string>
#include <vector>

#include "board/Scene3D.h"
#include "lessons/LessonFrame.h"
#include "ui/UserInterface.h"

namespace lumeno {

class BoardLesson : public Scene3D {
 public:
  BoardLesson(Globals& globals, LessonFrame::Options options);

  void MouseDown() override { frame.closePanels(); }

  UserInterface comp;
  LessonFrame frame;

  // The lesson's goal: off outside a quiz, the questions in asking order and
  // the index of the one asked now.
  bool Quiz_Mode = false;
  std::vector<std::string> QuestionsList;
  int QuestionCounter = 0;

 protected:
  // The lesson's own entry steps, after the frame's.
  virtual void onEntry() {}

  void onShown() override;
  void afterBoardBuilt() override { frame.afterBuild(); }
  void onCleanUp() override;
};

}  // namespace lumeno
