#pragma once
// TLabel: the text in front of a control. Its hot letter (Alt+letter, and
// the plain letter when the dialog's focused control leaves the key unused)
// and a click on it move the focus to the linked control; it is drawn
// highlighted while that control has the focus. It carries no data.
//
// The link is not owned: both live in the same dialog, which destroys them
// together.

#include <string>
#include <string_view>

#include "tv/views/view.h"

namespace tv {

class TLabel : public TView {
 public:
  TLabel(const TRect& bounds, std::string_view text, TView* link);

  void draw() override;
  void handleEvent(TEvent& event) override;

  const std::string& text() const { return text_; }
  TView* link() const { return link_; }
  bool light() const { return light_; }

 private:
  void focusLink(TEvent& event);

  std::string text_;
  TView* link_;
  bool light_ = false;
};

}  // namespace tv
