#pragma once
// Turns the bytes a terminal sends into the framework's events: typed
// characters (UTF-8, each the character it is), control and Alt
// keys, the xterm, rxvt and Linux console sequences of the function, cursor
// and editing keys with their Shift/Ctrl/Alt modifiers, bracketed paste
// (typed text between the commands cmPasteBegin and cmPasteEnd), and SGR
// mouse reports, to which it adds double clicks and
// the auto-repeat of a held button.
//
// It touches no terminal and reads no clock: the caller hands it the bytes
// with the time they arrived and asks for events at a given time, so that
// the timing rules (the Esc delay, double clicks, auto-repeat) are exact
// under test.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tv/core/event.h"

namespace tv {

class TInputDecoder {
 public:
  // A steady clock in milliseconds; only differences matter.
  using Millis = std::int64_t;

  // An Esc (or the start of a sequence) followed by nothing for this long is
  // taken as the key alone: Esc, Alt+[ or Alt+O.
  static constexpr Millis kEscDelay = 30;
  // Past "Esc [" or "Esc O" the bytes are a sequence that a slow link (ssh)
  // cut in two, never keys typed: they wait this long for the rest, so that
  // the rest is not taken as typed text.
  static constexpr Millis kSequenceDelay = 500;
  // A second press of the same button in the same cell within this time is a
  // double click.
  static constexpr Millis kDoubleClickTime = 500;
  // A held button repeats (evMouseAuto) after this delay, then at the interval,
  // as long as no other event arrives.
  static constexpr Millis kAutoRepeatDelay = 300;
  static constexpr Millis kAutoRepeatInterval = 80;

  // Takes the bytes read from the terminal at time now and decodes every
  // complete sequence among them.
  void feed(std::string_view bytes, Millis now);

  // The next event at time now, or nothing. Incomplete bytes older than the
  // Esc delay (the sequence delay once they are surely a sequence) are
  // decoded as they stand; a held button gives evMouseAuto.
  std::optional<TEvent> next(Millis now);

  // After next() gave nothing: milliseconds from now until it may give an
  // event without further input (0: at once), or -1 when only input can.
  int waitTime(Millis now) const;

  // Forgets held buttons, pending bytes and click history, as after the
  // terminal was handed to another program.
  void reset();

 private:
  // How long the pending bytes may wait for more: kEscDelay or kSequenceDelay.
  Millis pendingDelay() const;

  // Each parser gets the unparsed bytes and returns how many it used, 0 when
  // they end inside a sequence (more bytes must come). With force, an
  // incomplete start is decoded as it stands instead.
  std::size_t parseOne(std::string_view in, Millis now, bool force);
  std::size_t parseEscape(std::string_view in, Millis now, bool force);
  std::size_t parseCsi(std::string_view in, int mods, Millis now);
  std::size_t parseSs3(std::string_view in, int mods);
  std::size_t parseChar(std::string_view in, bool force, bool alt);
  std::size_t parsePasted(std::string_view in);
  void parseBuffered(Millis now, bool force);

  // One mouse report in the xterm button encoding at a 0-based cell.
  void mouseReport(int code, TPoint where, bool release, Millis now);

  std::string pending_;          // bytes not yet decoded
  std::deque<TEvent> events_;    // decoded, not yet taken
  Millis last_input_ = 0;        // when bytes last arrived
  bool pasting_ = false;         // inside a bracketed paste
  bool paste_after_cr_ = false;  // the pasted byte before was CR (CR LF is one Enter)

  std::uint8_t held_ = 0;      // mb* buttons down
  TPoint last_where_{-1, -1};  // cell of the last mouse report
  Millis next_auto_ = 0;       // when the next evMouseAuto is due while held_
  bool click_armed_ = false;   // the last press may start a double click
  std::uint8_t click_button_ = 0;
  TPoint click_where_;
  Millis click_time_ = 0;
};

}  // namespace tv
