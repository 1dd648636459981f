#include "packet/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

namespace packet {

void SignalHold::Hold() {
  if (held_) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&ending, sig);
  held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &before_) == 0;
}

void SignalHold::Release() {
  if (!held_) return;
  held_ = false;
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace packet
