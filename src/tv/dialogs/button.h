#pragma once
// TButton: a labelled button with a shadow, issuing its command when
// pressed: by a click (released over it), by Space while focused, by Alt
// with its hot letter, by the plain hot letter when the focused control
// leaves the key (the owner's post-process phase), and through the cmDefault
// broadcast (Enter in a dialog) while it is the default button. The button
// marked bfDefault is the default one unless another button has the focus:
// a focused button takes the default role and gives it back when it loses
// the focus. A button whose command is disabled is dimmed and inert.

#include <cstdint>
#include <string>
#include <string_view>

#include "tv/views/view.h"

namespace tv {

inline constexpr std::uint16_t bfNormal = 0x00;
inline constexpr std::uint16_t bfDefault = 0x01;
inline constexpr std::uint16_t bfLeftJust = 0x02;
inline constexpr std::uint16_t bfBroadcast = 0x04;  // broadcasts the command to the owner instead

class TButton : public TView {
 public:
  // bounds: the face and, in its last row and column, the shadow.
  TButton(const TRect& bounds, std::string_view title, Command command, std::uint16_t flags);

  void draw() override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  // Issues the command (queued, infoPtr = this; or broadcast with bfBroadcast).
  virtual void press();
  // Takes (true) or gives back (false) the default role; no effect on the
  // bfDefault button itself.
  void makeDefault(bool enable);

  std::string title;
  Command command;
  std::uint16_t flags;
  bool amDefault;

 private:
  void drawState(bool down);
};

}  // namespace tv
