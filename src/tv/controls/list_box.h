#pragma once
// TListBox: a list viewer over a list of texts it holds. Its data is the
// 16-bit index of the focused item (the texts are given by newList).

#include <string>
#include <vector>

#include "tv/controls/list_viewer.h"

namespace tv {

class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int num_cols, TScrollBar* v_scroll_bar);

  std::string getText(int item, int max_len) const override;
  // Replaces the texts; the focus goes to the first.
  void newList(std::vector<std::string> items);
  const std::vector<std::string>& list() const { return items_; }

  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

 private:
  std::vector<std::string> items_;
};

}  // namespace tv
