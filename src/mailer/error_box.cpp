/*
 * Shows only the status's text, not its kind or file.
 */
#include "mailer/error_box.h"

#include "tv/dialogs/message_box.h"

namespace mailer {

void ShowErrorBox(const packet::Status& status) { tv::messageBoxFitted(status.text, tv::mfError | tv::mfOKButton); }

}  // namespace mailer
