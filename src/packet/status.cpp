/*
 * Builds failed Status values, moving the strings in rather than copying them.
 */
#include "packet/status.h"

#include <cstring>
#include <utility>

namespace packet {

Status Status::Error(ErrorKind kind, std::string file, std::string reason, std::string text) {
  return Status{kind, std::move(file), std::move(reason), std::move(text)};
}

Status IoError(std::string_view action, std::string_view file, int error) {
  std::string reason = std::strerror(error);
  std::string text = "Cannot ";
  // The sentence takes its copy of reason here, before the next statement moves reason away.
  text.append(action).append(" ").append(file).append(": ").append(reason).append(".");
  return Status::Error(ErrorKind::kIo, std::string(file), std::move(reason), std::move(text));
}

}  // namespace packet
