#pragma once
// Text from outside (a file's lines, file names) shown in a message: its
// control characters written as \xHH, so that none reaches the terminal as
// what it would do there (an Esc starting a sequence, a BEL ringing).

#include <string>
#include <string_view>

namespace text {

enum class Controls {
  kC0,          // the bytes 0x00-0x1F and 0x7F, but the line end and the tab
  kC0AndUtf8C1  // those, and U+0080-U+009F in UTF-8 (C2 80 - C2 9F) as \xC2\xHH
};

// text with the controls of set escaped; a text without any comes back as it is.
std::string EscapeControls(std::string_view text, Controls set = Controls::kC0);

}  // namespace text
