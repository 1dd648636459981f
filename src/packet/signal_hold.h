#pragma once
// Holds back the signals that end a program (hangup, interrupt, quit,
// terminate) while a send writes <ID>.MSG and packs it: ended half way, the
// send left a message without its body (every later send then refused the
// file as damaged) or a batch in the file that the next send packed. A
// signal that arrives meanwhile stays pending and takes effect on release,
// once the packet is whole again. Programs started meanwhile get the signals
// as usual (RunProgram gives them an empty mask), so an interrupt from the
// keyboard still stops the archiver and the send fails cleanly.

#include <signal.h>

namespace packet {

class SignalHold {
 public:
  SignalHold() = default;
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
  ~SignalHold() { Release(); }

  void Hold();
  // Restores the signal mask from before Hold; pending signals arrive now.
  void Release();
  bool held() const { return held_; }

 private:
  sigset_t before_{};
  bool held_ = false;
};

}  // namespace packet
