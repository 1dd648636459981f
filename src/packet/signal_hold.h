#pragma once
// Holds back the signals that end a program (hangup, interrupt, quit,
// terminate) while a send changes the packet: ended half way, the send would
// leave its work to chance. A signal that arrives meanwhile stays pending; the
// holder asks for it (Pending) once the outcome is settled, and either takes
// it (Take, so the program can end with a status of its own) or lets it
// arrive on release. A file-size limit (SIGXFSZ) is ignored meanwhile, so
// that a write past it fails and the send rolls back instead of the program
// being killed. Programs started meanwhile get the signals as usual
// (RunProgram gives them an empty mask). Holds nest: an inner release keeps
// what an outer hold holds.

#include <signal.h>

namespace packet {

class SignalHold {
 public:
  SignalHold() = default;
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
  ~SignalHold() { Release(); }

  void Hold();
  // Restores the signal mask and the file-size signal's action from before
  // Hold; pending signals arrive now.
  void Release();
  bool held() const { return held_; }
  // Leaves the signals held when this object ends, for a program that ends
  // right after: a signal that arrives once the outcome was told is then
  // never acted on, and the program's status stays the outcome's.
  void Keep() { held_ = false; }

  // The first held signal that arrived and waits, or 0.
  static int Pending();
  // Takes a waiting held signal so that it never arrives; returns it, or 0.
  static int Take();

 private:
  sigset_t before_{};
  struct sigaction file_size_before_ {};
  bool held_ = false;
};

}  // namespace packet
