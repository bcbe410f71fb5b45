#pragma once
// A text field the learner types into. A press gives it the focus and places
// the caret; text input (any script) goes in at the caret, replacing the
// selection; Backspace, Delete, the arrows, Home and End edit and move; Ctrl+V
// pastes, Ctrl+X cuts, Ctrl+C copies and Ctrl+A selects all. A one-line field
// turns pasted line breaks into spaces and scrolls sideways to the caret, and
// leaves Enter, Up and Down to its form; a multiline one takes Enter and
// scrolls by lines. It is a tab stop.
//
// Every change the learner makes sends Change to the field; setText does not.

#include "display/TextField.h"

namespace lumeno {

class InputField : public TextField {
 public:
  explicit InputField(platform::TextRasterizer& text);

  bool acceptsFocus() const override { return true; }
  void focusIn(platform::Window& window) override;
  void focusOut(platform::Window& window) override;
  bool handleKey(const platform::KeyEvent& key, platform::Window& window) override;
  void handleTextInput(std::string_view utf8) override;

  // The learner's edits are limited to this many bytes (0: no limit).
  std::size_t maxBytes() const { return maxBytes_; }
  void setMaxBytes(std::size_t maxBytes) { maxBytes_ = maxBytes; }

 protected:
  bool showsCaret() const override { return true; }

 private:
  // Puts `utf8` in place of the selection and reports the change.
  void insert(std::string_view utf8);
  std::size_t maxBytes_ = 0;
};

}  // namespace lumeno
