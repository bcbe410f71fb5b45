#pragma once
// A square box with a label that a click ticks or clears; each click sends
// Change and goes on up the tree (it is not consumed). Natural size: 16 pixels
// high; the label's text starts 17 pixels from the left edge.

#include <memory>
#include <string>
#include <string_view>

#include "display/Shape.h"
#include "display/TextField.h"

namespace lumeno {

class CheckBox : public Container {
 public:
  CheckBox(platform::TextRasterizer& text, std::string_view label, bool ticked = false);

  std::string label() const { return label_->text(); }
  void setLabel(std::string_view label) { label_->setText(label); }
  bool ticked() const { return ticked_; }
  // Through code: sends no Change.
  void setTicked(bool ticked);

 private:
  void redraw();
  std::shared_ptr<Shape> box_;
  std::shared_ptr<TextField> label_;
  bool ticked_ = false;
  bool hover_ = false;
};

}  // namespace lumeno
