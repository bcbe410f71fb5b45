/*
 * Lays out, scrolls, selects in and draws a box of UTF-8 text. Changes to the text, format or box
 * only mark the layout stale; the next query or draw rebuilds it as lines of byte offsets into the
 * text. Drawing turns the lines that show into a plan of strings with positions, and keeps one
 * texture for each plan entry between frames. The plan depends on the scroll position as well as
 * the layout, so code that scrolls must mark it stale too. Keys and the pointer both move the
 * caret through moveCaret, which keeps or drops the selection and scrolls the caret into view.
 */
#include "display/TextField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/TextureCache.h"
#include "platform/Utf8.h"

namespace lumeno {

namespace {

// Lines wider than this (in the field's pixels) are rendered only where they
// show, so that a very long line never needs a texture past the GPU's limit.
constexpr double MaxWholeLineWidth = 2048;
// Lines with more places for the caret than this are searched for a press as
// left-to-right text (a press then costs a few measures, not one a place).
constexpr std::size_t MaxScannedBoundaries = 1024;
constexpr std::uint32_t SelectionColor = 0xB4D5FE;
constexpr int BlinkFrames = 30;

// Leaves '\n' as the sole line break, which is what ensureLayout splits on: "a\r\nb\rc" becomes
// "a\nb\nc". The result can be longer than the input, since a one-byte NUL turns into three bytes.
std::string normaliseBreaks(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\0') {
      out.append("\xEF\xBF\xBD");  // a NUL would end the text for the font engine
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

TextField::TextField(platform::TextRasterizer& text) : text_rasterizer_(text) { setFormat(TextFormat{}); }

TextField::~TextField() { releaseTextures(); }

// renderer_ is set in drawContent before a texture is made, so a field that was never drawn has
// nothing to give back. The renderer is still called here, from the destructor too, so it must
// outlive the field.
void TextField::releaseTextures() {
  if (renderer_)
    for (auto& t : textures_)
      if (t.texture) renderer_->releaseTexture(t.texture);
  textures_.clear();
}

// The caret goes to the end with nothing selected, because the old offsets mean nothing in the new
// text. Scrolling to the caret lays the text out at once; a field that shows no caret stays at the
// top left and waits for the next query.
void TextField::setText(std::string_view utf8) {
  text_ = normaliseBreaks(utf8::sanitize(utf8));
  caret_ = anchor_ = text_.size();
  scrollX_ = 0;
  scrollLine_ = 0;
  invalidate();
  if (showsCaret()) scrollToCaret();
}

void TextField::setFormat(const TextFormat& format) {
  format_ = format;
  style_.family = format.font;
  style_.size = format.size;
  style_.bold = format.bold;
  invalidate();
}

void TextField::setAutoSize(AutoSize autoSize) {
  autoSize_ = autoSize;
  invalidate();
}

void TextField::setMultiline(bool multiline) {
  multiline_ = multiline;
  invalidate();
}

void TextField::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  invalidate();
}

void TextField::setSelectable(bool selectable) { selectable_ = selectable; }

double TextField::width() const {
  ensureLayout();
  return boxWidth_ * std::abs(scaleX());
}

double TextField::height() const {
  ensureLayout();
  return boxHeight_ * std::abs(scaleY());
}

// The width is given as the parent sees it, the box is kept in the field's own units: 200 at a
// scale of 2 makes a box of 100. At scale 0 no box could give the width, so the call changes
// nothing. With AutoSize::Left and no word wrap, the next layout replaces the box width by that of
// the text.
void TextField::setWidth(double width) {
  if (scaleX() == 0) return;
  boxWidth_ = std::max(0.0, width / std::abs(scaleX()));
  invalidate();
}

void TextField::setHeight(double height) {
  if (scaleY() == 0) return;
  boxHeight_ = std::max(0.0, height / std::abs(scaleY()));
  invalidate();
}

Rect TextField::localBounds() const {
  ensureLayout();
  return Rect{0, 0, boxWidth_, boxHeight_};
}

double TextField::textWidth() const {
  ensureLayout();
  return textWidth_;
}

// Leading counts between lines and not after the last: three lines of 20 with a leading of 5 are
// 70 high.
double TextField::textHeight() const {
  ensureLayout();
  const double n = double(lines_.size());
  return n * lineHeight_ + (n - 1) * format_.leading;
}

int TextField::numLines() const {
  ensureLayout();
  return static_cast<int>(lines_.size());
}

std::string TextField::lineText(int index) const {
  ensureLayout();
  if (index < 0 || index >= numLines()) return {};
  const Line& l = lines_[static_cast<std::size_t>(index)];
  return text_.substr(l.start, l.end - l.start);
}

double TextField::lineStep() const {
  ensureLayout();
  return lineHeight_ + format_.leading;
}

void TextField::invalidate() {
  layoutValid_ = false;
  planValid_ = false;
}

double TextField::measure(std::size_t begin, std::size_t end) const {
  if (end <= begin) return 0;
  return text_rasterizer_.measureWidth(style_, std::string_view(text_).substr(begin, end - begin));
}

// Rebuilds the lines if they are stale. The lines are never empty afterwards: empty text gives one
// empty line and "a\n" gives two, so callers may index with lineOf() or clamp to numLines() - 1.
// With AutoSize::Left this also sets the box, which is why width(), height() and localBounds()
// come here first.
void TextField::ensureLayout() const {
  if (layoutValid_) return;
  layoutValid_ = true;
  planValid_ = false;
  lines_.clear();
  lineHeight_ = text_rasterizer_.lineHeight(style_);
  const double wrapWidth =
      wordWrap_ ? std::max(1.0, boxWidth_ - 2 * Gutter) : std::numeric_limits<double>::infinity();
  std::size_t p = 0;
  for (;;) {
    const std::size_t nl = text_.find('\n', p);
    const std::size_t end = nl == std::string::npos ? text_.size() : nl;
    layoutParagraph(p, end, wrapWidth);
    if (nl == std::string::npos) break;
    p = nl + 1;
  }
  textWidth_ = 0;
  for (const Line& l : lines_) textWidth_ = std::max(textWidth_, l.width);
  if (autoSize_ == AutoSize::Left) {
    if (!wordWrap_) boxWidth_ = textWidth_ + 2 * Gutter;
    const double n = double(lines_.size());
    boxHeight_ = n * lineHeight_ + (n - 1) * format_.leading + 2 * Gutter;
  }
}

// The line's range keeps its trailing spaces, so that the caret can stand among them, but its
// width leaves them out. Centred and right-aligned lines therefore line up by their visible text.
void TextField::emitLine(std::size_t begin, std::size_t end) const {
  std::size_t visibleEnd = end;
  while (visibleEnd > begin && text_[visibleEnd - 1] == ' ') --visibleEnd;
  lines_.push_back(Line{begin, end, measure(begin, visibleEnd)});
}

std::vector<std::size_t> TextField::boundaries(std::size_t begin, std::size_t end) const {
  std::vector<std::size_t> out;
  for (std::size_t i = begin; i < end; i = utf8::next(text_, i)) out.push_back(i);
  out.push_back(end);
  return out;
}

// With `begin` before `end`, the result lies past `begin` even when a single code point is wider
// than maxWidth; layoutParagraph relies on that to get ahead. Suppose 11 code points fit: the
// probe at 8 fits, the one at 24 does not, and halving between them tries 16, 12, 10 and 11 and
// ends at 11. The search takes it that a longer prefix is never narrower.
std::size_t TextField::fitPrefix(std::size_t begin, std::size_t end, double maxWidth) const {
  // The longest run of whole code points from `begin` that fits, at least
  // one. Doubling first keeps a long word from being measured whole often.
  std::vector<std::size_t> b;
  std::size_t pos = begin;
  b.push_back(pos);
  std::size_t good = 0;  // index into b of the longest fitting prefix known
  std::size_t step = 8;
  std::size_t bad = 0;   // index into b of a known non-fitting prefix (0: none)
  for (;;) {
    // `b` is filled just as far as the next probe, so a long word is not walked to its end for one
    // short line.
    while (b.size() <= good + step && pos < end) {
      pos = utf8::next(text_, pos);
      b.push_back(pos);
    }
    const std::size_t probe = std::min(good + step, b.size() - 1);
    if (probe == good) break;  // reached the end, all fits
    if (measure(begin, b[probe]) <= maxWidth) {
      good = probe;
      step *= 2;
    } else {
      bad = probe;
      break;
    }
  }
  if (bad) {
    std::size_t lo = good, hi = bad;  // lo fits, hi does not
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      if (measure(begin, b[mid]) <= maxWidth)
        lo = mid;
      else
        hi = mid;
    }
    good = lo;
  }
  if (good == 0) good = 1;
  return b[std::min(good, b.size() - 1)];
}

// Breaks a paragraph greedily at spaces. A word is measured together with all that stands before
// it on the line, but without the spaces after it, which may hang past the edge. With characters 1
// wide and a width of 5, "aa bb cc" gives the ranges 0-6 and 6-8: "aa bb" just fits, and the space
// after it stays on the first line.
void TextField::layoutParagraph(std::size_t begin, std::size_t end, double wrapWidth) const {
  if (!wordWrap_ || begin == end) {
    emitLine(begin, end);
    return;
  }
  const std::size_t before = lines_.size();
  std::size_t lineStart = begin;
  std::size_t pos = begin;
  while (pos < end) {
    std::size_t wordEnd = pos;
    while (wordEnd < end && text_[wordEnd] != ' ') ++wordEnd;
    std::size_t tokenEnd = wordEnd;
    while (tokenEnd < end && text_[tokenEnd] == ' ') ++tokenEnd;
    if (measure(lineStart, wordEnd) <= wrapWidth) {
      pos = tokenEnd;
      continue;
    }
    if (pos > lineStart) {
      // The word starts the next line.
      emitLine(lineStart, pos);
      lineStart = pos;
      continue;
    }
    // The word stands alone on the line and is still too wide, so it is cut inside. What is left
    // of it is tried again as the start of the next line.
    const std::size_t fit = fitPrefix(lineStart, wordEnd, wrapWidth);
    emitLine(lineStart, fit);
    lineStart = pos = fit;
  }
  if (lineStart < end || lines_.size() == before) emitLine(lineStart, end);
}

int TextField::lineOf(std::size_t index) const {
  ensureLayout();
  int found = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].start <= index)
      found = static_cast<int>(i);
    else
      break;
  }
  return found;
}

