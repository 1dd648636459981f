#pragma once
// Running a part of a test in a child process of its own, and as a user whom
// file modes bind: the tests may run as root, for whom a read-only file or
// folder is writable.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace test {

// The unprivileged user (and group) the cases that need modes to bind run as.
inline constexpr uid_t kUnprivileged = 65534;

// Runs fn in a forked child, as kUnprivileged when unprivileged is set and
// the test runs as root; what fn returned, or nothing when the child failed.
// fn must not touch the test's expectations (they are the child's): it
// reports in its result.
inline std::optional<std::string> InChild(const std::function<std::string()>& fn, bool unprivileged) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 || ::setuid(kUnprivileged) != 0)) {
      ::_exit(99);
    }
    const std::string told = fn();
    [[maybe_unused]] const ssize_t n = ::write(fds[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string told;
  char block[256];
  for (ssize_t n; (n = ::read(fds[0], block, sizeof block)) > 0;) told.append(block, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return told;
}

// InChild(fn) as kUnprivileged; "child failed" when the child failed.
inline std::string Unprivileged(const std::function<std::string()>& fn) {
  return InChild(fn, true).value_or("child failed");
}

}  // namespace test
