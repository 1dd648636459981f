/*
 * Runs a program as the child behind a new pseudo-terminal and plays the terminal at the master
 * end. The constructor fills pid_ and master_, which the other methods rely on; when the fork
 * fails both are -1. Sending and reading share the one descriptor, and the destructor kills and
 * reaps the child before closing it.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "support/proc_field.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& cwd,
                       const std::vector<std::string>& env, int columns, int rows) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> env_text = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  // A variable of env replaces the inherited one (getenv takes the first).
  const auto given = [&env](const char* entry) {
    const std::string_view name(entry, std::strcspn(entry, "="));
    return std::any_of(env.begin(), env.end(), [name](const std::string& e) {
      // The '=' must follow directly, so "PATHX=1" in env does not displace an inherited
      // "PATH=/bin".
      return e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '=';
    });
  };
  for (char** e = environ; *e != nullptr; ++e) {
    // LC_ALL is dropped because it would override the LANG set above.
    if (std::strncmp(*e, "TERM=", 5) != 0 && std::strncmp(*e, "LANG=", 5) != 0 && std::strncmp(*e, "LC_ALL=", 7) != 0 &&
        std::strncmp(*e, "TMUX=", 5) != 0 && !given(*e)) {
      env_text.emplace_back(*e);
    }
  }
  env_text.insert(env_text.end(), env.begin(), env.end());
  std::vector<char*> envp;
  // Pointers are taken only once env_text is complete, since a growing vector moves its strings.
  for (std::string& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_text = argv;
  std::vector<char*> args;
  for (std::string& s : arg_text) args.push_back(s.data());
  args.push_back(nullptr);

  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (::chdir(cwd.c_str()) == 0) ::execve(args[0], args.data(), envp.data());
    // Reached when chdir or execve fails; _exit skips the exit handlers and stdio buffers copied
    // from the parent.
    _exit(127);
  }
  if (pid < 0) {
    master_ = -1;
    return;
  }
  pid_ = pid;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyProgram::~PtyProgram() {
  // The check matters: kill with -1 would signal every process this user may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) ::close(master_);
}

void PtyProgram::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string PtyProgram::ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  std::string text;
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd fd{master_, POLLIN, 0};
    // Each output restarts the quiet wait, but never past the deadline: with 50 ms left and quiet
    // at 200, it waits 50.
    const int ready = ::poll(&fd, 1, static_cast<int>(std::min(left, quiet).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char block[16384];
    const ssize_t n = ::read(master_, block, sizeof block);
    // On Linux the master read fails with EIO once the child's side is closed, so a negative count
    // lands here too.
    if (n <= 0) break;  // the program ended
    text.append(block, static_cast<std::size_t>(n));
  }
  return text;
}

long PtyProgram::ProcField(std::string_view file, std::string_view field) const {
  return test::ProcField(pid_, file, field);
}

}  // namespace e2e
