#pragma once
// A list of labelled items in a box of fixed size that shows whole rows of 20
// pixels and scrolls by rows, with a scroll bar (arrows, track, thumb) when
// the items do not fit. A click on an item selects it and sends Change to the
// list, while the click goes on up the tree afterwards (it is not consumed),
// so listeners above the list see the new selection.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/Shape.h"
#include "display/TextField.h"

namespace lumeno {

class ScrollList : public Container {
 public:
  static constexpr double RowHeight = 20;
  static constexpr double BarWidth = 14;

  ScrollList(platform::TextRasterizer& text, double width = 160, double height = 100);

  // The box's size at scale 1 (setWidth and setHeight scale, as for any container).
  double boxWidth() const { return width_; }
  double boxHeight() const { return height_; }
  void setSize(double width, double height);

  void addItem(std::string_view label);
  void setItems(const std::vector<std::string>& labels);
  void removeAll();
  int length() const { return static_cast<int>(items_.size()); }
  // The label of item `index`; empty when out of range.
  std::string itemLabel(int index) const;

  // The selected item's index, -1 when none is selected.
  int selectedIndex() const { return selected_; }
  // Selects through code (-1 or out of range: none); sends no Change.
  void setSelectedIndex(int index);
  void clearSelection() { setSelectedIndex(-1); }
  // The selected item's label, empty when none is selected.
  std::string selectedLabel() const { return itemLabel(selected_); }

  // Scrolls so that item `index` is the first row shown, or as near the top
  // as the end of the list allows; ignored when out of range.
  void scrollToIndex(int index);
  int firstVisibleIndex() const { return first_; }
  // How many rows the box shows at once.
  int rowCount() const { return static_cast<int>(rows_.size()); }
  bool hasScrollBar() const { return length() > rowCount(); }

  // The index of the item whose row holds `object` (the row or its label),
  // -1 when `object` is not inside a row or the row shows no item.
  int itemIndexOf(const DisplayObject* object) const;

 private:
  struct Row {
    std::shared_ptr<Shape> face;
    std::shared_ptr<TextField> label;
  };
  void build();
  void refresh();
  void scrollTo(int first);
  int maxFirst() const;
  Rect thumbRect() const;
  void dragThumb(double stageY);
  void endDrag();

  platform::TextRasterizer& text_;
  double width_, height_;
  std::vector<std::string> items_;
  int selected_ = -1;
  int first_ = 0;
  int hoverRow_ = -1;
  std::shared_ptr<Shape> frame_;
  std::shared_ptr<Container> rowLayer_;
  std::vector<Row> rows_;
  std::shared_ptr<Shape> bar_;
  std::shared_ptr<Shape> upArrow_, downArrow_, track_, thumb_;
  // Dragging the thumb: listeners on the stage, since the pointer is not captured.
  Stage* dragStage_ = nullptr;
  ListenerId dragMove_ = 0, dragRelease_ = 0;
  double dragOffset_ = 0;
};

}  // namespace lumeno
