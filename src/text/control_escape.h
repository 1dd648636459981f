#pragma once
// Text from outside (a file's lines, file names, what another program said)
// shown in a message: its control characters written as \xHH, so that none
// reaches the terminal as what it would do there (an Esc starting a
// sequence, a BEL ringing) nor passes for a character of the text. Standard
// error, message boxes, window titles and the file dialog's lists show
// outside text through this one function.

#include <string>
#include <string_view>

namespace text {

// text with its C0 controls (the bytes 0x00-0x1F, but the line end and the
// tab), DEL (0x7F) and C1 controls (U+0080-U+009F, in UTF-8 C2 80 - C2 9F,
// written \xC2\xHH) escaped; a text without any comes back as it is, and an
// escaped text escaped again stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace text
