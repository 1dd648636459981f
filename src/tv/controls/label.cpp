/*
 * Draws a caption for another view and passes clicks and hot keys on to it as a change of focus,
 * while focus broadcasts keep the caption's highlight in step with that view.
 */
#include "tv/controls/label.h"

#include "tv/core/hot_key.h"
#include "tv/views/group.h"

namespace tv {

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link) : TView(bounds), text_(text), link_(link) {
  // Both phases are needed: handleEvent accepts the plain letter only in the second, after the
  // focused view had its turn.
  options |= ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
}

void TLabel::draw() {
  const TAttr normal = getColor(light_ ? ColorRole::labelSelected : ColorRole::labelNormal);
  TDrawBuffer b;
  b.moveChar(0, ' ', normal, size.x);
  // The text starts in the first column: a label is exactly as wide as the
  // columns its text shows.
  b.moveCStr(0, text_, normal, getColor(ColorRole::labelShortcut));
  writeLine(0, 0, size.x, 1, b);
}

void TLabel::focusLink(TEvent& event) {
  if (link_ != nullptr && (link_->options & ofSelectable) != 0 && !link_->getState(sfDisabled)) {
    link_->focus();
  }
  // The event is used up even when the link cannot take the focus.
  clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    focusLink(event);
  } else if (event.what == evKeyDown) {
    const bool plain = owner() != nullptr && owner()->phase == Phase::postProcess;
    if (isHotKey(event, hotKey(text_), plain)) focusLink(event);
  } else if (event.what == evBroadcast && link_ != nullptr &&
             (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
    // The link itself is asked, so broadcasts about other views change nothing and cause no
    // redraw.
    const bool lit = link_->getState(sfFocused);
    if (lit != light_) {
      light_ = lit;
      drawView();
    }
  }
}

}  // namespace tv
