#pragma once
// TScrollBar: a value between minVal and maxVal shown as a thumb on a track
// with an arrow at each end; vertical when one column wide, else horizontal.
// Mouse: arrows step by arStep and the track pages by pgStep (repeating
// while the button is held), the thumb drags, the wheel steps by three
// arrow steps. Keys (only when it has ofPostProcess or the focus): vertical
// Up/Down, PgUp/PgDn, Ctrl+PgUp/Ctrl+PgDn to the ends; horizontal
// Left/Right, Ctrl+Left/Ctrl+Right by pages, Home/End to the ends.
// Every change of the value is broadcast to the owner (cmScrollBarChanged,
// infoPtr = the scroll bar); a press on it first broadcasts cmScrollBarClicked.

#include <cstdint>

#include "tv/views/view.h"

namespace tv {

// Options of TWindow::standardScrollBar.
inline constexpr std::uint16_t sbHorizontal = 0x0000;
inline constexpr std::uint16_t sbVertical = 0x0001;
inline constexpr std::uint16_t sbHandleKeyboard = 0x0002;

// Parts of a scroll bar (bit 0: towards the end, bit 1: a page).
inline constexpr int sbLeftArrow = 0;
inline constexpr int sbRightArrow = 1;
inline constexpr int sbPageLeft = 2;
inline constexpr int sbPageRight = 3;
inline constexpr int sbUpArrow = 4;
inline constexpr int sbDownArrow = 5;
inline constexpr int sbPageUp = 6;
inline constexpr int sbPageDown = 7;
inline constexpr int sbIndicator = 8;

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  void draw() override;
  void handleEvent(TEvent& event) override;
  // Tells the owner that the value changed.
  virtual void scrollDraw();
  // The change of value for a click on part.
  virtual int scrollStep(int part);

  // Values are clamped: max to at least min, value into [min, max].
  void setParams(int value, int min, int max, int pg_step, int ar_step);
  void setRange(int min, int max);
  void setStep(int pg_step, int ar_step);
  void setValue(int value);
  bool vertical() const { return size.x == 1; }
  // The part under a local point, or -1.
  int partAt(TPoint local) const;

  int value = 0;
  int minVal = 0;
  int maxVal = 0;
  int pgStep = 1;
  int arStep = 1;

 private:
  int length() const;    // cells along the bar
  int thumbPos() const;  // cell of the thumb, 1 .. length()-2
};

}  // namespace tv
