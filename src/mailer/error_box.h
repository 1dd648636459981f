#pragma once
// How the mailer tells the user about a failure: in the application, an error
// box with one OK button.

#include "packet/status.h"

namespace mailer {

// Shows status.text in an error box (kind "Error", button OK), made larger
// when the text needs it, and waits for it.
void ShowErrorBox(const packet::Status& status);

}  // namespace mailer
