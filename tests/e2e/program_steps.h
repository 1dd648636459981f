#pragma once
// Steps that many runs of the program in a real terminal take: past the
// welcome dialog it opens with, and a file opened with F3.

#include <chrono>
#include <string_view>

#include "tmux_session.h"

namespace e2e {

// Waits until the welcome dialog shows to its last line, presses Enter and
// waits until it is gone; false when either wait ran out.
inline bool PastTheWelcome(TmuxSession& session) {
  if (!session.WaitFor("posted free.")) return false;
  session.Keys({"Enter"});
  return session.WaitFor("Welcome to Tarvik", std::chrono::seconds(10), false);
}

// Opens file with F3, its name typed into the file dialog, and waits until
// shows (a text of the file) is on the screen; false when a wait ran out.
inline bool OpenWithF3(TmuxSession& session, std::string_view file, std::string_view shows) {
  session.Keys({"F3"});
  if (!session.WaitFor("Open file")) return false;
  session.Type(file);
  session.Keys({"Enter"});
  return session.WaitFor(shows);
}

}  // namespace e2e
