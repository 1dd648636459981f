// The command line alone, linked as the program links it, for the check that
// it pulls in none of the framework's views (check_cli_links_no_view.cmake).
#include <unistd.h>

#include <span>

#include "app/cli/command_line.h"

int main(int argc, char** argv) {
  tv::Output out(STDOUT_FILENO, tv::Output::Flushing::WhenFull);
  tv::Output err(STDERR_FILENO, tv::Output::Flushing::EachLine);
  cli::ScreenStart screen;
  return cli::RunCommandLine(std::span(argv, static_cast<std::size_t>(argc)), out, err, screen).value_or(0);
}
