#include "packet/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

namespace packet {

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;
constexpr int kDataPipeDepth = 1024 * 1024;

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

namespace {

// A started program with its pipes: diagnostics (standard error, and standard
// output too unless data_fd is taken apart).
struct Started {
  pid_t pid = -1;
  int diagnostics_fd = -1;
  int data_fd = -1;
};

// What the child does between its start and the program's exec.
struct ChildSetup {
  const char* path;
  char* const* argv;
  int input_fd;
  int output_fd;
  int error_fd;
  pid_t parent = ::getpid();
  int error = 0;  // why the child could not start the program
};

// The child shares this process's memory until its exec, while the thread
// that started it waits (so no page table is copied, as fork would for the
// whole screen program). It makes system calls only and writes nothing but
// setup.error; the sanitizers' bookkeeping, which is this process's, stays out.
//
// The program runs in a session of its own, without a controlling terminal,
// so that it can ask nothing (an archiver reads a password from the
// terminal, not from its standard input) and no key press meant for the
// program reaches it; it starts with no signal blocked, whatever a send
// holds back (SignalHold). It ends when this process ends, even when this
// one is killed outright, so no archiver works on in a folder that nobody
// holds.
__attribute__((no_sanitize("address", "undefined"))) int ChildMain(void* argument) {
  ChildSetup& setup = *static_cast<ChildSetup*>(argument);
  ::setsid();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != setup.parent) ::_exit(127);  // the parent ended before the line above
  // A handler of this process would run on its memory if a signal came
  // before the exec, which sets them back to the defaults anyway.
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction action;
    if (::sigaction(sig, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    ::sigaction(sig, &action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::dup2(setup.input_fd, 0);
  ::dup2(setup.output_fd, 1);
  ::dup2(setup.error_fd, 2);
  ::execve(setup.path, setup.argv, environ);
  setup.error = errno;
  ::_exit(127);
}

// Starts the child of setup and returns its pid once it has made its exec
// (or failed to: setup.error), or -1 with setup.error when it could not be
// made. No signal reaches this process's handlers in the child meanwhile.
pid_t StartChild(ChildSetup& setup) {
  constexpr std::size_t kChildStack = 32 * 1024;
  alignas(16) char stack[kChildStack];  // this thread waits while the child uses it
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = ::clone(ChildMain, stack + kChildStack, CLONE_VM | CLONE_VFORK | SIGCHLD, &setup);
  if (pid < 0) setup.error = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return pid;
}

// Starts the program; start_error in result when it could not be.
Started Start(const std::string& path, const std::vector<std::string>& args, bool separate_data, RunResult& result) {
  Started started;
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out_pipe[2] = {-1, -1};
  int data_pipe[2] = {-1, -1};
  int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int* all_fds[] = {&null_fd, &out_pipe[0], &out_pipe[1], &data_pipe[0], &data_pipe[1]};
  if (null_fd < 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 || (separate_data && ::pipe2(data_pipe, O_CLOEXEC) != 0)) {
    result.start_error = errno;
    for (int* fd : all_fds) CloseIfOpen(*fd);
    return started;
  }

  ChildSetup setup{path.c_str(), argv.data(), null_fd, data_pipe[1] >= 0 ? data_pipe[1] : out_pipe[1], out_pipe[1]};
  const pid_t pid = StartChild(setup);
  for (int* fd : {&null_fd, &out_pipe[1], &data_pipe[1]}) CloseIfOpen(*fd);
  if (setup.error != 0) {  // set whenever the child was not made, too
    result.start_error = setup.error;
    for (int* fd : all_fds) CloseIfOpen(*fd);
    if (pid > 0) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    return started;
  }
  started.pid = pid;
  started.diagnostics_fd = out_pipe[0];
  started.data_fd = data_pipe[0];
  // A deeper pipe lets the program run ahead while its data is worked on
  // (Linux allows 1 MiB to anyone); the default depth serves otherwise.
  if (started.data_fd >= 0) ::fcntl(started.data_fd, F_SETPIPE_SZ, kDataPipeDepth);
  return started;
}

// Waits for the program's end and puts it into result.
void Wait(pid_t pid, RunResult& result) {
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
}

void KeepLastOutput(std::string& output) {
  if (output.size() > kOutputKept) output.erase(0, output.size() - kOutputKept);
}

}  // namespace

RunResult RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* standard_output) {
  RunResult result;
  Started started = Start(path, args, standard_output != nullptr, result);
  if (started.pid < 0) return result;
  if (standard_output != nullptr) standard_output->clear();
  Drain(started.diagnostics_fd, result.output, started.data_fd, standard_output);
  CloseIfOpen(started.diagnostics_fd);
  CloseIfOpen(started.data_fd);
  KeepLastOutput(result.output);
  Wait(started.pid, result);
  return result;
}

ProgramOutput::~ProgramOutput() { Finish(); }

bool ProgramOutput::Start(const std::string& path, const std::vector<std::string>& args) {
  Finish();
  result_ = RunResult();
  const Started started = packet::Start(path, args, true, result_);
  pid_ = started.pid;
  diagnostics_fd_ = started.diagnostics_fd;
  data_fd_ = started.data_fd;
  return pid_ >= 0;
}

int ProgramOutput::Read(char* data, std::size_t size, std::size_t& got) {
  got = 0;
  // Standard error is read as it comes, so that a program with much to say
  // there is never blocked while its data waits to be read.
  while (data_fd_ >= 0) {
    pollfd fds[2] = {{data_fd_, POLLIN, 0}, {diagnostics_fd_, POLLIN, 0}};
    if (::poll(fds, diagnostics_fd_ >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (diagnostics_fd_ >= 0 && fds[1].revents != 0) {
      char chunk[4096];
      const ssize_t n = ::read(diagnostics_fd_, chunk, sizeof chunk);
      if (n > 0) {
        result_.output.append(chunk, static_cast<std::size_t>(n));
        if (result_.output.size() > 2 * kOutputKept) KeepLastOutput(result_.output);
      } else if (n == 0 || errno != EINTR) {
        CloseIfOpen(diagnostics_fd_);
      }
    }
    if (fds[0].revents == 0) continue;
    const ssize_t n = ::read(data_fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) CloseIfOpen(data_fd_);
    got = static_cast<std::size_t>(n);
    return 0;
  }
  return 0;
}

const RunResult& ProgramOutput::Finish() {
  if (pid_ < 0) return result_;
  // A program whose output is no longer read ends at its next write.
  CloseIfOpen(data_fd_);
  if (diagnostics_fd_ >= 0) {
    Drain(diagnostics_fd_, result_.output, -1, nullptr);
    CloseIfOpen(diagnostics_fd_);
  }
  KeepLastOutput(result_.output);
  Wait(pid_, result_);
  pid_ = -1;
  return result_;
}

}  // namespace packet
