#pragma once
// The full-screen program on the terminal: the application runs from its
// start-up to a normal quit.

namespace app {

// Starts the terminal driver and runs the application on it. Returns the
// program's exit status: 0 after a normal quit, 1 (with the reason on
// standard error) when the terminal cannot be used.
int RunScreenProgram();

}  // namespace app
