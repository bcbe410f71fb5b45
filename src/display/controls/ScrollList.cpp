/*
 * Shows a window onto items_ through a fixed set of row objects that are refilled, not moved, as
 * the list scrolls. Row i shows item first_ + i. Clicks, arrows, track and thumb change selected_
 * or first_, and refresh then redraws the whole box from that state. The number of rows depends on
 * the height, so setSize has to run build again. A thumb drag lives in two stage listeners, which
 * endDrag takes off.
 */
#include "display/controls/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "display/Stage.h"
#include "display/controls/ControlStyle.h"

namespace lumeno {

namespace {
constexpr double MinThumb = 12;
}

ScrollList::ScrollList(platform::TextRasterizer& text, double width, double height)
    : text_(text), width_(width), height_(height) {
  frame_ = std::make_shared<Shape>();
  rowLayer_ = std::make_shared<Container>();
  bar_ = std::make_shared<Shape>();
  upArrow_ = std::make_shared<Shape>();
  downArrow_ = std::make_shared<Shape>();
  track_ = std::make_shared<Shape>();
  thumb_ = std::make_shared<Shape>();
  addChild(frame_);
  addChild(rowLayer_);
  addChild(bar_);
  // The track's rectangle covers the full height of the bar, arrow squares included, so it goes in
  // first and the arrows and the thumb after it.
  bar_->addChild(track_);
  bar_->addChild(upArrow_);
  bar_->addChild(downArrow_);
  bar_->addChild(thumb_);

  addListener(EventType::Click, [this](Event& event) {
    const int index = itemIndexOf(event.target);
    // A click on the scroll bar, the frame or a blank row gives -1 and leaves the selection as it
    // was.
    if (index < 0) return;
    setSelectedIndex(index);
    dispatchHere(EventType::Change);
  });
  upArrow_->addListener(EventType::Press, [this](Event&) { scrollTo(first_ - 1); });
  downArrow_->addListener(EventType::Press, [this](Event&) { scrollTo(first_ + 1); });
  track_->addListener(EventType::Press, [this](Event& event) {
    const Point p = bar_->globalToLocal(Point{event.stageX, event.stageY});
    const Rect thumb = thumbRect();
    // Above the thumb pages up by a full box and below it pages down; a press level with the thumb
    // but beside its drawn edge scrolls nothing.
    if (p.y < thumb.y)
      scrollTo(first_ - rowCount());
    else if (p.y >= thumb.bottom())
      scrollTo(first_ + rowCount());
  });
  thumb_->addListener(EventType::Press, [this](Event& event) {
    Stage* stage = this->stage();
    if (!stage) return;
    // Ends a drag whose release never came, before its listener ids are overwritten and could no
    // longer be removed.
    endDrag();
    dragStage_ = stage;
    // The distance from the thumb's top to the pointer; without it the thumb would jump to put its
    // top at the pointer on the first move.
    dragOffset_ = bar_->globalToLocal(Point{event.stageX, event.stageY}).y - thumbRect().y;
    dragMove_ = stage->addListener(EventType::Move, [this](Event& e) { dragThumb(e.stageY); });
    dragRelease_ = stage->addListener(EventType::Release, [this](Event&) { endDrag(); });
  });
  addListener(EventType::RemovedFromStage, [this](Event& event) {
    if (event.target == this) endDrag();
  });
  build();
}

void ScrollList::endDrag() {
  if (!dragStage_) return;
  dragStage_->removeListener(dragMove_);
  dragStage_->removeListener(dragRelease_);
  dragStage_ = nullptr;
}

void ScrollList::setSize(double width, double height) {
  width_ = width;
  height_ = height;
  build();
}

void ScrollList::build() {
  rowLayer_->removeChildren();
  rows_.clear();
  // The border takes one pixel at the top and one at the bottom. A height of 100 gives floor(98 /
  // 20) = 4 rows with 18 pixels left blank; a box too low for one row still gets one.
  const int count = std::max(1, static_cast<int>(std::floor((height_ - 2) / RowHeight)));
  for (int i = 0; i < count; ++i) {
    Row row{std::make_shared<Shape>(), std::make_shared<TextField>(text_)};
    row.face->setPosition(1, 1 + i * RowHeight);
    row.label->setFormat(controls::labelFormat());
    row.label->setSelectable(false);
    row.label->setHeight(RowHeight);
    row.label->setPosition(4, (RowHeight - text_.lineHeight(platform::FontStyle{"Arial", controls::labelFormat().size, false})) / 2 -
                                  TextField::Gutter);
    row.face->addChild(row.label);
    // The handlers capture the row's number and not an item's, so the hover colour stays with the
    // row under the pointer when the list scrolls.
    row.face->addListener(EventType::RollOver, [this, i](Event&) {
      hoverRow_ = i;
      refresh();
    });
    row.face->addListener(EventType::RollOut, [this, i](Event&) {
      // Clears the hover only if it is still this row's, so a roll-out that arrives after the next
      // row's roll-over does not wipe the new one.
      if (hoverRow_ == i) hoverRow_ = -1;
      refresh();
    });
    rowLayer_->addChild(row.face);
    rows_.push_back(std::move(row));
  }
  // A taller box has more rows and so a smaller maxFirst; the old position may now lie past it.
  first_ = std::clamp(first_, 0, maxFirst());
  refresh();
}

int ScrollList::maxFirst() const { return std::max(0, length() - rowCount()); }

void ScrollList::addItem(std::string_view label) {
  items_.emplace_back(label);
  refresh();
}

void ScrollList::setItems(const std::vector<std::string>& labels) {
  items_ = labels;
  selected_ = -1;
  first_ = 0;
  refresh();
}

void ScrollList::removeAll() { setItems({}); }

std::string ScrollList::itemLabel(int index) const {
  if (index < 0 || index >= length()) return {};
  return items_[static_cast<std::size_t>(index)];
}

// Stores -1 for an index out of range, so selected_ can be compared with row items without a
// further check.
void ScrollList::setSelectedIndex(int index) {
  selected_ = index >= 0 && index < length() ? index : -1;
  refresh();
}

void ScrollList::scrollToIndex(int index) {
  if (index < 0 || index >= length()) return;
  scrollTo(index);
}

void ScrollList::scrollTo(int first) {
  first_ = std::clamp(first, 0, maxFirst());
  refresh();
}

int ScrollList::itemIndexOf(const DisplayObject* object) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!object || !object->isInside(rows_[i].face.get())) continue;
    const int item = first_ + static_cast<int>(i);
    return item < length() ? item : -1;
  }
  return -1;
}

