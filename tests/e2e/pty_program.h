#pragma once
// A program on a pseudo-terminal that the caller plays the terminal of: it
// starts argv (no shell) on a fresh pty of the given size with TERM and the
// other variables set, hands it bytes as typed keys and reads everything it
// writes. Every read has a time limit; the program is killed and reaped when
// the object goes.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class PtyProgram {
 public:
  // env ("NAME=value") comes on top of this process's environment (replacing
  // a variable of the same name), after TERM=xterm-256color and LANG=C.UTF-8.
  // started() tells whether it runs.
  PtyProgram(const std::vector<std::string>& argv, const std::string& cwd, const std::vector<std::string>& env = {},
             int columns = 80, int rows = 25);
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  ~PtyProgram();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Bytes as the terminal sends them for keys.
  void Send(std::string_view bytes);
  // Everything the program writes from now until it has written nothing for
  // quiet (or limit has passed).
  std::string ReadUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(200),
                             std::chrono::milliseconds limit = std::chrono::seconds(10));

  // A field of /proc/PID/<file> as a number (kB for sizes): "VmHWM" or
  // "voluntary_ctxt_switches" of "status", "Rss" or "Pss" of
  // "smaps_rollup"; -1 when there is none.
  long ProcField(std::string_view file, std::string_view field) const;

 private:
  pid_t pid_ = -1;
  int master_ = -1;
};

}  // namespace e2e
