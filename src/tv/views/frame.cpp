/*
 * Draws a window's border and turns presses on it into closing, zooming, moving or resizing. The
 * window is found through owner() at each draw and each event, and its flags decide both which
 * icons appear and which cells react, so draw() and handleEvent() must agree on the columns.
 * Closing and zooming are posted as commands, while moving and resizing run at once in the
 * window's dragView. Without a TWindow as owner just the plain border is drawn and presses are
 * left alone.
 */
#include "tv/views/frame.h"

#include <algorithm>
#include <limits>
#include <string>

#include "text/codepage.h"
#include "text/control_escape.h"
#include "tv/core/characters.h"
#include "tv/views/window.h"

namespace tv {
namespace {

struct Lines {
  char32_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr Lines kDouble{U'╔', U'╗', U'╚', U'╝', U'═', U'║'};
constexpr Lines kSingle{U'┌', U'┐', U'└', U'┘', U'─', U'│'};

constexpr char32_t kCloseIcon = U'■';
constexpr char32_t kZoomIcon = U'↑';
constexpr char32_t kUnzoomIcon = U'↕';

// Columns of the icons on the top line.
constexpr int kCloseLeft = 2;
// The icon takes three cells and leaves one line cell before the corner: at width 40 it covers
// columns 35 to 37, and the corner is 39.
int zoomLeft(int width) { return width - 5; }

constexpr std::string_view kEllipsis = "...";  // the code page has no one-cell ellipsis

// The tildes switch moveCStr between its two colours and take no cell, so the text is three cells
// wide, the width handleEvent tests for.
std::string icon(char32_t c) {
  std::string text = "[~";
  text::appendUtf8(text, c);
  return text + "~]";
}

}  // namespace

std::string fitTitle(std::string_view title, int room) {
  if (room <= 0) return {};
  if (textWidth(title) <= room) return std::string(title);
  const int ellipsis = static_cast<int>(kEllipsis.size());
  // In three cells or fewer the ellipsis would leave nothing of the title, so its bare end is
  // kept: "new.job" in 3 gives "job".
  if (room <= ellipsis) return std::string(title.substr(suffixFitting(title, room)));
  // The longest tail that starts at a "/" and fits beside the ellipsis.
  std::size_t from = suffixFitting(title, room - ellipsis);
  // For "/srv/listings/new.job" in 16, 13 cells remain and the tail "tings/new.job" starts at 8;
  // the next "/" is at 13, which gives ".../new.job". With no "/" in the tail, the cut stays
  // inside the last part.
  const std::size_t slash = title.find('/', from);
  if (slash != std::string_view::npos) from = slash;
  return std::string(kEllipsis) + std::string(title.substr(from));
}

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evBroadcast | evMouseUp;
}

void TFrame::draw() {
  auto* window = dynamic_cast<TWindow*>(owner());
  const bool active = getState(sfActive);
  const bool dragging = getState(sfDragging);
  const Lines& l = active && !dragging ? kDouble : kSingle;
  const TAttr frame_attr = getColor(active ? ColorRole::frameActive : ColorRole::framePassive);
  const TAttr icon_attr = getColor(ColorRole::frameIcon);
  const int w = size.x;

  TDrawBuffer b;
  // Top line: corners, title, number, icons.
  b.moveChar(0, l.horizontal, frame_attr, w);
  b.putChar(0, l.top_left);
  b.putChar(w - 1, l.top_right);
  // Zero without a window, so the wfGrow test for the bottom line needs no null check.
  const std::uint8_t flags = window != nullptr ? window->flags : 0;
  if (window != nullptr) {
    // The whole title is asked for: it is cut here, from the left.
    const int room = std::max(w - 10, 0);
    // A title names a file or a folder: its control characters show escaped.
    const std::string title = fitTitle(text::EscapeControls(window->getTitle(std::numeric_limits<int>::max())), room);
    if (!title.empty()) {
      // At width 40 a 30-cell title has len 32 and starts at 4, so its blanks fall on columns 4
      // and 35, where the brackets of the icons are drawn over them afterwards.
      const int len = textWidth(title) + 2;
      const int at = std::max(1, (w - len) / 2);
      b.moveStr(at, " " + title + " ", frame_attr);
    }
    if (window->number > wnNoNumber && window->number < 10) {
      // Depends on the flag, not on whether the icon is showing, so the number keeps its place
      // when the window becomes inactive.
      const int at = w - ((flags & wfZoom) != 0 ? 7 : 3);
      b.putChar(at, static_cast<char32_t>('0' + window->number));
    }
    if (active && !dragging) {
      if ((flags & wfClose) != 0) {
        b.moveCStr(kCloseLeft, icon(kCloseIcon), frame_attr, icon_attr);
      }
      if ((flags & wfZoom) != 0) {
        TPoint min_size, max_size;
        window->sizeLimits(min_size, max_size);
        b.moveCStr(zoomLeft(w), icon(window->size == max_size ? kUnzoomIcon : kZoomIcon), frame_attr, icon_attr);
      }
    }
  }
  writeLine(0, 0, w, 1, b);

  // Sides and the blank inside.
  b.moveChar(0, ' ', frame_attr, w);
  b.putChar(0, l.vertical);
  b.putChar(w - 1, l.vertical);
  writeLine(0, 1, w, size.y - 2, b);

  // Bottom line with the resize corner.
  b.moveChar(0, l.horizontal, frame_attr, w);
  b.putChar(0, l.bottom_left);
  b.putChar(w - 1, l.bottom_right);
  // Marks the same two cells that handleEvent accepts as the resize corner.
  if (active && !dragging && (flags & wfGrow) != 0) {
    b.moveChar(w - 2, kSingle.horizontal, icon_attr, 1);
    b.moveChar(w - 1, kSingle.bottom_right, icon_attr, 1);
  }
  writeLine(0, size.y - 1, w, 1, b);
}

void TFrame::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  if ((state_flag & (sfActive | sfDragging)) != 0) drawView();
}

