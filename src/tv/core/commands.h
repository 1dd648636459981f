#pragma once
// Command codes. Codes 0..255 can be disabled (see command_set.h); codes from
// 256 on are always enabled and serve the framework's internal commands.
// Ranges for internal codes: views 256..399, editor 500..599, dialogs and
// controls 1000..1099.

#include <array>
#include <cstdint>

namespace tv {

using Command = std::uint16_t;

// Standard commands.
inline constexpr Command cmValid = 0;
inline constexpr Command cmQuit = 1;
inline constexpr Command cmError = 2;
inline constexpr Command cmMenu = 3;
inline constexpr Command cmClose = 4;
inline constexpr Command cmZoom = 5;
inline constexpr Command cmResize = 6;
inline constexpr Command cmNext = 7;
inline constexpr Command cmPrev = 8;
inline constexpr Command cmHelp = 9;
inline constexpr Command cmOK = 10;
inline constexpr Command cmCancel = 11;
inline constexpr Command cmYes = 12;
inline constexpr Command cmNo = 13;
inline constexpr Command cmDefault = 14;

// Standard edit, window and file commands.
inline constexpr Command cmCut = 20;
inline constexpr Command cmCopy = 21;
inline constexpr Command cmPaste = 22;
inline constexpr Command cmUndo = 23;
inline constexpr Command cmClear = 24;
inline constexpr Command cmTile = 25;
inline constexpr Command cmCascade = 26;
inline constexpr Command cmRedo = 27;
inline constexpr Command cmNew = 30;
inline constexpr Command cmOpen = 31;
inline constexpr Command cmSave = 32;
inline constexpr Command cmSaveAs = 33;
inline constexpr Command cmSaveAll = 34;
inline constexpr Command cmChangeDir = 35;
inline constexpr Command cmDosShell = 36;
inline constexpr Command cmCloseAll = 37;

// Broadcasts.
inline constexpr Command cmReceivedFocus = 50;
inline constexpr Command cmReleasedFocus = 51;
inline constexpr Command cmCommandSetChanged = 52;
inline constexpr Command cmScrollBarChanged = 53;
inline constexpr Command cmScrollBarClicked = 54;
inline constexpr Command cmSelectWindowNum = 55;
inline constexpr Command cmListItemSelected = 56;
inline constexpr Command cmRecordHistory = 60;
// A focused button takes the default role from the default button (Grab)
// and gives it back when it loses the focus (Release); infoPtr: the button.
inline constexpr Command cmGrabDefault = 61;
inline constexpr Command cmReleaseDefault = 62;
// An input line's validator refused its text; infoPtr: the
// TValidatorMessage, which the dialog shows (the validator shows nothing).
inline constexpr Command cmValidatorMessage = 63;

// Editor commands that can be disabled.
inline constexpr Command cmFind = 82;
inline constexpr Command cmReplace = 83;
inline constexpr Command cmSearchAgain = 84;
// Reflows the paragraph under the cursor, or those of the marked block, to
// the editor's right margin.
inline constexpr Command cmJustify = 136;

// A bracketed paste begins and ends: the keys between them were pasted.
inline constexpr Command cmPasteBegin = 160;
inline constexpr Command cmPasteEnd = 161;

// Internal: the screen changed size (terminal resize or screen-mode switch).
inline constexpr Command cmScreenChanged = 256;

// Every code above, for the program's check that no code is used twice
// (tv/core/command_registry.h, app/app_commands.h).
inline constexpr std::array kStandardCommands{cmValid,
                                              cmQuit,
                                              cmError,
                                              cmMenu,
                                              cmClose,
                                              cmZoom,
                                              cmResize,
                                              cmNext,
                                              cmPrev,
                                              cmHelp,
                                              cmOK,
                                              cmCancel,
                                              cmYes,
                                              cmNo,
                                              cmDefault,
                                              cmCut,
                                              cmCopy,
                                              cmPaste,
                                              cmUndo,
                                              cmClear,
                                              cmTile,
                                              cmCascade,
                                              cmNew,
                                              cmOpen,
                                              cmSave,
                                              cmSaveAs,
                                              cmSaveAll,
                                              cmChangeDir,
                                              cmDosShell,
                                              cmCloseAll,
                                              cmReceivedFocus,
                                              cmReleasedFocus,
                                              cmCommandSetChanged,
                                              cmScrollBarChanged,
                                              cmScrollBarClicked,
                                              cmSelectWindowNum,
                                              cmListItemSelected,
                                              cmRecordHistory,
                                              cmGrabDefault,
                                              cmReleaseDefault,
                                              cmValidatorMessage,
                                              cmFind,
                                              cmReplace,
                                              cmSearchAgain,
                                              cmJustify,
                                              cmPasteBegin,
                                              cmPasteEnd,
                                              cmScreenChanged};

}  // namespace tv
