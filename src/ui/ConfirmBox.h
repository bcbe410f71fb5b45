#pragma once
// ConfirmBox: asks before something that cannot be undone (forgetting a
// learner's record, starting the psalms again). Over a dimmed layer it shows
// a cream panel with the question and two buttons: the one that does it
// (coral) and the one that keeps everything (teal). A press anywhere on the
// dimmed layer is the box's own: nothing below it sees the press; a click
// outside the panel is "keep". It is modal: while it shows, the keyboard
// stays with its buttons (Tab, Enter, Space) and Escape is "keep".
//
// It is drawn in the 800 by 480 layout of the layer it is added to (a
// lesson's layer, a page) and is hidden until asked.

#include <functional>
#include <memory>
#include <string>

#include "display/Container.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "platform/Services.h"
#include "ui/TextButton.h"

namespace lumeno {

class ConfirmBox : public Container {
 public:
  static constexpr double PanelWidth = 440, PanelHeight = 190;

  // `platform` outlives the box.
  explicit ConfirmBox(platform::Services& platform, double layoutWidth = 800, double layoutHeight = 480);

  // Shows `question` with the buttons `yes` and `no`; a click on yes closes
  // the box and then runs `onYes`, a click on no (or beside the panel) only
  // closes it. Asking again while open replaces the question.
  void ask(const std::string& question, const std::string& yes, const std::string& no, std::function<void()> onYes);
  void close();
  bool isOpen() const { return visible(); }

  TextButton& yesButton() { return *yes_; }
  TextButton& noButton() { return *no_; }
  const std::string& question() const { return question_->text(); }

 private:
  std::shared_ptr<Shape> dim_;
  std::shared_ptr<Shape> panel_;
  std::shared_ptr<TextField> question_;
  std::shared_ptr<TextButton> yes_, no_;
  std::function<void()> onYes_;
};

}  // namespace lumeno
