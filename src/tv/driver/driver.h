#pragma once
// The one interface between the framework and a screen with a keyboard and a
// mouse. The terminal driver (terminal_driver.h, ncursesw) and the headless
// driver (headless_driver.h, for tests) implement it; main chooses one and
// hands it to the program, which owns it for the run.

#include <optional>

#include "tv/core/cells.h"
#include "tv/core/event.h"
#include "tv/core/geometry.h"

namespace tv {

enum class CursorShape { hidden, underline, block };

class Driver {
 public:
  virtual ~Driver() = default;

  // Current screen size in cells.
  virtual TPoint size() const = 0;

  // Brings the real screen in line with screen, writing only the cells that
  // changed since the last flush (all of them after invalidate()).
  virtual void flush(const TScreenBuffer& screen) = 0;
  // Forgets what is on the real screen, so the next flush writes every cell.
  virtual void invalidate() = 0;

  virtual void setCursor(TPoint where, CursorShape shape) = 0;

  // The next input event, waiting at most timeout_ms milliseconds (-1: no
  // limit); nothing when the time ran out. A change of the screen's size is
  // reported as the command event cmScreenChanged. Mouse positions are
  // screen coordinates.
  virtual std::optional<TEvent> getEvent(int timeout_ms) = 0;
  // Whether getEvent(0) would give an event at once (input typed ahead or
  // pasted, a size change). The program draws only when nothing is at hand,
  // so that a burst of input is drawn once, after its last event.
  virtual bool inputAtHand() = 0;

  // Asks for the dense screen (about 50 lines) or for the starting size; the
  // size actually obtained is what size() reports afterwards.
  virtual void requestScreenMode(bool dense) = 0;

  // Gives the terminal back to a child program and takes it again afterwards
  // (the screen is then redrawn in full).
  virtual void suspend() = 0;
  virtual void resume() = 0;

  // Whether the screen shows colours (otherwise the monochrome scheme).
  virtual bool hasColors() const = 0;
};

}  // namespace tv
