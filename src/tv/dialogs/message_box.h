#pragma once
// Message boxes: modal 40-by-9 boxes centred on the desktop, titled by their
// kind, with the buttons asked for; they return the command of the button
// pressed (cmYes, cmNo, cmOK, cmCancel; cmCancel for Esc and the close icon).
// Their text is UTF-8 whose "\n" ends a line; its other control characters
// but tabs (names of files and what other programs said may hold any) show
// escaped as \xHH (text/control_escape.h), also in the text handed to a
// message box handler.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tv/core/geometry.h"

namespace tv {

// Kind (low bits): the box's title.
inline constexpr std::uint16_t mfWarning = 0x0000;       // "Warning"
inline constexpr std::uint16_t mfError = 0x0001;         // "Error"
inline constexpr std::uint16_t mfInformation = 0x0002;   // "Information"
inline constexpr std::uint16_t mfConfirmation = 0x0003;  // "Confirm"

// Buttons, shown in this order.
inline constexpr std::uint16_t mfYesButton = 0x0100;     // "~Y~es"
inline constexpr std::uint16_t mfNoButton = 0x0200;      // "~N~o"
inline constexpr std::uint16_t mfOKButton = 0x0400;      // "O~K~"
inline constexpr std::uint16_t mfCancelButton = 0x0800;  // "Cancel"

// The No button is the default one and has the focus, so that Enter answers
// No (a question whose Yes does what cannot be taken back).
inline constexpr std::uint16_t mfDefaultNo = 0x1000;

inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

std::uint16_t messageBox(std::string_view text, std::uint16_t options);
// The same, but a text that does not fit the 40-by-9 box gets a box as much
// wider and taller as it needs, within the desktop.
std::uint16_t messageBoxFitted(std::string_view text, std::uint16_t options);
// The same in the given rectangle of the desktop.
std::uint16_t messageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options);

// Where message boxes go when the program runs without its screen (a
// command-line run): while a handler is set, messageBox and messageBoxRect
// hand it the text and options instead of showing a box, and return what it
// returns. setMessageBoxHandler returns the handler it replaces; an empty
// handler shows boxes again.
using MessageBoxHandler = std::function<std::uint16_t(std::string_view text, std::uint16_t options)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// text with its first "%s" replaced by arg.
std::string formatMessage(std::string_view text, std::string_view arg);

}  // namespace tv
