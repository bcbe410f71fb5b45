#pragma once
// The radio buttons of which at most one is chosen. Buttons join a group when
// they are made with it and leave it when they are destroyed.

#include <vector>

namespace lumeno {

class RadioButton;

class RadioButtonGroup {
 public:
  // The chosen button, or nullptr when none is.
  RadioButton* chosen() const;
  // Chooses `button` (which must be in the group) and un-chooses the others.
  void choose(RadioButton& button);
  void unchooseAll();
  const std::vector<RadioButton*>& buttons() const { return buttons_; }

 private:
  friend class RadioButton;
  std::vector<RadioButton*> buttons_;
};

}  // namespace lumeno
