#pragma once
// How the mailer tells the user about a failure: in the application, an error
// box with one OK button.

#include <functional>

#include "packet/status.h"

namespace mailer {

// Receives every failure the mailer reports, its text being the sentence for
// the user.
using Reporter = std::function<void(const packet::Status&)>;

// Shows status.text in an error box (kind "Error", button OK), made larger
// when the text needs it, and waits for it.
void ShowErrorBox(const packet::Status& status);

}  // namespace mailer
