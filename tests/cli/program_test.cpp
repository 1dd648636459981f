// The built program itself: main hands its arguments to the command line and
// returns its status, and the screen does not start.

#include <gtest/gtest.h>

#include <string>

#include "packet/run_program.h"
#include "packet_test_support.h"

namespace cli {
namespace {

TEST(Program, RunsTheCommandLineAndReturnsItsStatus) {
  const std::string program = TARVIK_PROGRAM;
  packet_test::ScratchDir dir;
  packet_test::WriteFile("a.job", "Bookkeeper needed.\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;  // standard output and error together
  } cases[] = {
      {{"--version"}, 0, "Tarvik 1.00\u00DF\n"},
      {{"send", "--user", "SAMPLE USER", "a.job"}, 0, "Message 1: a.job (138 bytes)\nDALVEX.REP holds 1 message.\n"},
      {{"send", "a.job"}, 1, "tarvik: --user: Field can not be blank.\n"},
      {{"bogus"}, 2, "tarvik: unknown command \"bogus\"; try \"tarvik --help\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const packet::RunResult run = packet::RunProgram(program, c.args);
    EXPECT_EQ(run.start_error, 0);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.output, c.output);
  }
  EXPECT_EQ(packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG").size(), 4u * 128u);
}

TEST(Program, OutputThatCannotBeWrittenIsAFailure) {
  const std::string program = TARVIK_PROGRAM;
  // The shell sends standard output to a full device; the message arrives on
  // standard error, which the run captures.
  const packet::RunResult run = packet::RunProgram("/bin/sh", {"-c", "exec \"$0\" --help > /dev/full", program});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, "tarvik: cannot write the output: No space left on device\n");
}

// The batch is in the packet whatever becomes of its report: the status
// says so (not 1, "nothing was added", after which a script would send it
// again), and the report is said on standard error instead.
TEST(Program, ASendWhoseReportCannotBeWrittenSaysWhatBecameOfTheBatch) {
  const std::string program = TARVIK_PROGRAM;
  packet_test::ScratchDir dir;
  packet_test::WriteFile("a.job", "Bookkeeper needed.\n");
  struct Case {
    const char* output;
    const char* redirection;
    const char* reason;
  } cases[] = {{"full", "> /dev/full", "No space left on device"}, {"closed", ">&-", "Bad file descriptor"}};
  int sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const packet::RunResult run = packet::RunProgram(
        "/bin/sh",
        {"-c", std::string("exec \"$0\" send --user 'SAMPLE USER' --again a.job ") + c.redirection, program});
    ++sent;
    EXPECT_EQ(run.exit_status, 5);
    const std::string report = "Message " + std::to_string(sent) + ": a.job (138 bytes)\nDALVEX.REP holds " +
                               std::to_string(sent) + (sent == 1 ? " message.\n" : " messages.\n");
    EXPECT_EQ(run.output, "tarvik: the batch was sent, but standard output did not take its report (" +
                              std::string(c.reason) + "); the report:\n" + report +
                              "tarvik: cannot write the output: " + c.reason + "\n");
    EXPECT_EQ(packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG").size(), (1u + 3u * sent) * 128u);
  }
}

}  // namespace
}  // namespace cli
