/*
 * Draws the button beside an input line, records the line's text in the history list, and runs
 * that list as a modal window. Clicks and the Down key lead to dropDown(), which changes the line
 * only if the window ends with cmOK and a text that is not empty. link is used without a null
 * check, so it must be valid whenever events arrive.
 */
#include "tv/controls/history.h"

#include <memory>

#include "tv/controls/history_list.h"
#include "tv/controls/history_window.h"
#include "tv/controls/input_line.h"
#include "tv/views/group.h"

namespace tv {

namespace {

constexpr char32_t kLeftSide = U'▐';
constexpr char32_t kArrow = U'↓';
constexpr char32_t kRightSide = U'▌';
constexpr int kListRows = 7;  // the window reaches this far below the line

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* link_line, std::uint8_t history_id)
    : TView(bounds), link(link_line), historyId(history_id) {
  // Post-processing lets Down arrive here although the line, not this view, has the focus.
  options |= ofPostProcess;
  eventMask |= evBroadcast;
}

void THistory::draw() {
  const TAttr sides = getColor(ColorRole::historySides);
  TDrawBuffer b;
  b.moveChar(0, kLeftSide, sides, 1);
  b.moveChar(1, kArrow, getColor(ColorRole::historyArrow), 1);
  b.moveChar(2, kRightSide, sides, 1);
  writeLine(0, 0, size.x, size.y, b);
}

void THistory::dropDown() {
  if (!link->focus()) return;
  // Recorded before the window is built, so that the text now in the line is in the list too.
  historyAdd(historyId, link->data);
  // The window covers the line and reaches down below it, inside the dialog.
  TRect r(link->origin.x - 1, link->origin.y - 1, link->origin.x + link->size.x + 1, link->origin.y + kListRows);
  r.intersect(owner()->getExtent());
  // With the line at y 5 and room enough, r spans 4 to 12 and now ends at 11: seven rows.
  r.b.y -= 1;
  auto window = std::make_unique<THistoryWindow>(r, historyId);
  if (owner()->execView(window.get()) == cmOK) {
    const std::string chosen = window->getSelection();
    if (!chosen.empty()) link->setText(chosen);
    link->drawView();
  }
}

void THistory::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link->getState(sfFocused))) {
    clearEvent(event);
    dropDown();
  } else if (event.what == evBroadcast &&
             ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
              event.message.command == cmRecordHistory)) {
    historyAdd(historyId, link->data);
  }
}

}  // namespace tv
