/*
 * Draws a tick box from its stored state: clicks, setTicked and hover changes each clear the shape
 * and paint it anew.
 */
#include "display/controls/CheckBox.h"

#include "display/controls/ControlStyle.h"

namespace lumeno {

CheckBox::CheckBox(platform::TextRasterizer& text, std::string_view label, bool ticked)
    : box_(std::make_shared<Shape>()), label_(controls::makeLabel(text, label, 15, 8)), ticked_(ticked) {
  setTabStop(true);
  addChild(box_);
  addChild(label_);
  redraw();
  addListener(EventType::Click, [this](Event&) {
    // The state flips before Change goes out, so listeners read the new ticked().
    setTicked(!ticked_);
    dispatchHere(EventType::Change);
  });
  controls::followHover(*this, hover_, [this] { redraw(); });
}

void CheckBox::setTicked(bool ticked) {
  ticked_ = ticked;
  redraw();
}

void CheckBox::redraw() {
  box_->clear();
  box_->fillRect(0.5, 2, 12, 12, controls::Face, 1, Border{1, hover_ ? controls::FrameHover : controls::Frame});
  if (ticked_) {
    // The two strokes meet at (5.6, 10.8) to form the tick.
    box_->drawLine(3.2, 8.2, 5.6, 10.8, 1.8, controls::Mark);
    box_->drawLine(5.6, 10.8, 10.2, 4.8, 1.8, controls::Mark);
  }
}

}  // namespace lumeno
