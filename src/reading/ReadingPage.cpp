/*
 * Turns a PageText into lines of word pictures and answers where its words and syllables lie. The
 * setters only store state or mark the layout stale; relayout() rebuilds it on the next question,
 * so geometry is read through layout(), lineHeight() or lineStep(). drawContent() makes the
 * textures it needs, keyed by word index, and renderer_ remembers which renderer they must be
 * given back to. Positions are worked out in the area's pixels with the scroll already taken off.
 */
#include "reading/ReadingPage.h"

#include <algorithm>
#include <cmath>

#include "display/DrawContext.h"
#include "display/TextureCache.h"

namespace lumeno {

namespace {

// Room around the text and below each line's letters (for the marks' small
// letters), in letter sizes.
constexpr double Margin = 0.5;
constexpr double TopRoom = 0.25;
constexpr double LabelRoom = 0.62;
constexpr double WordGap = 0.38;
constexpr double LabelSize = 0.42;

}  // namespace

ReadingPage::ReadingPage(platform::TextRasterizer& text) : rasterizer_(text) { setName("readingPage"); }

// renderer_ is a plain pointer, so once the page has been drawn, that renderer must still exist
// when the page is destroyed or gets another text.
ReadingPage::~ReadingPage() { releasePictures(); }

// Before the first draw renderer_ is null and no texture exists, so the records are just emptied.
// The labels fall back to size 0, which makes drawLabel() render them again.
void ReadingPage::releasePictures() {
  if (renderer_) {
    for (auto& [word, p] : pictures_)
      if (p.texture) renderer_->releaseTexture(p.texture);
    for (Picture& l : labels_)
      if (l.texture) renderer_->releaseTexture(l.texture);
  }
  pictures_.clear();
  for (Picture& l : labels_) l = Picture{};
}

// Measuring and drawing share this style; if they differed, the widths in the layout would not
// match the pictures.
platform::FontStyle ReadingPage::style() const {
  platform::FontStyle s;
  s.family = std::string(platform::PointedFamily);
  s.size = letterSize_;
  return s;
}

void ReadingPage::setText(std::shared_ptr<const PageText> text) {
  // Must come with the change of text: pictures are found by word index, and drawContent()
  // compares only size and marking, so word 3 of the new text would otherwise show the old word 3.
  releasePictures();
  text_ = std::move(text);
  lit_.reset();
  current_.reset();
  slow_.clear();
  scroll_ = 0;
  layoutValid_ = false;
}

void ReadingPage::setArea(const Rect& area) {
  if (area.x == area_.x && area.y == area_.y && area.width == area_.width && area.height == area_.height) return;
  // Line breaks depend on the width alone. A new height or position keeps the layout but can
  // change how far the text scrolls, hence the setScroll() below in either case.
  const bool reflow = area.width != area_.width;
  area_ = area;
  if (reflow) layoutValid_ = false;
  setScroll(scroll_);
}

void ReadingPage::setLetterSize(double size) {
  size = std::max(1.0, size);
  if (size == letterSize_) return;
  letterSize_ = size;
  // The word pictures are left in place here: each records the size it was made at, and
  // drawContent() replaces it when that differs.
  layoutValid_ = false;
  setScroll(scroll_);
}

void ReadingPage::setMarking(bool on) { marking_ = on; }
void ReadingPage::setLit(std::optional<ReadingSession::Lit> lit) { lit_ = lit; }
void ReadingPage::setCurrentWord(std::optional<std::size_t> word) { current_ = word; }
void ReadingPage::setSlowWords(std::vector<std::size_t> words) { slow_ = std::set<std::size_t>(words.begin(), words.end()); }

void ReadingPage::relayout() const {
  if (layoutValid_) return;
  layoutValid_ = true;
  lineHeight_ = rasterizer_.lineHeight(style());
  clusters_.clear();
  std::vector<PageLayout::Word> words;
  if (text_) {
    // One empty slot for each word, filled by clusters() when first asked. Old entries cannot
    // stay, since they were measured at the former letter size.
    clusters_.resize(text_->words().size());
    for (const PageText::Word& w : text_->words())
      words.push_back({rasterizer_.measureWidth(style(), w.text), w.direction, w.paragraphStart});
  }
  PageLayout::Options o;
  // The margin is taken from both sides: an area 800 wide with letters of 40 leaves 800 - 2 * 0.5
  // * 40 = 760. The floor of 1 keeps the width positive in a tiny window.
  o.width = std::max(1.0, area_.width - 2 * Margin * letterSize_);
  o.lineStep = lineHeight_ + LabelRoom * letterSize_;
  o.wordGap = WordGap * letterSize_;
  layout_ = PageLayout::layout(words, o);
}

const PageLayout::Result& ReadingPage::layout() const {
  relayout();
  return layout_;
}

double ReadingPage::lineHeight() const {
  relayout();
  return lineHeight_;
}

double ReadingPage::lineStep() const {
  relayout();
  // The same sum as the lineStep option in relayout(). The two must agree, because lineTop() and
  // wordAt() place lines by this one.
  return lineHeight_ + LabelRoom * letterSize_;
}

double ReadingPage::maxScroll() const {
  // The top room is counted above and below the lines, 20 pixels together at letter size 40. Text
  // shorter than the area gives 0, which also keeps the range valid for the clamp in setScroll().
  const double content = layout().height + 2 * TopRoom * letterSize_;
  return std::max(0.0, content - area_.height);
}

void ReadingPage::setScroll(double scroll) { scroll_ = std::clamp(scroll, 0.0, maxScroll()); }

double ReadingPage::lineTop(int line) const {
  return area_.y + TopRoom * letterSize_ + line * lineStep() - scroll_;
}

void ReadingPage::showWord(std::size_t word) {
  const PageLayout::Result& l = layout();
  if (word >= l.words.size()) return;
  const double top = lineTop(l.words[word].line);
  // A line above the area comes down with the top room over it; one below moves up just until its
  // bottom edge shows. A line wholly in view leaves the scroll alone.
  if (top < area_.y)
    setScroll(scroll_ - (area_.y - top) - TopRoom * letterSize_);
  else if (top + lineStep() > area_.bottom())
    setScroll(scroll_ + (top + lineStep() - area_.bottom()));
}

Rect ReadingPage::wordBox(std::size_t word) const {
  const PageLayout::Result& l = layout();
  if (word >= l.words.size()) return {};
  const PageLayout::Placed& p = l.words[word];
  return Rect{area_.x + Margin * letterSize_ + p.x, lineTop(p.line), p.width(), lineHeight_ * p.scale};
}

// Clusters are measured at the natural width, before the word's scale, so callers multiply by that
// scale. The word must exist, as it is not checked here. The result is kept until relayout() next
// runs.
const std::vector<WordShape::Cluster>& ReadingPage::clusters(std::size_t word) const {
  relayout();
  if (!clusters_[word]) {
    const PageText::Word& w = text_->words()[word];
    const platform::FontStyle s = style();
    clusters_[word] = WordShape::clusters(w.text, w.direction != PageText::Direction::LeftToRight,
                                          layout_.words[word].naturalWidth,
                                          [&](std::string_view piece) { return rasterizer_.measureWidth(s, piece); });
  }
  return *clusters_[word];
}

Rect ReadingPage::syllableBox(std::size_t word, std::size_t syllable) const {
  if (!text_ || word >= text_->words().size() || syllable >= text_->words()[word].syllables.size()) return {};
  const PageText::Syllable& s = text_->words()[word].syllables[syllable];
  const Rect box = wordBox(word);
  // layout_ can be read directly because wordBox() has just brought it up to date. With the box at
  // x 100, scale 0.5 and an extent of 10 to 30, the syllable starts at 105 and is 10 wide.
  const double scale = layout_.words[word].scale;
  const auto [left, right] = WordShape::extent(clusters(word), s.begin, s.end);
  return Rect{box.x + left * scale, box.y, (right - left) * scale, box.height};
}

// Unlike syllableBox(), this checks no index: word and syllable must exist. A mark of size 0 is
// treated as one byte long, so that there is still a stretch of text to look up.
Point ReadingPage::markLabelCentre(std::size_t word, std::size_t syllable) const {
  const PageText::Syllable& s = text_->words()[word].syllables[syllable];
  const Rect box = wordBox(word);
  const double scale = layout_.words[word].scale;
  // Under the letter that carries the mark.
  const auto [left, right] = WordShape::extent(clusters(word), s.markAt, s.markAt + std::max<std::size_t>(1, s.markSize));
  return Point{box.x + (left + right) / 2 * scale, box.bottom() + LabelRoom * letterSize_ * 0.45};
}

std::optional<std::size_t> ReadingPage::wordAt(Point point) const {
  const PageLayout::Result& l = layout();
  if (!area_.contains(point) || l.lines.empty()) return std::nullopt;
  const double y0 = lineTop(0);
  // Points in the room above the first line are refused before the division, which would give them
  // a negative line.
  if (point.y < y0) return std::nullopt;
  const int line = static_cast<int>(std::floor((point.y - y0) / lineStep()));
  if (line >= static_cast<int>(l.lines.size())) return std::nullopt;
  const PageLayout::Line& ln = l.lines[static_cast<std::size_t>(line)];
  for (std::size_t w = ln.first; w < ln.end; ++w) {
    const Rect box = wordBox(w);
    if (point.x >= box.x && point.x <= box.right()) return w;
  }
  return std::nullopt;
}

// The whole area answers, blank paper included, so a drag can begin between words.
DisplayObject* ReadingPage::hitTest(Point local) { return area_.contains(local) ? this : nullptr; }

// Draws through r, while owner makes and frees the texture. The two labels are kept and rendered
// again when the rounded size changes: letters of 40 give 16.8, so 17, and very small ones stop at
// 8.
void ReadingPage::drawLabel(platform::Renderer2D& r, platform::Renderer2D& owner, bool sheva, Point centre,
                            const Transform2D& transform, double alpha) {
  Picture& label = labels_[sheva ? 0 : 1];
  const double size = std::max(8.0, std::round(LabelSize * letterSize_));
  if (!label.texture || label.size != size) {
    platform::FontStyle s;
    s.size = size;
    s.bold = true;
    const platform::Picture picture = rasterizer_.renderLine(s, sheva ? "e" : "o", sheva ? ShevaMark : QamatsMark);
    if (label.texture) owner.releaseTexture(label.texture);
    label.texture = picture.empty() ? 0 : owner.createTexture(picture);
    label.width = picture.width();
    label.height = picture.height();
    label.size = size;
  }
  if (!label.texture) return;
  // The label is centred on the point, then its corner is rounded to whole pixels so the small
  // letter does not fall between two.
  const Point at = mapPoint(transform, Point{centre.x - label.width / 2.0, centre.y - label.height / 2.0});
  r.drawTexture(label.texture, label.width, label.height,
                Transform2D{transform.a, 0, 0, transform.d, std::round(at.x), std::round(at.y)}, true, alpha);
}

// Paints from back to front: paper, lit box, letters, then the frame, dashes and small letters.
// Pictures are made as their lines come into view and dropped once more than a screen away.
void ReadingPage::drawContent(DrawContext& context, const Transform2D& transform, double alpha) {
  platform::Renderer2D& owner = context.textures.renderer();
  if (renderer_ && renderer_ != &owner) {
    pictures_.clear();  // drawn on another stage now: the old textures are not its renderer's
    for (Picture& l : labels_) l = Picture{};
  }
  renderer_ = &owner;
  platform::Renderer2D& r = context.renderer;

  r.fillRect(area_.x, area_.y, area_.width, area_.height, Paper, alpha, transform);
  // Returns before the clip is set, so none is left behind.
  if (!text_ || text_->words().empty()) return;
  const PageLayout::Result& l = layout();
  const Rect clip = mapRect(transform, area_);
  // Rounded outwards, so no edge pixel is lost: 10.4 to 50.2 becomes a start of 10 and a width of
  // 51 - 10 = 41.
  const int cx = static_cast<int>(std::floor(clip.x)), cy = static_cast<int>(std::floor(clip.y));
  r.setClipRect(cx, cy, static_cast<int>(std::ceil(clip.right())) - cx, static_cast<int>(std::ceil(clip.bottom())) - cy);

  // The lines in view, and a screen above and below them whose pictures stay.
  const double step = lineStep();
  const int firstShown = std::max(0, static_cast<int>(std::floor((scroll_ - TopRoom * letterSize_) / step)));
  const int lastShown = std::min(static_cast<int>(l.lines.size()) - 1,
                                 static_cast<int>(std::ceil((scroll_ + area_.height) / step)));
  const int screen = static_cast<int>(std::ceil(area_.height / step));
  const int keepFirst = firstShown - screen, keepLast = lastShown + screen;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const int line = it->first < l.words.size() ? l.words[it->first].line : -1;
    if (line < keepFirst || line > keepLast) {
      if (it->second.texture) owner.releaseTexture(it->second.texture);
      // erase() hands back the next entry, which keeps the walk valid; advancing the erased
      // iterator would not.
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }

  const platform::FontStyle s = style();
  for (int line = firstShown; line <= lastShown; ++line) {
    const PageLayout::Line& ln = l.lines[static_cast<std::size_t>(line)];
    for (std::size_t w = ln.first; w < ln.end; ++w) {
      const PageText::Word& word = text_->words()[w];
      const Rect box = wordBox(w);
      if (lit_ && lit_->word == w) {
        const Rect lit = syllableBox(w, lit_->syllable);
        const double pad = 0.06 * letterSize_;
        r.fillRect(lit.x - pad, lit.y, lit.width + 2 * pad, lit.height, LitBox, alpha, transform);
      }
      bool marked = false;
      std::vector<platform::ColouredMarks> marks;
      if (marking_)
        for (const PageText::Syllable& syl : word.syllables)
          if (syl.mark != PageText::Mark::None && syl.markSize > 0)
            marks.push_back({syl.markAt, syl.markAt + syl.markSize,
                             syl.mark == PageText::Mark::SoundedSheva ? ShevaMark : QamatsMark});
      // Part of the picture's key: switching the marking remakes pictures of words that carry a
      // coloured mark and leaves the others as they are.
      marked = !marks.empty();
      // A word not seen before gets a blank entry here, whose texture of 0 sends it into the
      // rendering below.
      Picture& p = pictures_[w];
      if (!p.texture || p.marked != marked || p.size != letterSize_) {
        const std::uint32_t ink = word.unread == PageText::Unread::No ? Ink : Grey;
        const platform::Picture picture =
            marked ? rasterizer_.renderMarkedLine(s, word.text, ink, marks) : rasterizer_.renderLine(s, word.text, ink);
        if (p.texture) owner.releaseTexture(p.texture);
        p.texture = picture.empty() ? 0 : owner.createTexture(picture);
        p.width = picture.width();
        p.height = picture.height();
        p.marked = marked;
        p.size = letterSize_;
      }
      if (p.texture) {
        // The picture is rendered at full letter size and brought to the word's scale as it is
        // drawn.
        const double scale = l.words[w].scale;
        const Point at = mapPoint(transform, Point{box.x, box.y});
        r.drawTexture(p.texture, p.width, p.height,
                      Transform2D{transform.a * scale, 0, 0, transform.d * scale, std::round(at.x), std::round(at.y)},
                      true, alpha);
      }
      if (current_ && *current_ == w) {
        const double t = std::max(2.0, 0.06 * letterSize_);
        const double x0 = box.x - t * 2, y0 = box.y, x1 = box.right() + t * 2, y1 = box.bottom() + t;
        r.fillRect(x0, y0, x1 - x0, t, CurrentBox, alpha, transform);
        r.fillRect(x0, y1 - t, x1 - x0, t, CurrentBox, alpha, transform);
        r.fillRect(x0, y0, t, y1 - y0, CurrentBox, alpha, transform);
        r.fillRect(x1 - t, y0, t, y1 - y0, CurrentBox, alpha, transform);
      }
      if (slow_.count(w)) {
        // A dashed line under the word, not only its colour.
        const double t = std::max(2.0, 0.07 * letterSize_), dash = 0.3 * letterSize_;
        // With letters of 40 a dash is 12 and the step 24, so a word 30 wide gets one dash of 12
        // and a last one cut to 6.
        for (double x = box.x; x < box.right(); x += 2 * dash)
          r.fillRect(x, box.bottom() + 0.08 * letterSize_, std::min(dash, box.right() - x), t, SlowLine, alpha, transform);
      }
      if (marking_)
        for (std::size_t k = 0; k < word.syllables.size(); ++k)
          if (word.syllables[k].mark != PageText::Mark::None)
            drawLabel(r, owner, word.syllables[k].mark == PageText::Mark::SoundedSheva, markLabelCentre(w, k),
                      transform, alpha);
    }
  }
  // Without this, whatever is drawn after the page would be cut to its area.
  r.clearClipRect();
}

}  // namespace lumeno
