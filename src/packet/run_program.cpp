#include "packet/run_program.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace packet {

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads both pipes until both end; only the diagnostics are cut to their last
// kOutputKept bytes.
void Drain(int diagnostics_fd, std::string& diagnostics, int data_fd, std::string* data) {
  pollfd fds[2] = {{diagnostics_fd, POLLIN, 0}, {data_fd, POLLIN, 0}};
  std::string* sinks[2] = {&diagnostics, data};
  int open_fds = data_fd >= 0 ? 2 : 1;
  char chunk[65536];
  while (open_fds > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        --open_fds;
        continue;
      }
      sinks[i]->append(chunk, static_cast<std::size_t>(got));
      if (i == 0 && diagnostics.size() > 2 * kOutputKept) {
        diagnostics.erase(0, diagnostics.size() - kOutputKept);
      }
    }
  }
}

}  // namespace

std::string RunResult::LastLine() const {
  std::size_t end = output.size();
  while (end > 0) {
    const std::size_t begin = output.rfind('\n', end - 1);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    const std::size_t first = output.find_first_not_of(" \t\r", from);
    if (first != std::string::npos && first < end) {
      const std::size_t last = output.find_last_not_of(" \t\r", end - 1);
      return output.substr(first, last - first + 1);
    }
    if (begin == std::string::npos) break;
    end = begin;
  }
  return {};
}

RunResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                     std::string* standard_output) {
  RunResult result;
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out_pipe[2] = {-1, -1};
  int data_pipe[2] = {-1, -1};
  int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int* all_fds[] = {&null_fd, &out_pipe[0], &out_pipe[1], &data_pipe[0], &data_pipe[1]};
  if (null_fd < 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 ||
      (standard_output != nullptr && ::pipe2(data_pipe, O_CLOEXEC) != 0)) {
    result.start_error = errno;
    for (int* fd : all_fds) CloseIfOpen(*fd);
    return result;
  }

  // The program runs in a session of its own, without a controlling terminal,
  // so that it can ask nothing (an archiver reads a password from the
  // terminal, not from its standard input) and no key press meant for the
  // program reaches it; it starts with no signal blocked, whatever a send
  // holds back (SignalHold). It ends when this process ends, even when this
  // one is killed outright, so no archiver works on in a folder that nobody
  // holds. A failed exec reports its errno through a close-on-exec pipe.
  int exec_pipe[2] = {-1, -1};
  if (::pipe2(exec_pipe, O_CLOEXEC) != 0) {
    result.start_error = errno;
    for (int* fd : all_fds) CloseIfOpen(*fd);
    return result;
  }
  const pid_t parent = ::getpid();
  const int output_fd = data_pipe[1] >= 0 ? data_pipe[1] : out_pipe[1];
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent ended before the line above
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(null_fd, 0);
    ::dup2(output_fd, 1);
    ::dup2(out_pipe[1], 2);
    ::execv(path.c_str(), argv.data());
    const int e = errno;
    [[maybe_unused]] const ssize_t told = ::write(exec_pipe[1], &e, sizeof e);
    ::_exit(127);
  }
  const int fork_error = pid < 0 ? errno : 0;
  for (int* fd : {&null_fd, &out_pipe[1], &data_pipe[1], &exec_pipe[1]}) CloseIfOpen(*fd);
  int spawn_error = fork_error;
  if (pid > 0) {
    int e = 0;
    ssize_t got;
    do {
      got = ::read(exec_pipe[0], &e, sizeof e);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof e)) spawn_error = e;
  }
  CloseIfOpen(exec_pipe[0]);
  if (spawn_error != 0) {
    result.start_error = spawn_error;
    for (int* fd : all_fds) CloseIfOpen(*fd);
    if (pid > 0) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    return result;
  }

  if (standard_output != nullptr) standard_output->clear();
  Drain(out_pipe[0], result.output, data_pipe[0], standard_output);
  CloseIfOpen(out_pipe[0]);
  CloseIfOpen(data_pipe[0]);
  if (result.output.size() > kOutputKept) result.output.erase(0, result.output.size() - kOutputKept);

  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) {
    result.start_error = errno;  // the ending cannot be known, so it is no success
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  } else {
    result.exit_status = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace packet
