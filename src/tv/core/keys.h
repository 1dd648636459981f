#pragma once
// The framework's 16-bit key codes: the scan code in the high byte and the
// character code in the low byte. Function and Alt keys carry a scan code and
// character 0; typed ASCII characters carry their code and scan code 0
// (apart from Enter, Esc, Backspace and Tab, which keep their classic codes),
// every other typed character kbCharacter with the character in its event.
// Shift, Ctrl and Alt held with a key are also reported in controlKeyState.

#include <cstdint>

namespace tv {

using KeyCode = std::uint16_t;

// Bits of a key event's controlKeyState.
inline constexpr std::uint16_t kbRightShift = 0x0001;
inline constexpr std::uint16_t kbLeftShift = 0x0002;
inline constexpr std::uint16_t kbShift = kbLeftShift | kbRightShift;
inline constexpr std::uint16_t kbCtrlShift = 0x0004;
inline constexpr std::uint16_t kbAltShift = 0x0008;
inline constexpr std::uint16_t kbInsState = 0x0080;

inline constexpr KeyCode kbNoKey = 0x0000;
// A typed character beyond ASCII (KeyDownEvent::character).
inline constexpr KeyCode kbCharacter = 0xFF00;

// Editing and movement.
inline constexpr KeyCode kbEsc = 0x011B;
inline constexpr KeyCode kbBack = 0x0E08;
inline constexpr KeyCode kbTab = 0x0F09;
inline constexpr KeyCode kbShiftTab = 0x0F00;
inline constexpr KeyCode kbEnter = 0x1C0D;
inline constexpr KeyCode kbCtrlEnter = 0x1C0A;
inline constexpr KeyCode kbHome = 0x4700;
inline constexpr KeyCode kbUp = 0x4800;
inline constexpr KeyCode kbPgUp = 0x4900;
inline constexpr KeyCode kbLeft = 0x4B00;
inline constexpr KeyCode kbRight = 0x4D00;
inline constexpr KeyCode kbEnd = 0x4F00;
inline constexpr KeyCode kbDown = 0x5000;
inline constexpr KeyCode kbPgDn = 0x5100;
inline constexpr KeyCode kbIns = 0x5200;
inline constexpr KeyCode kbDel = 0x5300;
inline constexpr KeyCode kbCtrlLeft = 0x7300;
inline constexpr KeyCode kbCtrlRight = 0x7400;
inline constexpr KeyCode kbCtrlEnd = 0x7500;
inline constexpr KeyCode kbCtrlPgDn = 0x7600;
inline constexpr KeyCode kbCtrlHome = 0x7700;
inline constexpr KeyCode kbCtrlPgUp = 0x8400;
inline constexpr KeyCode kbCtrlUp = 0x8D00;
inline constexpr KeyCode kbCtrlDown = 0x9100;

// The six combinations the keyboard gives no codes of their own.
inline constexpr KeyCode kbAltSpace = 0x0200;
inline constexpr KeyCode kbCtrlIns = 0x0400;
inline constexpr KeyCode kbShiftIns = 0x0500;
inline constexpr KeyCode kbCtrlDel = 0x0600;
inline constexpr KeyCode kbShiftDel = 0x0700;
inline constexpr KeyCode kbAltBack = 0x0800;

// Function keys: plain F1..F10 0x3B00..0x4400, Shift 0x5400.., Ctrl 0x5E00..,
// Alt 0x6800..; F11 and F12 as on the extended keyboard.
inline constexpr KeyCode kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00, kbF6 = 0x4000,
                         kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400, kbF11 = 0x8500, kbF12 = 0x8600;
inline constexpr KeyCode kbShiftF1 = 0x5400, kbShiftF6 = 0x5900, kbShiftF10 = 0x5D00;
inline constexpr KeyCode kbCtrlF1 = 0x5E00, kbCtrlF5 = 0x6200, kbCtrlF10 = 0x6700;
inline constexpr KeyCode kbAltF1 = 0x6800, kbAltF3 = 0x6A00, kbAltF10 = 0x7100;

// Alt+letter and Alt+digit: the letter's scan code, character 0.
inline constexpr KeyCode kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300, kbAltT = 0x1400,
                         kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700, kbAltO = 0x1800, kbAltP = 0x1900,
                         kbAltA = 0x1E00, kbAltS = 0x1F00, kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200,
                         kbAltH = 0x2300, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00,
                         kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000, kbAltN = 0x3100,
                         kbAltM = 0x3200;
inline constexpr KeyCode kbAlt1 = 0x7800, kbAlt0 = 0x8100;  // Alt+1 .. Alt+9 are 0x7800..0x8000

// Ctrl+letter: the letter's scan code and the control character 1..26.
inline constexpr KeyCode kbCtrlA = 0x1E01, kbCtrlB = 0x3002, kbCtrlC = 0x2E03, kbCtrlD = 0x2004, kbCtrlE = 0x1205,
                         kbCtrlF = 0x2106, kbCtrlG = 0x2207, kbCtrlH = 0x2308, kbCtrlI = 0x1709, kbCtrlJ = 0x240A,
                         kbCtrlK = 0x250B, kbCtrlL = 0x260C, kbCtrlM = 0x320D, kbCtrlN = 0x310E, kbCtrlO = 0x180F,
                         kbCtrlP = 0x1910, kbCtrlQ = 0x1011, kbCtrlR = 0x1312, kbCtrlS = 0x1F13, kbCtrlT = 0x1414,
                         kbCtrlU = 0x1615, kbCtrlV = 0x2F16, kbCtrlW = 0x1117, kbCtrlX = 0x2D18, kbCtrlY = 0x1519,
                         kbCtrlZ = 0x2C1A;

// The Alt code of a letter or digit (either case), or 0 when it has none.
KeyCode getAltCode(char c);
// The letter (upper case) or digit of an Alt code, or 0 when it is none.
char getAltChar(KeyCode key_code);
// The Ctrl code of a letter (either case), or 0.
KeyCode getCtrlCode(char c);

}  // namespace tv
