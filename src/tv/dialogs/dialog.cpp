/*
 * Turns keys and commands into the end of a modal dialog. Esc and Enter are not acted on directly:
 * each queues a new event, cmCancel or the cmDefault broadcast, which comes round through a later
 * handleEvent call.
 */
#include "tv/dialogs/dialog.h"

#include "tv/dialogs/message_box.h"
#include "tv/validators/validator.h"

namespace tv {

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
  palette = PaletteFamily::grayDialog;
}

void TDialog::handleEvent(TEvent& event) {
  if (event.what == evBroadcast && event.message.command == cmValidatorMessage) {
    const auto* told = static_cast<const TValidatorMessage*>(event.message.infoPtr);
    messageBox(told->text, (told->information ? mfInformation : mfError) | mfOKButton);
    clearEvent(event);
    return;
  }
  // The window and its subviews go first, so a control that clears Esc or Enter keeps it from the
  // dialog.
  TWindow::handleEvent(event);
  switch (event.what) {
    case evKeyDown:
      if (event.keyDown.keyCode == kbEsc) {
        putEvent(TEvent::command(cmCancel));
        clearEvent(event);
      } else if (event.keyDown.keyCode == kbEnter) {
        putEvent(TEvent::broadcast(cmDefault));
        clearEvent(event);
      }
      break;
    case evCommand:
      switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
          // Outside a modal run the command is left uncleared for others to handle.
          if (getState(sfModal)) {
            endModal(event.message.command);
            clearEvent(event);
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
}

bool TDialog::valid(std::uint16_t command) { return command == cmCancel || TWindow::valid(command); }

}  // namespace tv
