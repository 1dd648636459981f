/*
 * Blocks the ending signals in the calling thread and saves the earlier mask and SIGXFSZ action
 * for Release to put back. Pending and Take read the system's own set of waiting signals, so they
 * need no object.
 */
#include "packet/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

namespace packet {

namespace {

constexpr int kEnding[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEnding) sigaddset(&set, sig);
  return set;
}

}  // namespace

void SignalHold::Hold() {
  if (held_) return;
  const sigset_t ending = EndingSignals();
  // When the mask cannot be set, held_ stays false and Release later restores nothing.
  held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &before_) == 0;
  if (!held_) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &file_size_before_);
}

void SignalHold::Release() {
  if (!held_) return;
  held_ = false;
  ::sigaction(SIGXFSZ, &file_size_before_, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int SignalHold::Pending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return 0;
  // The order of kEnding decides: with SIGTERM and SIGINT both waiting, SIGINT is returned.
  for (int sig : kEnding) {
    if (sigismember(&pending, sig) == 1) return sig;
  }
  return 0;
}

int SignalHold::Take() {
  const int sig = Pending();
  if (sig == 0) return 0;
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  const timespec now{0, 0};
  return ::sigtimedwait(&one, nullptr, &now) == sig ? sig : 0;
}

}  // namespace packet