void TFrame::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  auto* window = dynamic_cast<TWindow*>(owner());
  if (event.what != evMouseDown || window == nullptr) return;
  const TPoint p = makeLocal(event.mouse.where);
  const int w = size.x;
  const bool active = getState(sfActive);
  // Follows the button until it is released; true when that happened
  // over the same icon.
  auto releasedOn = [&](int left) {
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    // mouseEvent has overwritten event, so this is where the button was released, not where it
    // went down.
    const TPoint q = makeLocal(event.mouse.where);
    return q.y == 0 && q.x >= left && q.x < left + 3;
  };
  // Posted rather than carried out here, so this handler is finished with the window before a
  // close is acted on.
  auto command = [&](Command c) { putEvent(TEvent::command(c, window)); };

  if (p.y == 0) {
    // The icons are tested before the double click and the move, so a press on one that is
    // released elsewhere does nothing instead of starting a drag. In an inactive window the same
    // cells belong to the rest of the top line.
    if (active && (window->flags & wfClose) != 0 && p.x >= kCloseLeft && p.x < kCloseLeft + 3) {
      if (releasedOn(kCloseLeft)) command(cmClose);
    } else if (active && (window->flags & wfZoom) != 0 && p.x >= zoomLeft(w) && p.x < zoomLeft(w) + 3) {
      if (releasedOn(zoomLeft(w))) command(cmZoom);
    } else if ((event.mouse.eventFlags & meDoubleClick) != 0 && (window->flags & wfZoom) != 0) {
      command(cmZoom);
    } else if ((window->flags & wfMove) != 0 && window->owner() != nullptr) {
      TPoint min_size, max_size;
      window->sizeLimits(min_size, max_size);
      window->dragView(event, window->dragMode | dmDragMove, window->owner()->getExtent(), min_size, max_size);
    }
  } else if (active && p.x >= w - 2 && p.y == size.y - 1 && (window->flags & wfGrow) != 0 &&
             window->owner() != nullptr) {
    TPoint min_size, max_size;
    window->sizeLimits(min_size, max_size);
    window->dragView(event, window->dragMode | dmDragGrow, window->owner()->getExtent(), min_size, max_size);
  }
  // Also consumes presses on the sides and the blank inside, which start nothing.
  clearEvent(event);
}

}  // namespace tv
