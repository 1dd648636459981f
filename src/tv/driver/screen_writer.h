#pragma once
// The drawing half of the terminal driver: the bytes, in the terminal's own
// control strings (its terminfo entry), that bring the terminal's picture
// from what it showed after the last update to a new screen buffer. Few
// bytes matter on a slow line and in a terminal multiplexer: only changed
// cells go out, with the shortest cursor moves and colour changes the
// terminal offers, runs of one cell as a repeat, text moved sideways or
// lines moved up and down as the terminal's own insert and delete.

#include <memory>
#include <optional>
#include <string>

#include "tv/core/cells.h"
#include "tv/core/geometry.h"

namespace tv {

// The string capability name of the terminfo entry in force (setupterm),
// without the delays it may ask for; empty where the entry has none.
std::string terminfoString(const char* name);

class TScreenWriter {
 public:
  // Reads the control strings of the terminfo entry in force. repeat_utf8:
  // whether the terminal repeats a character that came as UTF-8 (tmux
  // repeats only an ASCII one). Throws std::runtime_error where the entry
  // cannot position the cursor.
  explicit TScreenWriter(bool repeat_utf8);
  ~TScreenWriter();

  TScreenWriter(const TScreenWriter&) = delete;
  TScreenWriter& operator=(const TScreenWriter&) = delete;

  bool hasColors() const;

  // Appends to out what makes the terminal, of terminal_size cells, show
  // screen and puts the cursor at cursor (nothing: it stays hidden wherever
  // the drawing left it).
  void draw(const TScreenBuffer& screen, TPoint terminal_size, std::optional<TPoint> cursor, std::string& out);

  // The terminal's picture is unknown (a child program drew on it, its size
  // changed): the next draw clears it and writes every cell.
  void invalidate();
  // So are its cursor position and attribute (anything may have been sent
  // in between).
  void forgetCursor();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv
