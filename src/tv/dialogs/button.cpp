/*
 * Draws a push button and turns mouse, keyboard and broadcast events into a single press() call.
 * The default role is shared between buttons by broadcasts through the owner: a button gaining or
 * losing focus announces it, and the one marked bfDefault gives up or resumes the role in
 * response. Disabled state follows the command set, from construction on.
 */
#include "tv/dialogs/button.h"

#include "tv/core/hot_key.h"
#include "tv/views/group.h"

namespace tv {
namespace {

constexpr char32_t kShadowLower = U'▄';
constexpr char32_t kShadowUpper = U'▀';

}  // namespace

TButton::TButton(const TRect& bounds, std::string_view title_text, Command button_command, std::uint16_t button_flags)
    : TView(bounds),
      title(title_text),
      command(button_command),
      flags(button_flags),
      amDefault((button_flags & bfDefault) != 0) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
  if (!commandEnabled(command)) state |= sfDisabled;
}

void TButton::draw() { drawState(false); }

void TButton::drawState(bool down) {
  const bool disabled = getState(sfDisabled);
  // Disabled outranks focus, and focus outranks the default role.
  const ColorRole face_role = disabled              ? ColorRole::buttonDisabled
                              : getState(sfFocused) ? ColorRole::buttonSelected
                              : amDefault           ? ColorRole::buttonDefault
                                                    : ColorRole::buttonNormal;
  const TAttr face = getColor(face_role);
  const TAttr hot = disabled ? face : getColor(ColorRole::buttonShortcut);
  const TAttr shadow = getColor(ColorRole::buttonShadow);
  const int face_width = size.x - 1;
  const int face_rows = size.y - 1;
  // The title sits in the middle face row, or the upper of two: a height of 4 gives 3 face rows
  // and title row 1.
  const int title_row = (face_rows - 1) / 2;
  const int shift = down ? 1 : 0;

  TDrawBuffer b;
  for (int y = 0; y < face_rows; ++y) {
    // The row is first filled with shadow, so when the face moves right by one the uncovered
    // column 0 has the shadow's colour.
    b.moveChar(0, ' ', shadow, size.x);
    b.moveChar(shift, ' ', face, face_width);
    if (y == title_row) {
      const int len = cstrLen(title);
      // A face 9 wide and a title of 4 start at column 2; a title wider than the face gives a
      // negative value, which is raised to 0 below.
      const int at = (flags & bfLeftJust) != 0 ? 1 : (face_width - len) / 2;
      b.moveCStr(shift + (at < 0 ? 0 : at), title, face, hot);
    }
    if (!down) b.moveChar(face_width, y == 0 ? kShadowLower : ' ', shadow, 1);
    writeLine(0, y, size.x, 1, b);
  }
  b.moveChar(0, ' ', shadow, size.x);
  if (!down) b.moveChar(1, kShadowUpper, shadow, face_width);
  writeLine(0, size.y - 1, size.x, 1, b);
}

void TButton::press() {
  // This goes out before the command, so receivers can act on it before the command takes effect.
  message(owner(), evBroadcast, cmRecordHistory, nullptr);
  if ((flags & bfBroadcast) != 0) {
    message(owner(), evBroadcast, command, this);
  } else {
    putEvent(TEvent::command(command, this));
  }
}

void TButton::makeDefault(bool enable) {
  // The bfDefault button changes its role only in answer to the broadcasts sent below by other
  // buttons.
  if ((flags & bfDefault) != 0) return;
  message(owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault = enable;
  drawView();
}

void TButton::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  if ((state_flag & sfFocused) != 0) makeDefault(enable);
}

void TButton::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  const char hot = hotKey(title);
  switch (event.what) {
    case evMouseDown: {
      if (getState(sfDisabled)) {
        clearEvent(event);
        break;
      }
      const TRect face(0, 0, size.x - 1, size.y - 1);
      bool down = false;
      // The first pass tests the mouse-down itself; later passes redraw only when the pointer
      // crosses the face's edge.
      do {
        const bool over = face.contains(makeLocal(event.mouse.where));
        if (over != down) {
          down = over;
          drawState(down);
        }
      } while (mouseEvent(event, evMouseMove | evMouseAuto));
      // down holds the last position tested, so dragging off the face before releasing cancels the
      // press.
      if (down) press();
      drawView();
      clearEvent(event);
      break;
    }
    case evKeyDown: {
      const bool post_process = owner() != nullptr && owner()->phase == Phase::postProcess;
      if (isHotKey(event, hot, post_process) || (getState(sfFocused) && event.keyDown.keyCode == ' ')) {
        // A disabled button still consumes its key, so the event goes no further.
        if (!getState(sfDisabled)) press();
        clearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault && !getState(sfDisabled)) {
            press();
            clearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if ((flags & bfDefault) != 0) {
            // A grab clears the role here and a release restores it.
            amDefault = event.message.command == cmReleaseDefault;
            drawView();
          }
          break;
        case cmCommandSetChanged:
          setState(sfDisabled, !commandEnabled(command));
          drawView();
          break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace tv