double TextField::innerWidth() const { return std::max(0.0, boxWidth_ - 2 * Gutter); }

// The room left of the line inside the gutter: for a line of 40 in 100, it is 30 when centred and
// 60 when right-aligned. A line wider than the room starts at 0, so that scrolling can reach its
// beginning.
double TextField::alignOffset(const Line& line) const {
  const double inner = wordWrap_ || autoSize_ == AutoSize::None ? innerWidth() : textWidth_;
  const double spare = inner - line.width;
  if (spare <= 0) return 0;
  switch (format_.align) {
    case TextAlign::Left: return 0;
    case TextAlign::Center: return spare / 2;
    case TextAlign::Right: return spare;
  }
  return 0;
}

// Counts whole lines. The leading is added once because the last line needs none below it: 70 of
// inner height, lines of 20 and a leading of 5 give (70 + 5) / 25 = 3. It is at least 1, so
// scrollToCaret always has a line to put the caret in. The layout must be up to date, as this does
// not check it.
int TextField::visibleLineCount() const {
  const double step = lineHeight_ + format_.leading;
  if (step <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((boxHeight_ - 2 * Gutter + format_.leading) / step)));
}

// `x` is measured from the left edge of the line itself, without gutter, alignment or scroll;
// callers take those off first.
std::size_t TextField::nearestInLine(const Line& line, double x) const {
  const std::vector<std::size_t> b = boundaries(line.start, line.end);
  if (b.size() <= MaxScannedBoundaries) {
    // Every place the caret can take, in either direction of the text.
    std::size_t best = b[0];
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const std::size_t i : b) {
      const double d = std::abs(caretX(line, i) - x);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  }
  // A very long line: searched as text that runs left to right.
  if (x <= 0) return line.start;
  // First boundary whose prefix reaches x, then the nearer of it and the one before.
  std::size_t lo = 0, hi = b.size() - 1;
  if (measure(line.start, b[hi]) < x) return b[hi];
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (measure(line.start, b[mid]) < x)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return b[0];
  const double after = measure(line.start, b[lo]);
  const double before = measure(line.start, b[lo - 1]);
  // With boundaries at 10 and 18, an x of 13 gives the first and 14, halfway, the second.
  return (x - before < after - x) ? b[lo - 1] : b[lo];
}