Rect ScrollList::thumbRect() const {
  const double trackTop = BarWidth, trackLength = std::max(0.0, height_ - 2 - 2 * BarWidth);
  const int count = std::max(1, length());
  // The thumb's share of the track equals the share of items shown, but not under MinThumb. At
  // height 100 the track is 98 - 28 = 70: with 4 rows and 10 items the thumb is 28 high, while 100
  // items would give 2.8 and get 12. A track shorter than MinThumb limits the thumb to its own
  // length.
  const double thumb = std::min(trackLength, std::max(MinThumb, trackLength * rowCount() / count));
  // Spreads the scroll positions over the space the thumb leaves free. In the 10-item case that is
  // 42 pixels for 6 steps, so first_ = 3 puts the top at 14 + 21 = 35. When all items fit,
  // maxFirst is 0 and the division is skipped.
  const double y = maxFirst() > 0 ? trackTop + (trackLength - thumb) * first_ / maxFirst() : trackTop;
  return Rect{0, y, BarWidth, thumb};
}

void ScrollList::dragThumb(double stageY) {
  const double y = bar_->globalToLocal(Point{0, stageY}).y - dragOffset_;
  const double trackLength = std::max(0.0, height_ - 2 - 2 * BarWidth);
  const double room = trackLength - thumbRect().height;
  // No room means the thumb fills the track, and the division below would be by zero.
  if (room <= 0) return;
  // The inverse of the formula in thumbRect, rounded to whole rows: a top at 35 gives (35 - 14) /
  // 42 * 6 = 3. A pointer beyond the track's ends gives a value out of range, which scrollTo
  // clamps.
  scrollTo(static_cast<int>(std::lround((y - BarWidth) / room * maxFirst())));
}

void ScrollList::refresh() {
  const bool bar = hasScrollBar();
  const double rowWidth = std::max(0.0, width_ - 2 - (bar ? BarWidth : 0));
  frame_->clear();
  frame_->fillRect(0, 0, width_, height_, controls::Face, 1, Border{1, controls::Frame});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int item = first_ + static_cast<int>(i);
    Row& row = rows_[i];
    // Rows past the last item stay in place and are drawn blank, without hover or selection
    // colour.
    const bool shown = item < length();
    const bool chosen = shown && item == selected_;
    std::uint32_t face = controls::Face;
    if (chosen)
      face = controls::Highlight;
    else if (shown && hoverRow_ == static_cast<int>(i))
      face = controls::HoverRow;
    row.face->clear();
    row.face->fillRect(0, 0, rowWidth, RowHeight, face);
    TextFormat f = controls::labelFormat();
    f.color = chosen ? 0xFFFFFF : 0x000000;
    // Format and text are set only when they differ, since refresh runs at every hover change and
    // scroll step and most rows are then unchanged.
    if (!(row.label->format() == f)) row.label->setFormat(f);
    row.label->setWidth(std::max(0.0, rowWidth - 6));
    const std::string label = shown ? items_[static_cast<std::size_t>(item)] : std::string();
    if (row.label->text() != label) row.label->setText(label);
  }

  bar_->setVisible(bar);
  bar_->setPosition(width_ - 1 - BarWidth, 1);
  const double barHeight = height_ - 2;
  track_->clear();
  track_->fillRect(0, 0, BarWidth, barHeight, controls::Track);
  const auto arrow = [&](Shape& s, double y, bool up) {
    s.clear();
    s.fillRect(0, y, BarWidth, BarWidth, controls::Button);
    // y grows downwards, so the negative d of the up arrow puts the tip 1.5 above the centre and
    // the two ends 1.5 below it.
    const double cx = BarWidth / 2, cy = y + BarWidth / 2, d = up ? -1.5 : 1.5;
    s.drawLine(cx - 3.5, cy - d, cx, cy + d, 1.5, controls::Arrow);
    s.drawLine(cx, cy + d, cx + 3.5, cy - d, 1.5, controls::Arrow);
  };
  arrow(*upArrow_, 0, true);
  arrow(*downArrow_, barHeight - BarWidth, false);
  thumb_->clear();
  const Rect t = thumbRect();
  // Drawn smaller than thumbRect, by 2 pixels at the sides and 1 at top and bottom; the drag and
  // track sums use the full rectangle.
  thumb_->fillRect(2, t.y + 1, BarWidth - 4, t.height - 2, controls::Thumb);
}

}  // namespace lumeno
