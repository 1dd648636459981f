#pragma once
// Events: keyboard, mouse, command and broadcast. A handled event is cleared
// (what = evNothing, infoPtr = the handler) so that no one else acts on it.

#include <cstdint>

#include "tv/core/commands.h"
#include "tv/core/geometry.h"
#include "tv/core/keys.h"

namespace tv {

inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;  // repeated while a button is held
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evMouseWheel = 0x0020;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

inline constexpr std::uint16_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
inline constexpr std::uint16_t evKeyboard = evKeyDown;
inline constexpr std::uint16_t evMessage = 0xFF00;

// Mouse buttons.
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;
inline constexpr std::uint8_t mbMiddleButton = 0x04;

// Mouse event flags.
inline constexpr std::uint8_t meMouseMoved = 0x01;
inline constexpr std::uint8_t meDoubleClick = 0x02;

// Wheel directions (MouseEventType::wheel).
inline constexpr std::uint8_t mwUp = 0x01;
inline constexpr std::uint8_t mwDown = 0x02;

struct MouseEventType {
  TPoint where;                       // screen coordinates until a view makes them local
  std::uint8_t buttons = 0;           // mb* bits held
  std::uint8_t eventFlags = 0;        // me* bits
  std::uint8_t wheel = 0;             // mw* for evMouseWheel
  std::uint16_t controlKeyState = 0;  // kb*Shift bits
};

struct KeyDownEvent {
  KeyCode keyCode = 0;
  std::uint16_t controlKeyState = 0;  // kb*Shift bits
  char32_t character = 0;             // with kbCharacter: the character typed

  std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
  std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
  // The character the key types, or 0 for a key that types none (a control
  // or function key).
  char32_t typedChar() const { return keyCode == kbCharacter ? character : charCode() >= 0x20 ? charCode() : 0; }
};

struct MessageEvent {
  Command command = 0;
  void* infoPtr = nullptr;  // not owned; meaning depends on the command
};

struct TEvent {
  std::uint16_t what = evNothing;
  MouseEventType mouse;
  KeyDownEvent keyDown;
  MessageEvent message;

  // Marks the event handled by handler.
  void clear(void* handler = nullptr) {
    what = evNothing;
    message.infoPtr = handler;
  }

  static TEvent key(KeyCode code, std::uint16_t control_key_state = 0) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown = {code, control_key_state};
    return e;
  }
  // A typed character: ASCII as its key code, any other as kbCharacter.
  static TEvent character(char32_t c, std::uint16_t control_key_state = 0) {
    if (c < 0x80) return key(static_cast<KeyCode>(c), control_key_state);
    TEvent e = key(kbCharacter, control_key_state);
    e.keyDown.character = c;
    return e;
  }
  static TEvent command(Command cmd, void* info = nullptr) {
    TEvent e;
    e.what = evCommand;
    e.message = {cmd, info};
    return e;
  }
  static TEvent broadcast(Command cmd, void* info = nullptr) {
    TEvent e;
    e.what = evBroadcast;
    e.message = {cmd, info};
    return e;
  }
};

}  // namespace tv
