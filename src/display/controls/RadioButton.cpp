/*
 * Lets a click choose one button of a shared group, where each button registers a raw pointer to
 * itself and choosing one clears the others.
 */
#include "display/controls/RadioButton.h"

#include <algorithm>
#include <utility>

#include "display/controls/ControlStyle.h"

namespace lumeno {

namespace {
constexpr double Radius = 6;
constexpr double CentreX = 6.5, CentreY = 8;
}  // namespace

// Without a group the button gets one of its own, so group_ is not null below.
RadioButton::RadioButton(platform::TextRasterizer& text, std::shared_ptr<RadioButtonGroup> group,
                         std::string_view label)
    : group_(group ? std::move(group) : std::make_shared<RadioButtonGroup>()),
      mark_(std::make_shared<Shape>()),
      label_(controls::makeLabel(text, label, 14, 8)) {
  group_->buttons_.push_back(this);
  setTabStop(true);
  addChild(mark_);
  addChild(label_);
  redraw();
  addListener(EventType::Click, [this](Event&) {
    if (chosen_) return;
    setChosen(true);
    dispatchHere(EventType::Change);
  });
  controls::followHover(*this, hover_, [this] { redraw(); });
}

// The group can outlive this button; a pointer left in it would dangle when another button is
// chosen.
RadioButton::~RadioButton() { std::erase(group_->buttons_, this); }

void RadioButton::setChosen(bool chosen) {
  // Passing false leaves the others alone, so a group may have none chosen.
  if (chosen)
    for (RadioButton* other : group_->buttons_)
      if (other != this && other->chosen_) {
        other->chosen_ = false;
        other->redraw();
      }
  chosen_ = chosen;
  redraw();
}

void RadioButton::redraw() {
  mark_->clear();
  mark_->fillDisc(CentreX, CentreY, Radius, hover_ ? controls::FrameHover : controls::Frame);
  // Radius 5 over radius 6 leaves a 1-pixel ring.
  mark_->fillDisc(CentreX, CentreY, Radius - 1, controls::Face);
  if (chosen_) mark_->fillDisc(CentreX, CentreY, Radius - 3, controls::Mark);
}

}  // namespace lumeno
