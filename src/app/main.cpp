// Tarvik: a command given on the command line runs without the screen;
// without one the full-screen program starts.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "app/cli/command_line.h"
#include "app/screen_program.h"
#include "tv/core/output.h"

namespace {

int Run(int argc, char** argv) {
  std::optional<int> status;
  cli::ScreenStart screen;
  {
    tv::Output out(STDOUT_FILENO, tv::Output::Flushing::WhenFull);
    tv::Output err(STDERR_FILENO, tv::Output::Flushing::EachLine);
    err.EscapeControls();
    err.Tie(&out);
    status = cli::RunCommandLine(std::span(argv, static_cast<std::size_t>(argc)), out, err, screen);
    // Output that did not arrive (a full disk, a closed descriptor) is a failure.
    if (status && !out.flush()) {
      err << "tarvik: cannot write the output: " << std::strerror(out.error()) << '\n';
      if (*status == 0) status = 1;
    }
  }
  return status ? *status : app::RunScreenProgram(screen.profile);
}

// A standard descriptor that the program was started without (">&-") is
// held by /dev/null opened for reading, so that no file the program opens
// takes its number and receives its output: a write to it still fails (as
// for a closed one), and the output's failure is told as such.
void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  // Memory that runs out where nothing else catches it ends the program with
  // a sentence instead of an abort; the screen is given back on the way out.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    tv::Output err(STDERR_FILENO, tv::Output::Flushing::EachLine);
    err << "tarvik: There is not enough memory to go on.\n";
    return 1;
  }
}
