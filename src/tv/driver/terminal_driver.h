#pragma once
// The driver of a real terminal: draws the cell buffer as Unicode on a UTF-8
// terminal in its terminfo strings (TScreenWriter), reads keys and mouse
// reports from the tty itself (TInputDecoder), follows the terminal's size
// (SIGWINCH) and always gives the terminal back in the state it was found:
// on destruction, on SIGTERM, SIGHUP, SIGINT and SIGQUIT and when the
// terminal goes away (after the ending handler, see setEndingHandler), and
// after a crash signal (the signal then takes its default course, so the
// exit status still tells what happened). A stop from outside (SIGTSTP)
// gives the terminal back too; after the continue its modes and the whole
// screen come back.
//
// There is at most one terminal driver at a time; it holds the process-wide
// signal handlers while it lives.

#include <functional>
#include <memory>

#include "tv/driver/driver.h"

namespace tv {

class TTerminalDriver : public Driver {
 public:
  // Takes over the terminal on in_fd/out_fd (normally standard input and
  // output). Throws std::runtime_error when they are no terminal or the
  // terminal cannot be set up.
  explicit TTerminalDriver(int in_fd = 0, int out_fd = 1);
  ~TTerminalDriver() override;

  TTerminalDriver(const TTerminalDriver&) = delete;
  TTerminalDriver& operator=(const TTerminalDriver&) = delete;

  TPoint size() const override;
  void flush(const TScreenBuffer& screen) override;
  void invalidate() override;
  void setCursor(TPoint where, CursorShape shape) override;
  std::optional<TEvent> getEvent(int timeout_ms) override;
  bool inputAtHand() override;
  // Dense: an xterm window-size request for 50 lines of the current width;
  // otherwise the size the terminal had at the start. Waits a moment for the
  // terminal to follow; size() then tells what it did.
  void requestScreenMode(bool dense) override;
  void suspend() override;
  void resume() override;
  bool hasColors() const override;

  // An ending asked from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, or the
  // terminal gone: read at its end or failing) is then carried out by
  // getEvent, in the event loop: handler runs first (to keep what must not
  // be lost), then the terminal is given back and the signal takes its
  // default course; signals that follow change nothing (SIGKILL still ends
  // a program that never comes back to getEvent). Without a handler every
  // ending is at once.
  void setEndingHandler(std::function<void()> handler);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tv
