/*
 * Puts a collecting handler in place of the current message box handler and restores that one on
 * destruction, so nested objects must end in reverse order.
 */
#include "mailer/captured_boxes.h"

#include <algorithm>

#include "tv/core/commands.h"

namespace mailer {

// The handler keeps this object's address, so the object must stay where it is.
CapturedBoxes::CapturedBoxes()
    : previous_(tv::setMessageBoxHandler([this](std::string_view text, std::uint16_t) {
        std::string line(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        texts_.push_back(std::move(line));
        return tv::cmOK;
      })) {}

CapturedBoxes::~CapturedBoxes() { tv::setMessageBoxHandler(std::move(previous_)); }

std::string CapturedBoxes::Take() {
  std::string joined;
  for (const std::string& t : texts_) joined.append(joined.empty() ? "" : " ").append(t);
  texts_.clear();
  return joined;
}

}  // namespace mailer
