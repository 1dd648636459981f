#pragma once
// Runs an outside program with an argument vector (never through a shell),
// its standard input from /dev/null, its output captured, in a session of its
// own without a controlling terminal, and ended when this process ends.

#include <string>
#include <vector>

#include "packet/byte_source.h"

namespace packet {

struct RunResult {
  int start_error = 0;  // errno when the program could not be started, else 0
  int exit_status = 0;  // the exit code of a program that ended normally
  int signal = 0;       // the signal that ended it, or 0
  std::string output;   // standard output and error together (the last 64 KiB);
                        // standard error alone when standard output is taken apart

  bool ok() const { return start_error == 0 && signal == 0 && exit_status == 0; }
  // The last non-blank line of the output, trimmed; empty when none.
  std::string LastLine() const;
};

// Runs the program at path with args after argv[0] (which is path) and the
// program's own environment, and waits for it to end. When standard_output is
// given, it receives the program's whole standard output (for data such as
// "unzip -p" prints) and RunResult::output only its standard error.
RunResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                     std::string* standard_output = nullptr);

// A program whose standard output is read piece by piece as it comes (the
// unpacked member "unzip -p" prints), so that none of it need be held whole.
// Started as RunProgram starts it; its standard error is gathered meanwhile.
class ProgramOutput : public ByteSource {
 public:
  ProgramOutput() = default;
  ProgramOutput(const ProgramOutput&) = delete;
  ProgramOutput& operator=(const ProgramOutput&) = delete;
  ~ProgramOutput() override;

  // Starts the program; false when it could not be (start_error in Finish()).
  bool Start(const std::string& path, const std::vector<std::string>& args);
  // The next bytes of its standard output; got is 0 at its end.
  int Read(char* data, std::size_t size, std::size_t& got) override;
  // Stops reading, waits for the program to end and tells how it ended
  // (output: its standard error). A program still writing is ended by the
  // closed pipe (SIGPIPE). Finishing again gives the same result.
  const RunResult& Finish();

 private:
  RunResult result_;
  int pid_ = -1;
  int diagnostics_fd_ = -1;
  int data_fd_ = -1;
};

}  // namespace packet
