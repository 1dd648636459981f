// Tarvik: a command given on the command line runs without the screen;
// without one the full-screen program starts.

#include <iostream>
#include <span>

#include "app/cli/command_line.h"
#include "app/screen_program.h"

int main(int argc, char** argv) {
  if (const auto status = cli::RunCommandLine(std::span(argv, static_cast<std::size_t>(argc)), std::cout, std::cerr)) {
    return *status;
  }
  return app::RunScreenProgram();
}