std::size_t TextField::drawnEnd(const Line& line) const {
  std::size_t end = line.end;
  while (end > line.start && text_[end - 1] == ' ') --end;
  return end;
}

// The caret's distance from the left edge of the line. Inside the drawn text the font engine is
// given the whole string that is rendered, so that the caret agrees with the picture. Trailing
// spaces are not in the picture and are added by width, away from the text: two spaces of 4 after
// text ending at 50 put the caret at 58, or at -8 when a right-to-left line ends at 0.
double TextField::caretX(const Line& line, std::size_t index) const {
  const std::size_t shownEnd = drawnEnd(line);
  const std::string_view drawn = std::string_view(text_).substr(line.start, shownEnd - line.start);
  if (index <= shownEnd) return text_rasterizer_.caretOffset(style_, drawn, index - line.start);
  const double end = text_rasterizer_.caretOffset(style_, drawn, drawn.size());
  const double spaces = measure(shownEnd, index);
  return drawnRightToLeft(line) ? end - spaces : end + spaces;
}

// Judged by where the carets of the two ends fall, so a line of mixed text takes the direction its
// ends show. A line that is empty or all spaces counts as left to right.
bool TextField::drawnRightToLeft(const Line& line) const {
  const std::size_t shownEnd = drawnEnd(line);
  if (shownEnd == line.start) return false;
  const std::string_view drawn = std::string_view(text_).substr(line.start, shownEnd - line.start);
  return text_rasterizer_.caretOffset(style_, drawn, drawn.size()) < text_rasterizer_.caretOffset(style_, drawn, 0);
}

