/*
 * Typed and pasted text goes through insert(), as does the removal of a selection;
 * single-character deletions call replaceRange directly, and Change follows either way. handleKey
 * returns true when the key is used up and false when the caller may pass it on. Positions are
 * byte offsets into UTF-8 text, so edits must begin and end at character boundaries.
 */
#include "display/InputField.h"

#include "platform/Utf8.h"

namespace lumeno {

InputField::InputField(platform::TextRasterizer& text) : TextField(text) { setTabStop(true); }

void InputField::focusIn(platform::Window& window) {
  TextField::focusIn(window);
  window.startTextInput();
}

void InputField::focusOut(platform::Window& window) {
  TextField::focusOut(window);
  window.stopTextInput();
}

void InputField::insert(std::string_view utf8) {
  std::string clean = utf8::sanitize(utf8);
  std::string typed;
  typed.reserve(clean.size());
  for (std::size_t i = 0; i < clean.size(); ++i) {
    char c = clean[i];
    if (c == '\r') {
      // CR LF is one line break: without the skip it would become two.
      if (i + 1 < clean.size() && clean[i + 1] == '\n') ++i;
      c = '\n';
    }
    if (c == '\n' && !multiline()) c = ' ';
    if (c == '\t') c = ' ';
    if (c == '\0') continue;
    typed.push_back(c);
  }
  const std::size_t begin = selectionBegin(), end = selectionEnd();
  if (maxBytes_ > 0) {
    // Selected bytes are about to go, so they count as free: limit 10, text 9, selection 3 gives
    // room 10 - 6 = 4. The min stops the unsigned subtraction from wrapping when the text is
    // already over the limit.
    const std::size_t room = maxBytes_ - std::min(maxBytes_, text().size() - (end - begin));
    if (typed.size() > room) {
      // While the first dropped byte is a continuation byte the cut moves back, so no character is
      // split: three letters and a two-byte character with room 4 are cut at 3.
      std::size_t cut = room;
      while (cut > 0 && (static_cast<unsigned char>(typed[cut]) & 0xC0) == 0x80) --cut;
      typed.resize(cut);
    }
  }
  // Empty input goes on when there is a selection, which is how Backspace, Delete and Ctrl+X
  // remove it.
  if (typed.empty() && begin == end) return;
  replaceRange(begin, end, typed);
  dispatchHere(EventType::Change);
}

void InputField::handleTextInput(std::string_view utf8) { insert(utf8); }

bool InputField::handleKey(const platform::KeyEvent& key, platform::Window& window) {
  using platform::Key;
  if (!key.down) return false;
  const std::size_t begin = selectionBegin(), end = selectionEnd();
  switch (key.key) {
    case Key::Backspace:
      if (begin != end) {
        insert("");
      } else if (begin > 0) {
        replaceRange(utf8::previous(text(), begin), begin, "");
        dispatchHere(EventType::Change);
      }
      return true;
    case Key::Delete:
      if (begin != end) {
        insert("");
      } else if (end < text().size()) {
        replaceRange(begin, utf8::next(text(), begin), "");
        dispatchHere(EventType::Change);
      }
      return true;
    case Key::Enter:
      // A one-line field leaves Enter to its form (which sends it).
      if (!multiline()) return false;
      insert("\n");
      return true;
    case Key::Up:
    case Key::Down:
      // And the arrows up and down (a list that goes with it).
      if (!multiline()) return false;
      return TextField::handleKey(key, window);
    case Key::V:
      if (!key.ctrl) return false;
      insert(window.clipboardText());
      return true;
    case Key::X:
      if (!key.ctrl) return false;
      if (begin != end) {
        window.setClipboardText(selectedText());
        insert("");
      }
      return true;
    default:
      return TextField::handleKey(key, window);
  }
}

}  // namespace lumeno
