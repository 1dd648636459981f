#pragma once
// A tmux server of the benchmarks' own in a temporary folder (also the
// programs' working folder and HOME), kept alive by an idle session; killed
// at the end, and its folder removed once the programs started in it have
// ended.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace bench {

bool HasTmux();

class TmuxServer {
 public:
  TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  ~TmuxServer();
  const std::string& folder() const { return folder_; }

  // tmux with args on this server; its output, or nothing when it failed.
  std::optional<std::string> Run(std::vector<std::string> args);
  // Starts argv in an 80 x 25 session named name, in folder (the server's
  // folder when empty), with recovery files of its own.
  bool Start(const std::string& name, const std::vector<std::string>& argv, const std::string& folder = {});
  // The pane with its history (the output of a program that ended scrolls
  // there when tmux notes its end).
  std::string Screen(const std::string& name);
  // Polls the pane until every text shows; false after 10 s.
  bool WaitFor(const std::string& name, const std::vector<std::string>& texts);
  void Keys(const std::string& name, const std::vector<std::string>& keys);
  void Type(const std::string& name, const std::string& text);
  // Opens file with F3 in tarvik in session name, its name typed into the
  // file dialog, and waits until shows; false when a wait ran out.
  bool OpenWithF3(const std::string& name, const std::string& file, const std::string& shows);
  int PanePid(const std::string& name);

 private:
  test::ScratchFolder scratch_{"tarvik-bench"};
  std::string folder_ = scratch_.path().string();
  std::vector<int> programs_;  // the process of each session started
};

// Milliseconds from deliver() until pid has not run for 300 ms (its run
// time, /proc/PID/schedstat, polled every millisecond; the time is that of
// its last change), and the CPU time it took meanwhile.
struct Timing {
  double wall_ms, cpu_ms;
};
Timing TimeUntilStill(int pid, const std::function<void()>& deliver);

}  // namespace bench
