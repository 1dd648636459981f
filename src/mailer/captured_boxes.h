#pragma once
// Collects the message boxes that a validator or the mailer would show, where
// they are not to be shown one by one (a run without the screen, the check of
// a remembered setting). While an object of this class lives, every box is
// taken down as its text and answered with OK; the previous handler comes back
// when it ends. Objects nest (the innermost one collects).

#include <string>
#include <vector>

#include "tv/dialogs/message_box.h"

namespace mailer {

class CapturedBoxes {
 public:
  CapturedBoxes();
  CapturedBoxes(const CapturedBoxes&) = delete;
  CapturedBoxes& operator=(const CapturedBoxes&) = delete;
  ~CapturedBoxes();

  // The texts collected since the last call, each on one line (a line break
  // in a box becomes a space), joined by spaces; empty when there were none.
  std::string Take();

 private:
  std::vector<std::string> texts_;
  tv::MessageBoxHandler previous_;
};

}  // namespace mailer
