#pragma once
// HeadlessDriver: the screen and input of a test. The screen is a cell
// buffer of any size that the program flushes into; the input is a script:
// a queue of key, mouse and resize events and of checks (functions run when
// the program reaches them, to look at the screen at that moment).
//
// A program waiting for input (any loop, modal or not) with the script used
// up gets ScriptExhausted at once, whose what() holds the screen as rows of
// text (and what describeProgramWith adds, such as the modal views); a poll
// (timeout 0) just returns nothing. So a test never hangs.
//
// Ownership: the program owns the driver; a test keeps a plain pointer to
// it (valid as long as the program lives).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "tv/driver/driver.h"

namespace tv {

class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessDriver : public Driver {
 public:
  explicit HeadlessDriver(TPoint size = {80, 25});

  // Driver
  TPoint size() const override { return size_; }
  void flush(const TScreenBuffer& screen) override;
  void invalidate() override { valid_ = false; }
  void setCursor(TPoint where, CursorShape shape) override;
  std::optional<TEvent> getEvent(int timeout_ms) override;
  // As a terminal with input typed ahead: whether the script's next step is
  // an event (a key, the mouse, a resize). A check is not: the screen is
  // drawn before it runs.
  bool inputAtHand() override;
  // Dense: 50 lines; normal: the height the driver started with.
  void requestScreenMode(bool dense) override;
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }
  bool hasColors() const override { return colors_; }
  void setHasColors(bool colors) { colors_ = colors; }

  // Script. Mouse positions are screen cells.
  void pushEvent(const TEvent& event);
  void pushKey(KeyCode code, std::uint16_t control_key_state = 0);
  void pushKeys(std::initializer_list<KeyCode> codes);
  // Each UTF-8 character as typed (a byte that is no UTF-8 as the code page
  // 437 character it is there).
  void typeText(std::string_view text);
  // The events that bytes from a terminal decode to (UTF-8 characters,
  // sequences, bracketed paste), as the terminal driver would deliver them.
  void pushTerminalInput(std::string_view bytes);
  void pushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton, std::uint8_t event_flags = 0);
  void pushClick(TPoint where, std::uint8_t buttons = mbLeftButton);
  void pushDoubleClick(TPoint where);
  // Press at from, moves in straight steps to to, release there.
  void pushDrag(TPoint from, TPoint to);
  void pushWheel(TPoint where, std::uint8_t direction);
  // The screen takes new_size when the program reads this, which it
  // reports as the command cmScreenChanged.
  void pushResize(TPoint new_size);
  // check runs when the program asks for the event after everything pushed
  // before it (the screen is then up to date). Events pushed one after the
  // other are a burst that the program draws once, after its last; a check
  // between them has the screen drawn there.
  void pushCheck(std::function<void()> check);
  std::size_t pending() const { return script_.size(); }
  // What the report of a used-up script tells of the program besides its
  // screen (the driver knows no views: the tests' support names them).
  void describeProgramWith(std::function<std::string()> describe) { describe_program_ = std::move(describe); }

  // Screen as last flushed.
  const TScreenBuffer& cells() const { return shown_; }
  // The row's characters as code page 437 bytes, one a column (a character
  // the code page lacks as "?", the second column of a wide one a blank).
  std::string rowText(int y) const;
  // The row as UTF-8 (what a terminal shows).
  std::string rowUtf8(int y) const;
  // Every row as UTF-8, one per line.
  std::string screenText() const;
  // The first cell (top to bottom, left to right) where text starts, or
  // nothing: UTF-8 text among the characters, other text among rowText's bytes.
  std::optional<TPoint> findText(std::string_view text) const;
  bool contains(std::string_view text) const { return findText(text).has_value(); }
  TAttr attrAt(int x, int y) const { return shown_.at(x, y).attr; }
  // The cell's character as rowText has it.
  std::uint8_t charAt(int x, int y) const;
  const TCell& cellAt(int x, int y) const { return shown_.at(x, y); }
  TPoint cursorPosition() const { return cursor_; }
  CursorShape cursorShape() const { return cursor_shape_; }

  // Statistics: cells written by the flushes since the last reset, and flushes.
  std::size_t cellsWritten() const { return cells_written_; }
  std::size_t flushes() const { return flushes_; }
  void resetCounters() {
    cells_written_ = 0;
    flushes_ = 0;
  }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }

 private:
  struct Resize {
    TPoint size;
  };
  using Step = std::variant<TEvent, Resize, std::function<void()>>;

  std::string exhaustedReport() const;

  TPoint size_;
  int normal_height_;
  TScreenBuffer shown_;
  bool valid_ = false;
  bool colors_ = true;
  TPoint cursor_;
  CursorShape cursor_shape_ = CursorShape::hidden;
  std::deque<Step> script_;
  std::function<std::string()> describe_program_;
  std::size_t cells_written_ = 0;
  std::size_t flushes_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
};

}  // namespace tv
