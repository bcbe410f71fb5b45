/*
 * Answers for the group from the buttons' own chosen flags; it stores no selection itself, so
 * changes go through RadioButton::setChosen.
 */
#include "display/controls/RadioButtonGroup.h"

#include "display/controls/RadioButton.h"

namespace lumeno {

RadioButton* RadioButtonGroup::chosen() const {
  for (RadioButton* b : buttons_)
    if (b->chosen()) return b;
  return nullptr;
}

void RadioButtonGroup::choose(RadioButton& button) { button.setChosen(true); }

void RadioButtonGroup::unchooseAll() {
  for (RadioButton* b : buttons_) b->setChosen(false);
}

}  // namespace lumeno
