#pragma once
// A round button with a label, one of a group. A click on it (dot or label)
// chooses it, un-chooses the group's others and sends Change when that changed
// something. The click goes on up the tree (it is not consumed).
// Natural size: 16 pixels high; the label's text starts 16 pixels from the
// left edge, so that "Male" at scale 2 fits in the 80 pixels before the next
// button of the sign-up form.

#include <memory>
#include <string>
#include <string_view>

#include "display/Shape.h"
#include "display/TextField.h"
#include "display/controls/RadioButtonGroup.h"

namespace lumeno {

class RadioButton : public Container {
 public:
  RadioButton(platform::TextRasterizer& text, std::shared_ptr<RadioButtonGroup> group, std::string_view label);
  ~RadioButton() override;

  std::string label() const { return label_->text(); }
  void setLabel(std::string_view label) { label_->setText(label); }
  bool chosen() const { return chosen_; }
  // Choosing through code sends no Change; un-choosing leaves the group with none.
  void setChosen(bool chosen);
  const std::shared_ptr<RadioButtonGroup>& group() const { return group_; }

 private:
  friend class RadioButtonGroup;
  void redraw();
  std::shared_ptr<RadioButtonGroup> group_;
  std::shared_ptr<Shape> mark_;
  std::shared_ptr<TextField> label_;
  bool chosen_ = false;
  bool hover_ = false;
};

}  // namespace lumeno
