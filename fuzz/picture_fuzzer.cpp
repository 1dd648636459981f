// The picture validator with any picture and any typing: no fault, no
// unbounded growth (the sanitizer's memory limit catches that), and what it
// accepts keystroke by keystroke it accepts again as a whole.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tv/validators/picture_validator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte: automatic filling; then the picture up to a NUL, then keys.
  const bool fill = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string_view picture = rest.substr(0, nul);
  const std::string_view keys = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);

  tv::TPXPictureValidator validator(picture, fill);
  std::string shown;
  // Each key matches the whole text again, over an automaton of up to a
  // quarter million nodes; a short typing keeps every input within a second.
  for (char key : keys.substr(0, 16)) {
    std::string candidate = shown + key;
    if (validator.IsValidInput(candidate, false)) shown = candidate;
  }
  if (!shown.empty()) {
    std::string again = shown;
    if (!validator.IsValidInput(again, true)) std::abort();
  }
  validator.IsValid(shown);
  return 0;
}
