#include "packet/run_program.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

  // posix_spawn shares the parent's memory until the exec instead of copying
  // its page tables as fork would, and reports a failed exec itself.
  // The program starts with no signal blocked, whatever a send holds back
  // (SignalHold): an interrupt from the keyboard stops it as it would alone.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  pid_t pid = -1;
  int spawn_error = ::posix_spawn_file_actions_init(&actions);
  if (spawn_error == 0 && (spawn_error = ::posix_spawnattr_init(&attributes)) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
  }
  if (spawn_error == 0) {
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    ::posix_spawn_file_actions_adddup2(&actions, null_fd, 0);
    ::posix_spawn_file_actions_adddup2(&actions, data_pipe[1] >= 0 ? data_pipe[1] : out_pipe[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 2);
    spawn_error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
  }
  for (int* fd : {&null_fd, &out_pipe[1], &data_pipe[1]}) CloseIfOpen(*fd);
  if (spawn_error != 0) {
    result.start_error = spawn_error;
    for (int* fd : all_fds) CloseIfOpen(*fd);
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
