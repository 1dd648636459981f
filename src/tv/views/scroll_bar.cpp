/*
 * Keeps a value within a range, shows it as a thumb between two arrows, and changes it by mouse,
 * wheel or keys. Input ends in setValue and so in setParams, the one place that clamps the value
 * and announces a change to the owner by broadcast. thumbPos turns the value into a cell for both
 * drawing and hit testing, and dragging uses the reverse calculation. Part codes carry direction
 * and step size in their two low bits, which scrollStep decodes.
 */
#include "tv/views/scroll_bar.h"

#include <algorithm>
#include <array>

#include "tv/views/group.h"

namespace tv {
namespace {

constexpr char32_t kUpArrow = U'▲', kDownArrow = U'▼', kLeftArrow = U'◄', kRightArrow = U'►';
constexpr char32_t kTrack = U'▒', kThumb = U'■';
constexpr int kWheelSteps = 3;

// What a key does: a part's step (the part codes' bits: 1 forwards, 2 a
// page), or a jump to an end.
enum class Move {
  back = sbLeftArrow,
  forth = sbRightArrow,
  pageBack = sbPageLeft,
  pageForth = sbPageRight,
  // The jumps to an end are handled before scrollStep, which could not express them.
  start = 100,
  end = 101
};
struct KeyMove {
  KeyCode key;
  Move move;
};
// The vertical keys use the left and right part codes as well, since scrollStep looks at nothing
// but the two low bits.
constexpr std::array<KeyMove, 6> kVerticalKeys = {{{kbUp, Move::back},
                                                   {kbDown, Move::forth},
                                                   {kbPgUp, Move::pageBack},
                                                   {kbPgDn, Move::pageForth},
                                                   {kbCtrlPgUp, Move::start},
                                                   {kbCtrlPgDn, Move::end}}};
constexpr std::array<KeyMove, 6> kHorizontalKeys = {{{kbLeft, Move::back},
                                                     {kbRight, Move::forth},
                                                     {kbCtrlLeft, Move::pageBack},
                                                     {kbCtrlRight, Move::pageForth},
                                                     {kbHome, Move::start},
                                                     {kbEnd, Move::end}}};

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  // A vertical bar keeps to the right edge of its owner and stretches downwards; a horizontal one
  // keeps to the bottom edge and stretches sideways.
  growMode = vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                        : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
  eventMask |= evMouseWheel;
}

// At least two arrows and one track cell, so that length() - 3 is never negative.
int TScrollBar::length() const { return std::max(3, vertical() ? size.y : size.x); }

int TScrollBar::thumbPos() const {
  const int range = maxVal - minVal;
  if (range <= 0) return 1;
  // Rounds to the nearest of the cells 1 to length() - 2. With length 13 and range 0 to 100, value
  // 50 gives (50 * 10 + 50) / 100 + 1 = 6, and value 100 gives 11, the cell before the arrow. The
  // product is widened because it can exceed an int.
  return static_cast<int>((static_cast<long long>(value - minVal) * (length() - 3) + range / 2) / range) + 1;
}

void TScrollBar::draw() {
  const TAttr page = getColor(ColorRole::scrollBarPage);
  const TAttr controls = getColor(ColorRole::scrollBarControls);
  const int n = length();
  // With nothing to scroll no cell matches -1, so the track is drawn without a thumb.
  const int thumb = maxVal > minVal ? thumbPos() : -1;
  const auto cellAt = [&](int i) -> TCell {
    if (i == 0) return {vertical() ? kUpArrow : kLeftArrow, controls};
    if (i == n - 1) return {vertical() ? kDownArrow : kRightArrow, controls};
    if (i == thumb) return {kThumb, controls};
    return {kTrack, page};
  };
  if (vertical()) {
    // Cell by cell: a bar may have more rows than a draw buffer has columns.
    for (int y = 0; y < size.y; ++y) {
      const TCell cell = cellAt(y);
      writeBuf(0, y, 1, 1, &cell);
    }
  } else {
    TDrawBuffer b;
    for (int x = 0; x < std::min(n, TDrawBuffer::kMaxWidth); ++x) {
      const TCell cell = cellAt(x);
      b.moveChar(x, cell.ch, cell.attr, 1);
    }
    writeLine(0, 0, size.x, 1, b);
  }
}

int TScrollBar::partAt(TPoint local) const {
  if (!getExtent().contains(local)) return -1;
  const int at = vertical() ? local.y : local.x;
  const int base = vertical() ? sbUpArrow : sbLeftArrow;
  if (at == 0) return base;
  if (at >= length() - 1) return base + 1;
  const int thumb = thumbPos();
  if (maxVal > minVal && at == thumb) return sbIndicator;
  // Adds 2 for a page back before the thumb and 3 for a page forwards after it, the bits
  // scrollStep reads.
  return base + (at < thumb ? 2 : 3);
}

int TScrollBar::scrollStep(int part) {
  const int step = (part & 2) != 0 ? pgStep : arStep;
  return (part & 1) != 0 ? step : -step;
}

void TScrollBar::scrollDraw() { message(owner(), evBroadcast, cmScrollBarChanged, this); }

void TScrollBar::setParams(int new_value, int min, int max, int pg_step, int ar_step) {
  // std::clamp needs its lower bound not above the upper one, so an inverted range shrinks to min
  // alone.
  max = std::max(max, min);
  new_value = std::clamp(new_value, min, max);
  const int old_value = value;
  if (new_value != value || min != minVal || max != maxVal) drawView();
  value = new_value;
  minVal = min;
  maxVal = max;
  pgStep = pg_step;
  arStep = ar_step;
  // Sent last, when all fields are in place for whoever reads them, and just for a changed value.
  // A receiver that sets the same value again therefore starts no endless exchange.
  if (old_value != value) scrollDraw();
}

// The current value goes through the clamp again, so narrowing the range can move it and cause a
// broadcast.
void TScrollBar::setRange(int min, int max) { setParams(value, min, max, pgStep, arStep); }
void TScrollBar::setStep(int pg_step, int ar_step) { setParams(value, minVal, maxVal, pg_step, ar_step); }
void TScrollBar::setValue(int new_value) { setParams(new_value, minVal, maxVal, pgStep, arStep); }

void TScrollBar::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      message(owner(), evBroadcast, cmScrollBarClicked, this);
      const int part = partAt(makeLocal(event.mouse.where));
      if (part == sbIndicator) {
        const int track = length() - 3;
        while (mouseEvent(event, evMouseMove)) {
          const TPoint p = makeLocal(event.mouse.where);
          const int at = std::clamp(vertical() ? p.y : p.x, 1, length() - 2);
          // Reverses thumbPos: with length 13 and range 0 to 100, cell 6 gives (5 * 100 + 5) / 10
          // = 50. At length 3 track is 0 and the division must be skipped.
          if (track > 0) setValue(minVal + ((at - 1) * (maxVal - minVal) + track / 2) / track);
        }
      } else if (part >= 0) {
        // Steps once at the press and again with each repeat while the pointer is on the same
        // part. Paging thus stops when the thumb arrives under the pointer.
        do {
          if (partAt(makeLocal(event.mouse.where)) == part) setValue(value + scrollStep(part));
        } while (mouseEvent(event, evMouseAuto));
      }
      clearEvent(event);
      break;
    }
    case evMouseWheel: {
      const int step = kWheelSteps * arStep;
      if ((event.mouse.wheel & mwUp) != 0) setValue(value - step);
      if ((event.mouse.wheel & mwDown) != 0) setValue(value + step);
      clearEvent(event);
      break;
    }
    case evKeyDown: {
      // A hidden bar leaves the key uncleared for other views.
      if (!getState(sfVisible)) break;
      const auto& keys = vertical() ? kVerticalKeys : kHorizontalKeys;
      const auto* it =
          std::find_if(keys.begin(), keys.end(), [&](const KeyMove& m) { return m.key == event.keyDown.keyCode; });
      // Keys of the other orientation are not consumed, so a vertical and a horizontal bar can
      // share the keyboard.
      if (it == keys.end()) break;
      switch (it->move) {
        case Move::start: setValue(minVal); break;
        case Move::end: setValue(maxVal); break;
        default: setValue(value + scrollStep(static_cast<int>(it->move))); break;
      }
      // Consumed even when the value was already at its end and did not move.
      clearEvent(event);
      break;
    }
    default: break;
  }
}

}  // namespace tv
