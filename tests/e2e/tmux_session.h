#pragma once
// A program in a real terminal for end-to-end tests: it runs in an 80 x 25
// pane of a detached tmux server of the session's own (socket and settings
// in a temporary folder), with TERM=xterm-256color and XDG_CONFIG_HOME,
// XDG_STATE_HOME and XDG_DATA_HOME in that folder (so the profile, the
// recovery files and the word list are never the user's, nor another
// session's). Keys go in with tmux send-keys, the screen comes back with
// capture-pane. Every wait has a time limit, so a test never hangs. When the
// session ends, the server is killed and its folder removed once a program
// still running there, hung up on, has ended. After the program ends, the
// pane shows its exit status and stays until the session ends.

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_folder.h"

namespace e2e {

class TmuxSession {
 public:
  // Whether tmux can be run here (tests skip without it).
  static bool Available();

  // Starts argv (argv[0] a path; no shell) in directory cwd, with the
  // variables env ("NAME=value") set for it on top of this process's
  // environment and of the session's own (env may replace those).
  // started() tells whether the server came up.
  TmuxSession(const std::vector<std::string>& argv, const std::string& cwd, const std::vector<std::string>& env = {});
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession();

  bool started() const { return started_; }

  // Keys by their tmux names ("Enter", "F9", "M-x" for Alt+X, "C-y").
  void Keys(std::initializer_list<std::string_view> keys);
  // The characters of text typed as they are.
  void Type(std::string_view text);

  // The pane's rows, trailing spaces cut.
  std::vector<std::string> Screen();
  // The rows joined by line ends (for failure messages).
  std::string ScreenText();
  // The pane as tmux redraws it, colours included (as SGR sequences), once
  // it has stood still for a moment.
  std::string SettledPicture();
  // Changes the pane's size, as a user resizing the terminal does, and gives
  // the program a moment to follow.
  void Resize(int columns, int rows);

  // Waits until text shows (or, with shown false, no longer shows) anywhere
  // on the screen; false when the limit passed first.
  bool WaitFor(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(10), bool shown = true);
  // Waits until the program ended and returns its exit status (128 + n after
  // signal n); nothing when it was still running at the limit.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));

  // The program's process id (the child of the pane's shell), or nothing.
  std::optional<int> ProgramPid();
  // The terminal device of the pane ("/dev/pts/N").
  std::string PaneTty();
  // Closes the pane's terminal, as closing a terminal window does (the
  // program gets its hang-up); the session is gone afterwards.
  void CloseTerminal();

 private:
  // Runs tmux with args on the session's server; its standard output, or
  // nothing when tmux failed.
  std::optional<std::string> Tmux(std::vector<std::string> args);
  // A value of the pane by its tmux format ("#{pane_pid}"); "" when none.
  std::string Pane(const std::string& format);

  std::string tmux_path_;
  // The socket, the settings file and the program's own XDG folders.
  test::ScratchFolder scratch_{"tarvik-tmux"};
  std::string folder_ = scratch_.path().string();
  std::string socket_ = folder_ + "/socket";
  bool started_ = false;
};

}  // namespace e2e
