#pragma once
// TCluster: a group of labelled items in one view (the base of radio
// buttons and check boxes). Items are laid out top to bottom in columns as
// high as the view, each column as wide as its widest text plus the mark.
// Keys: Up/Down to the previous/next item, Left/Right to the neighbouring
// column, Space presses the item under the cursor; an item's hot letter
// (Alt+letter; the plain letter too when the cluster has the focus or the
// focused control leaves the key unused) moves there and presses it; a click
// presses the item clicked. Its data is one 16-bit word (value).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tv/views/view.h"

namespace tv {

class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> items);

  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

  // Whether item shows its mark.
  virtual bool mark(int item) const = 0;
  // What pressing item does to value.
  virtual void press(int item) = 0;
  // Called when the cursor moves to item (radio buttons follow it).
  virtual void movedTo(int item);

  int count() const { return static_cast<int>(strings_.size()); }
  const std::string& item(int i) const { return strings_[static_cast<std::size_t>(i)]; }
  // The item at local point p, or -1.
  int findSel(TPoint p) const;

  std::uint16_t value = 0;
  int sel = 0;  // the item under the cursor

 protected:
  // Draws every item as icon (5 columns, the mark in its third) and its text.
  void drawBox(std::string_view icon, char32_t marker);

 private:
  int column(int item) const;  // the first column of item's column
  int row(int item) const { return item % std::max(size.y, 1); }
  void moveSel(int to);

  std::vector<std::string> strings_;
};

}  // namespace tv
