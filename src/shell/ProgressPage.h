#pragma once
// ProgressPage: the page a parent or teacher opens from the main menu. It
// shows what the learner learning now has done, lesson by lesson (done,
// begun or not yet; how often and when last; the lesson's own figure), and
// three plots of their times over their attempts, each against the published
// norm that fits it where one does (ReadingNorms), with plain words saying
// what the app measures and that a norm is a guide, not a test:
//   - finding letters and vowel marks (lessons 1 and 3): the typical time
//     from the end of each spoken question to the right click, per quiz,
//     against 1.6 s a letter;
//   - whole quizzes and tables (lessons 1 to 4), in minutes; no published
//     norm fits a whole quiz, whose time holds the app's own speaking;
//   - timed reading in the reading room, in words a minute, against 25, 45
//     and 60 (the end of pre-1A, grade 1 and grade 2).
// Its buttons: Add a learner (AddLearnerForm; the menu then asks who is
// learning), Reset (asks first, then forgets the learner's record), and
// Close, back to the menu. The title names the learner once they have a name.
//
// Layout, in the lessons' 800 by 480: the title band with the buttons at
// the top; the nine lessons in the left column; the plots in the right one;
// the norms' source along the bottom.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Globals.h"
#include "content/LessonContent.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "shell/AddLearnerForm.h"
#include "shell/MenuPanel.h"
#include "ui/ConfirmBox.h"
#include "ui/ProgressPlot.h"
#include "ui/TextButton.h"

namespace lumeno {

class ProgressPage : public MenuPanel {
 public:
  // The lessons' names as the menu's buttons give them.
  static const std::array<const char*, 9>& lessonNames();
  // "5 Jan 2027" for "2027-01-05T16:20"; the text itself for anything else.
  static std::string dayOf(const std::string& when);
  // "48 s", "1:35", "12:05" (minutes and seconds from a minute on).
  static std::string duration(double seconds);

  // `globals` outlives the page; its learners are read at each open().
  explicit ProgressPage(Globals& globals);

  // Builds the page from the record of the learner learning now and shows it.
  void open();
  // Hides it; then onClosed.
  void close();
  bool isOpen() const { return visible(); }
  std::function<void()> onClosed;
  // After a learner was added (the page has closed), with their id.
  std::function<void(int id)> onLearnerAdded;

  // ---- The parts (tests) ----
  const std::string& title() const { return title_->text(); }
  // Each lesson's two lines, "1  Letters: done" and what follows.
  std::vector<std::string> lessonLines() const;
  ProgressPlot& findingPlot() { return *finding_; }
  ProgressPlot& timesPlot() { return *times_; }
  ProgressPlot& readingPlot() { return *reading_; }
  TextButton& closeButton() { return *close_; }
  TextButton& resetButton() { return *reset_; }
  TextButton& addButton() { return *add_; }
  AddLearnerForm& addForm() { return *form_; }
  ConfirmBox& confirm() { return *confirm_; }

 private:
  void build();
  void buildLessons(const ProgressRecord& record);
  void buildPlots(const ProgressRecord& record);
  std::string figureOf(int lesson, const ProgressRecord& record) const;
  void askReset();

  Globals& globals_;
  int psalmWords126_ = 0, psalmWords23_ = 0;
  std::shared_ptr<Container> page_;  // all but the question, built anew
  std::shared_ptr<Shape> frame_;
  std::shared_ptr<TextField> title_;
  std::shared_ptr<Container> lessons_;
  std::shared_ptr<ProgressPlot> finding_, times_, reading_;
  std::shared_ptr<TextField> source_;
  std::shared_ptr<TextButton> close_, reset_, add_;
  std::shared_ptr<AddLearnerForm> form_;
  std::shared_ptr<ConfirmBox> confirm_;
};

}  // namespace lumeno
