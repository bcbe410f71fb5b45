/*
 * Helpers for controls: one builds a positioned label, the other ties a hover flag and a repaint
 * to the pointer events.
 */
#include "display/controls/ControlStyle.h"

#include <utility>

namespace lumeno::controls {

std::shared_ptr<TextField> makeLabel(platform::TextRasterizer& text, std::string_view label, double x,
                                     double middleY) {
  auto field = std::make_shared<TextField>(text);
  field->setFormat(labelFormat());
  field->setAutoSize(AutoSize::Left);
  field->setSelectable(false);
  field->setText(label);
  // Comes after format and text because the self-sized height depends on them; a height of 16 with
  // middleY 8 gives y 0.
  field->setPosition(x, middleY - field->height() / 2);
  return field;
}

void followHover(DisplayObject& control, bool& hover, std::function<void()> redraw) {
  auto shared = std::make_shared<std::function<void()>>(std::move(redraw));
  // The flag is captured by reference, so it must live as long as the listeners.
  control.addListener(EventType::RollOver, [&hover, shared](Event&) {
    hover = true;
    (*shared)();
  });
  control.addListener(EventType::RollOut, [&hover, shared](Event&) {
    hover = false;
    (*shared)();
  });
}

}  // namespace lumeno::controls
