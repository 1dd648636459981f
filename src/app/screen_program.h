#pragma once
// The full-screen program on the terminal: the application runs from its
// start-up to a normal quit.

#include <string>

namespace app {

// Starts the terminal driver and runs the application on it, with the
// delivery settings remembered in the profile file (none when empty).
// Returns the program's exit status: 0 after a normal quit, 1 (with the reason on
// standard error) when the terminal cannot be used.
int RunScreenProgram(const std::string& profile);

}  // namespace app
