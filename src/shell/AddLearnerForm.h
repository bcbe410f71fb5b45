#pragma once
// AddLearnerForm: how a parent or teacher adds a learner from the progress
// page. Over a dimmed page, a panel asks the new learner's name (and, while
// the learner so far has none, theirs too, so that the menu can tell the two
// apart); Add keeps them (Learners::add), Cancel or a press beside the panel
// leaves everything as it was. A name that cannot be taken is said in plain
// words under the fields, and nothing is kept.
//
// Drawn in the lessons' 800 by 480 layout of the page; hidden until opened.

#include <functional>
#include <memory>
#include <string>

#include "content/Globals.h"
#include "display/Container.h"
#include "display/InputField.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "ui/TextButton.h"

namespace lumeno {

class AddLearnerForm : public Container {
 public:
  // `globals` outlives the form; its learners are read at each open().
  explicit AddLearnerForm(Globals& globals);

  // Shows the form with empty fields, the keyboard in the new name's.
  void open();
  void close();
  bool isOpen() const { return visible(); }
  // After a learner was added, with their id.
  std::function<void(int id)> onAdded;

  // ---- The parts (tests) ----
  InputField& firstName() { return *firstName_; }
  InputField& newName() { return *newName_; }
  bool asksFirstName() const { return firstName_->visible(); }
  TextButton& addButton() { return *add_; }
  TextButton& cancelButton() { return *cancel_; }
  const std::string& problem() const { return problem_->text(); }

  // Takes the names as they are typed: the same as a click on Add.
  void submit();

 private:
  Globals& globals_;
  std::shared_ptr<Shape> dim_, panel_;
  std::shared_ptr<TextField> firstLabel_, newLabel_, problem_;
  std::shared_ptr<InputField> firstName_, newName_;
  std::shared_ptr<TextButton> add_, cancel_;
};

}  // namespace lumeno
