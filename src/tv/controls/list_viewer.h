#pragma once
// TListViewer: a list of range items shown in numCols columns, the items
// flowing top to bottom and then into the next column. One item has the
// focus (focused); derived classes say what each item reads (getText).
// Keys: Up/Down, Left/Right by a column, PgUp/PgDn by a page, Home/End to the
// page's first and last item, Ctrl+PgUp/Ctrl+PgDn to the ends, Space chooses
// the focused item. Mouse: a click focuses the item under it (dragging
// follows), a double click chooses it, the wheel moves the focus.
// Choosing an item (selectItem) broadcasts cmListItemSelected to the owner.
//
// The scroll bars are not owned: they are the owner's subviews like the list.
// The vertical bar (and a horizontal one of a list with several columns)
// follows the focused item; the horizontal bar of a one-column list shifts
// the texts sideways.

#include <string>

#include "tv/views/view.h"

namespace tv {

class TScrollBar;

class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, int num_cols, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar);

  void draw() override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  void changeBounds(const TRect& bounds) override;

  // The text of item, at most max_len characters of it.
  virtual std::string getText(int item, int max_len) const = 0;
  virtual bool isSelected(int item) const { return item == focused; }
  // Moves the focus to item and scrolls it into sight.
  virtual void focusItem(int item);
  // Chooses item (Space, double click).
  virtual void selectItem(int item);

  // Focuses item clamped to the list (nothing when the list is empty).
  void focusItemNum(int item);
  void setRange(int new_range);

  int range = 0;
  int focused = 0;
  int topItem = 0;
  int numCols;
  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;

 private:
  int itemsPerPage() const { return size.y * numCols; }
  int colWidth() const { return size.x / numCols + 1; }
  int itemAt(TPoint local) const;  // the item shown at a local point (may be >= range)
  void showScrollBars();
  void updateScrollBars();
};

}  // namespace tv
