#pragma once
// A box of text in one format. The text sits 2 pixels inside the box (the
// gutter); lines break at "\n" and, with word wrap, at spaces before the
// width is exceeded (a word longer than a line breaks between characters).
// A field that sizes itself (AutoSize::Left) keeps its left edge and takes
// the width of its longest line (unless it wraps) and the height of its lines.
// Text is clipped to the box. Each line is rendered to a texture once and
// again only when its text, the format or the on-screen scale changes.
//
// A selectable field takes the keyboard focus on a press; then the pointer
// and Shift with the arrows select, Ctrl+A selects all and Ctrl+C copies.
// InputField adds editing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/DisplayObject.h"
#include "display/TextFormat.h"
#include "platform/TextRasterizer.h"
#include "platform/Window.h"

namespace lumeno {

enum class AutoSize { None, Left };

class TextField : public DisplayObject {
 public:
  static constexpr double Gutter = 2;

  // `text` measures and renders; it must outlive the field.
  explicit TextField(platform::TextRasterizer& text);
  ~TextField() override;

  const std::string& text() const { return text_; }
  // Replaces the text; invalid UTF-8 shows as U+FFFD, "\r\n" and "\r" become
  // "\n". The caret goes to the end. Sends no Change event.
  virtual void setText(std::string_view utf8);
  void appendText(std::string_view utf8) { setText(text_ + std::string(utf8)); }

  const TextFormat& format() const { return format_; }
  void setFormat(const TextFormat& format);

  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize autoSize);
  // Several lines: lets Enter insert a line break in an input field and
  // scrolls by lines instead of sideways.
  bool multiline() const { return multiline_; }
  void setMultiline(bool multiline);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);

  // A background colour fills the box; none leaves it clear.
  const std::optional<std::uint32_t>& background() const { return background_; }
  void setBackground(std::optional<std::uint32_t> rgb) { background_ = rgb; }
  // A 1-pixel frame inside the box; none by default.
  const std::optional<std::uint32_t>& border() const { return border_; }
  void setBorder(std::optional<std::uint32_t> rgb) { border_ = rgb; }

  bool selectable() const { return selectable_; }
  void setSelectable(bool selectable);

  // The box, in the parent's coordinates (times the scale). Setting them
  // sizes the box (a self-sizing field then keeps only what it does not fit
  // itself: the width when it wraps).
  double width() const override;
  double height() const override;
  void setWidth(double width) override;
  void setHeight(double height) override;
  Rect localBounds() const override;
  // The textures of its rendered lines go; they are rendered again when drawn.
  void releaseDrawing() override { releaseTextures(); }

  // The laid-out text: the size of its lines (without gutters) and the lines.
  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  std::string lineText(int index) const;
  // Pixels from one line's top to the next.
  double lineStep() const;

  // Caret and selection, as byte offsets on code point boundaries. The
  // selection runs from min to max of anchor and caret.
  std::size_t caretIndex() const { return caret_; }
  std::size_t selectionBegin() const { return std::min(anchor_, caret_); }
  std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
  // Sets the selection (clamped; caret at `end`).
  void setSelection(std::size_t begin, std::size_t end);
  std::string selectedText() const;
  bool focused() const { return focused_; }

  // The byte offset nearest to a point in the field's coordinates.
  std::size_t indexAtPoint(Point local) const;
  // The caret's top-left in the field's coordinates, scrolling applied.
  Point caretPosition() const;

  // Called by the stage. A field takes focus on a press when it is selectable.
  virtual bool acceptsFocus() const { return selectable_; }
  virtual void focusIn(platform::Window& window);
  virtual void focusOut(platform::Window& window);
  void pointerPressed(Point local, bool extend);
  void pointerDragged(Point local);
  // A key for the focused field; returns true when the field used it.
  virtual bool handleKey(const platform::KeyEvent& key, platform::Window& window);
  virtual void handleTextInput(std::string_view) {}

 protected:
  void drawContent(DrawContext& context, const Transform2D& transform, double alpha) override;
  // Replaces bytes [begin, end) with `utf8` (already clean) and puts the caret after it.
  void replaceRange(std::size_t begin, std::size_t end, std::string_view utf8);
  void moveCaret(std::size_t index, bool extend);
  // Scrolls an input field so that the caret is in view.
  void scrollToCaret();
  virtual bool showsCaret() const { return false; }
  void restartBlink() { blinkRestart_ = true; }
  platform::TextRasterizer& rasterizer() { return text_rasterizer_; }

 private:
  struct Line {
    std::size_t start;  // bytes of text_
    std::size_t end;    // excludes the "\n" that ends a paragraph
    double width;       // without trailing spaces
  };
  struct LineTexture {
    std::string text;
    int renderSize = 0;
    std::uint32_t color = 0;
    bool bold = false;
    platform::Texture2D texture = 0;
    int width = 0, height = 0;
  };
  // One drawn line: which text goes where, in the field's coordinates.
  struct PlannedLine {
    std::string text;
    double x, y;
  };

  double measure(std::size_t begin, std::size_t end) const;
  void invalidate();
  void ensureLayout() const;
  void layoutParagraph(std::size_t begin, std::size_t end, double wrapWidth) const;
  void emitLine(std::size_t begin, std::size_t end) const;
  std::size_t fitPrefix(std::size_t begin, std::size_t end, double maxWidth) const;
  int lineOf(std::size_t index) const;
  double alignOffset(const Line& line) const;
  double innerWidth() const;
  int visibleLineCount() const;
  // The byte offset of `line` whose caret stands nearest to x (pixels from
  // the line's left edge as drawn).
  std::size_t nearestInLine(const Line& line, double x) const;
  // The end of a line's drawn text: its trailing spaces are not drawn (a line
  // read right to left would show them at its left, beyond its measured width).
  std::size_t drawnEnd(const Line& line) const;
  // Where the caret before byte `index` of `line` stands, in pixels from the
  // left edge of its drawn text; in the spaces after it, beyond the side
  // where the text ends (the left of a line read right to left).
  double caretX(const Line& line, std::size_t index) const;
  bool drawnRightToLeft(const Line& line) const;
  std::vector<std::size_t> boundaries(std::size_t begin, std::size_t end) const;
  void planLines() const;
  void releaseTextures();

  platform::TextRasterizer& text_rasterizer_;
  std::string text_;
  TextFormat format_;
  AutoSize autoSize_ = AutoSize::None;
  bool multiline_ = false;
  bool wordWrap_ = false;
  bool selectable_ = true;
  std::optional<std::uint32_t> background_;
  std::optional<std::uint32_t> border_;
  platform::FontStyle style_;
  mutable double boxWidth_ = 100;  // a self-sizing field sets them in layout
  mutable double boxHeight_ = 100;

  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  bool focused_ = false;
  double scrollX_ = 0;  // pixels, lines that do not wrap
  int scrollLine_ = 0;  // first line shown, multiline fields

  mutable bool layoutValid_ = false;
  mutable std::vector<Line> lines_;
  mutable double lineHeight_ = 0;
  mutable double textWidth_ = 0;
  mutable bool planValid_ = false;
  mutable std::vector<PlannedLine> plan_;

  std::vector<LineTexture> textures_;
  platform::Renderer2D* renderer_ = nullptr;  // the one the textures belong to
  bool blinkRestart_ = true;
  long blinkStart_ = 0;
};

}  // namespace lumeno