std::size_t TextField::indexAtPoint(Point local) const {
  ensureLayout();
  const double step = lineStep();
  int row = step > 0 ? static_cast<int>(std::floor((local.y - Gutter) / step)) : 0;
  row = std::clamp(row + scrollLine_, 0, numLines() - 1);
  const Line& line = lines_[static_cast<std::size_t>(row)];
  return nearestInLine(line, local.x - Gutter - alignOffset(line) + scrollX_);
}

Point TextField::caretPosition() const {
  ensureLayout();
  const int li = lineOf(caret_);
  const Line& line = lines_[static_cast<std::size_t>(li)];
  return Point{Gutter + alignOffset(line) + caretX(line, caret_) - scrollX_,
               Gutter + (li - scrollLine_) * lineStep()};
}

// `begin` becomes the anchor and `end` the caret, and `begin` may be the larger. Offsets past the
// text are cut to its size, and one inside a code point moves back to its first byte: in a
// two-byte letter at 0, offset 1 becomes 0. The view does not scroll.
void TextField::setSelection(std::size_t begin, std::size_t end) {
  begin = std::min(begin, text_.size());
  end = std::min(end, text_.size());
  // Keep both ends on code point boundaries.
  while (begin > 0 && (static_cast<unsigned char>(text_[begin]) & 0xC0) == 0x80) --begin;
  while (end > 0 && end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  anchor_ = begin;
  caret_ = end;
  restartBlink();
  planValid_ = false;
}

std::string TextField::selectedText() const {
  return text_.substr(selectionBegin(), selectionEnd() - selectionBegin());
}

void TextField::focusIn(platform::Window&) {
  focused_ = true;
  restartBlink();
}

void TextField::focusOut(platform::Window&) {
  focused_ = false;
  anchor_ = caret_;
}

void TextField::pointerPressed(Point local, bool extend) { moveCaret(indexAtPoint(local), extend); }

void TextField::pointerDragged(Point local) { moveCaret(indexAtPoint(local), true); }

// With `extend` the anchor stays, so the selection grows or shrinks from where it began. The index
// is cut to the text's size but not moved to a code point boundary, so callers must pass one.
void TextField::moveCaret(std::size_t index, bool extend) {
  caret_ = std::min(index, text_.size());
  if (!extend) anchor_ = caret_;
  restartBlink();
  if (showsCaret()) scrollToCaret();
}

// `begin` must not lie past `end`, as the length is an unsigned difference. The new bytes go in as
// they are, without the cleaning setText does.
void TextField::replaceRange(std::size_t begin, std::size_t end, std::string_view utf8) {
  text_.replace(begin, end - begin, utf8);
  caret_ = anchor_ = begin + utf8.size();
  invalidate();
  restartBlink();
  scrollToCaret();
}

void TextField::scrollToCaret() {
  ensureLayout();
  planValid_ = false;
  const int li = lineOf(caret_);
  if (multiline_) {
    const int shown = visibleLineCount();
    scrollLine_ = std::clamp(scrollLine_, 0, std::max(0, numLines() - shown));
    if (li < scrollLine_) scrollLine_ = li;
    if (li >= scrollLine_ + shown) scrollLine_ = li - shown + 1;
  } else {
    scrollLine_ = 0;
  }
  if (wordWrap_) {
    scrollX_ = 0;
    return;
  }
  const Line& line = lines_[static_cast<std::size_t>(li)];
  const double inner = innerWidth();
  // One pixel stays free for the caret at the end of the text.
  scrollX_ = std::clamp(scrollX_, 0.0, std::max(0.0, textWidth_ + 1 - inner));
  const double x = alignOffset(line) + caretX(line, caret_);
  // With an inner width of 100 and the caret at 130, the scroll becomes 31, which draws the caret
  // at 99, inside the last pixel.
  if (x - scrollX_ > inner - 1) scrollX_ = x - inner + 1;
  if (x < scrollX_) scrollX_ = x;
  scrollX_ = std::max(0.0, scrollX_);
}

// Returns true when the field used the key, and the caller should then do nothing more with it.
// Only moving, selecting and copying are handled here. Ctrl+C counts as used even with nothing
// selected, which leaves the clipboard as it was.
bool TextField::handleKey(const platform::KeyEvent& key, platform::Window& window) {
  using platform::Key;
  if (!key.down) return false;
  ensureLayout();
  const bool hasSelection = anchor_ != caret_;
  switch (key.key) {
    case Key::Left:
    case Key::Right: {
      // The arrows move the way they point: in a line read right to left,
      // Left goes on to the next letter.
      const bool rightToLeft = drawnRightToLeft(lines_[static_cast<std::size_t>(lineOf(caret_))]);
      const bool forward = (key.key == Key::Right) != rightToLeft;
      // An arrow without Shift first drops the selection, going to the end it points at: with 2 to
      // 5 selected in left-to-right text, Right goes to 5 and Left to 2.
      if (hasSelection && !key.shift)
        moveCaret(forward ? selectionEnd() : selectionBegin(), false);
      else
        moveCaret(forward ? utf8::next(text_, caret_) : utf8::previous(text_, caret_), key.shift);
      return true;
    }
    case Key::Home: {
      const Line& line = lines_[static_cast<std::size_t>(lineOf(caret_))];
      moveCaret(key.ctrl ? 0 : line.start, key.shift);
      return true;
    }
    case Key::End: {
      const Line& line = lines_[static_cast<std::size_t>(lineOf(caret_))];
      moveCaret(key.ctrl ? text_.size() : line.end, key.shift);
      return true;
    }
    case Key::Up:
    case Key::Down: {
      const int li = lineOf(caret_);
      const int target = li + (key.key == Key::Up ? -1 : 1);
      if (target < 0) {
        moveCaret(0, key.shift);
      } else if (target >= numLines()) {
        moveCaret(text_.size(), key.shift);
      } else {
        const Line& from = lines_[static_cast<std::size_t>(li)];
        const Line& to = lines_[static_cast<std::size_t>(target)];
        // The caret keeps its place on screen, not its count of letters, so both lines' alignment
        // offsets come in. No column is remembered between presses: after a short line, the caret
        // goes on from where that line put it.
        const double x = alignOffset(from) + caretX(from, caret_);
        moveCaret(nearestInLine(to, x - alignOffset(to)), key.shift);
      }
      return true;
    }
    case Key::A:
      if (!key.ctrl) return false;
      setSelection(0, text_.size());
      return true;
    case Key::C:
      if (!key.ctrl) return false;
      if (hasSelection) window.setClipboardText(selectedText());
      return true;
    default:
      return false;
  }
}

// Lists the text to draw from the first scrolled line down to the box's lower edge, including a
// last line that shows only in part. Empty lines are left out, so an entry's index is not its line
// number.
void TextField::planLines() const {
  ensureLayout();
  planValid_ = true;
  plan_.clear();
  const double step = lineStep();
  for (int i = scrollLine_; i < numLines(); ++i) {
    const double y = Gutter + (i - scrollLine_) * step;
    if (y >= boxHeight_) break;
    const Line& line = lines_[static_cast<std::size_t>(i)];
    if (line.end == line.start) continue;
    const double x = Gutter + alignOffset(line) - scrollX_;
    if (line.width <= MaxWholeLineWidth) {
      plan_.push_back(PlannedLine{text_.substr(line.start, drawnEnd(line) - line.start), x, y});
      continue;
    }
    // Only the part of a very long line that lies in the box.
    const std::vector<std::size_t> b = boundaries(line.start, line.end);
    // `from` and `to` are the edges of the inner box measured from the start of the line. With
    // code points 10 wide, an inner width of 300 and a scroll of 5003, they are 5003 and 5303: the
    // text from code point 500 up to 531 is taken, and starts 3 left of the inner edge.
    const double from = -x + Gutter, to = from + innerWidth();
    std::size_t lo = 0, hi = b.size() - 1;
    while (lo < hi) {  // last boundary at or before `from`
      // Rounded up because `lo` is set to `mid`: with lo 4 and hi 5, rounding down would give 4
      // again and never end.
      const std::size_t mid = (lo + hi + 1) / 2;
      if (measure(line.start, b[mid]) <= from)
        lo = mid;
      else
        hi = mid - 1;
    }
    const std::size_t first = lo;
    hi = b.size() - 1;
    while (lo < hi) {  // first boundary at or past `to`
      const std::size_t mid = (lo + hi) / 2;
      if (measure(line.start, b[mid]) >= to)
        hi = mid;
      else
        lo = mid + 1;
    }
    const std::size_t last = lo;
    if (last <= first) continue;
    plan_.push_back(
        PlannedLine{text_.substr(b[first], b[last] - b[first]), x + measure(line.start, b[first]), y});
  }
}

// Paints from back to front: background, border, selection, text, caret. Text is drawn upright at
// whole pixels, using only the scale and position of the transform.
void TextField::drawContent(DrawContext& context, const Transform2D& transform, double alpha) {
  ensureLayout();
  if (!planValid_) planLines();
  // The textures belong to the renderer behind the stage's texture cache,
  // which outlives the stage; the frame is drawn through context.renderer.
  platform::Renderer2D& owner = context.textures.renderer();
  if (renderer_ && renderer_ != &owner) {
    // Drawn on another stage now: the old textures are not its renderer's.
    textures_.clear();
  }
  renderer_ = &owner;
  platform::Renderer2D& r = context.renderer;

  if (background_) r.fillRect(0, 0, boxWidth_, boxHeight_, *background_, alpha, transform);
  if (border_) {
    // One screen pixel in the field's units, 0.5 at a scale of 2, so the border stays equally thin
    // in a scaled layer. The side strips start below the top one and end above the bottom one;
    // otherwise the corners would be painted twice and look darker when alpha is below 1.
    const double px = transform.a != 0 ? 1 / std::abs(transform.a) : 1;
    const double py = transform.d != 0 ? 1 / std::abs(transform.d) : 1;
    r.fillRect(0, 0, boxWidth_, py, *border_, alpha, transform);
    r.fillRect(0, boxHeight_ - py, boxWidth_, py, *border_, alpha, transform);
    r.fillRect(0, py, px, boxHeight_ - 2 * py, *border_, alpha, transform);
    r.fillRect(boxWidth_ - px, py, px, boxHeight_ - 2 * py, *border_, alpha, transform);
  }

  const Rect box = mapRect(transform, Rect{0, 0, boxWidth_, boxHeight_});
  if (box.isEmpty()) return;
  // Clipping costs the renderer a break in its batch, so only text that does
  // not fit (or is scrolled) is clipped.
  const bool clip = scrollX_ > 0 || scrollLine_ > 0 || textWidth_ + 2 * Gutter > boxWidth_ + 0.5 ||
                    textHeight() + 2 * Gutter > boxHeight_ + 0.5 || (focused_ && showsCaret());
  if (clip) {
    // Rounded outwards to whole pixels, so that edge pixels covered in part are kept: from 10.4 to
    // 50.2 the clip starts at 10 and is 41 wide.
    const int clipX = static_cast<int>(std::floor(box.x)), clipY = static_cast<int>(std::floor(box.y));
    r.setClipRect(clipX, clipY, static_cast<int>(std::ceil(box.right())) - clipX,
                  static_cast<int>(std::ceil(box.bottom())) - clipY);
  }

  const double step = lineStep();
  if (focused_ && anchor_ != caret_) {
    const std::size_t s = selectionBegin(), e = selectionEnd();
    for (int i = scrollLine_; i < numLines(); ++i) {
      const double y = Gutter + (i - scrollLine_) * step;
      if (y >= boxHeight_) break;
      const Line& line = lines_[static_cast<std::size_t>(i)];
      const std::size_t a = std::max(s, line.start), b = std::min(e, line.end);
      // True when the selection goes on past this line's end. An empty line inside the selection
      // has no text to mark and shows only the strip added for the break.
      const bool throughBreak = e > line.end && s <= line.end && line.end < text_.size();
      if (a >= b && !throughBreak) continue;
      // The two ends' carets bound the selection, whichever way the line reads.
      const double left = Gutter + alignOffset(line) - scrollX_;
      const double ca = caretX(line, a), cb = caretX(line, std::max(a, b));
      double x0 = std::min(ca, cb), x1 = std::max(ca, cb);
      if (throughBreak) {
        // The line break itself, beyond the end of the line.
        const double lineBreak = format_.size / 3;
        if (drawnRightToLeft(line))
          x0 -= lineBreak;
        else
          x1 += lineBreak;
      }
      r.fillRect(left + x0, y, x1 - x0, lineHeight_, SelectionColor, alpha, transform);
    }
  }

  // Text is rendered at its size on screen and drawn one to one, so that it
  // stays sharp inside a stretched layer.
  const double screenScale = std::abs(transform.d);
  const int renderSize = static_cast<int>(std::lround(format_.size * screenScale));
  if (renderSize > 0) {
    platform::FontStyle style = style_;
    style.size = renderSize;
    // Size 12 at a scale of 2 is rendered at 24, so k is 0.5 and the drawing scale 2 * 0.5 = 1. A
    // size that rounds to 0 draws no text, which also keeps this division from dividing by zero.
    const double k = format_.size / renderSize;  // texture pixels to field pixels
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      const PlannedLine& line = plan_[i];
      if (textures_.size() <= i) textures_.resize(i + 1);
      // A texture belongs to a place in the plan, not to a line of text. After scrolling by one
      // line the strings move to other places and are rendered again into the textures already
      // there.
      LineTexture& t = textures_[i];
      if (!t.texture || t.text != line.text || t.renderSize != renderSize || t.color != format_.color ||
          t.bold != format_.bold) {
        const platform::Picture picture = text_rasterizer_.renderLine(style, line.text, format_.color);
        if (t.texture)
          owner.updateTexture(t.texture, picture);
        else
          t.texture = owner.createTexture(picture);
        t.text = line.text;
        t.renderSize = renderSize;
        t.color = format_.color;
        t.bold = format_.bold;
        t.width = picture.width();
        t.height = picture.height();
      }
      if (t.width <= 0 || t.height <= 0) continue;
      const Point at = mapPoint(transform, Point{line.x, line.y});
      const Transform2D place{transform.a * k, 0, 0, transform.d * k, std::round(at.x), std::round(at.y)};
      r.drawTexture(t.texture, t.width, t.height, place, true, alpha);
    }
    // Textures of lines that no longer show are given back.
    while (textures_.size() > plan_.size()) {
      if (textures_.back().texture) owner.releaseTexture(textures_.back().texture);
      textures_.pop_back();
    }
  }

  if (focused_ && showsCaret()) {
    // The frame number is known only while drawing, so moving the caret just asks for a restart
    // and the count begins here. The caret shows for frames 0 to 29 and is hidden for 30 to 59, so
    // after a restart it is visible at once.
    if (blinkRestart_) {
      blinkStart_ = context.frame;
      blinkRestart_ = false;
    }
    if (((context.frame - blinkStart_) / BlinkFrames) % 2 == 0) {
      const Point c = caretPosition();
      const double w = transform.a != 0 ? 1 / std::abs(transform.a) : 1;
      r.fillRect(c.x, c.y, w, lineHeight_, format_.color, alpha, transform);
    }
  }
  // Must match the setClipRect above, or what is drawn after this field would be clipped to its
  // box. The early return for an empty box comes before the clip is set.
  if (clip) r.clearClipRect();
}

}  // namespace lumeno
