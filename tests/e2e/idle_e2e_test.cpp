// The program makes no system call while nothing happens: over an idle
// second on a pseudo-terminal it is never woken (its context switches stay
// as they were), in the states a user leaves it in, a changed listing
// included once its recovery copy is written. A blocked poll() wakes
// for nothing; any timer or periodic wake-up shows as switches.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "packet_test_support.h"
#include "pty_program.h"

namespace {

long Wakeups(const e2e::PtyProgram& program) {
  return program.ProcField("status", "voluntary_ctxt_switches") +
         program.ProcField("status", "nonvoluntary_ctxt_switches");
}

TEST(IdleProgram, IsNeverWokenWhileNothingHappens) {
  packet_test::ScratchDir dir;
  packet_test::WriteFile("a.job", "Bookkeeper needed.\r\nFull time.\r\n");
  struct Case {
    const char* state;
    std::vector<std::string> keys;  // from the welcome dialog, one at a time
    std::string shows;              // what the last answer holds
    int settle_ms = 0;              // waited for after it
  } cases[] = {
      {"welcome dialog", {}, ""},
      {"editor with its cursor", {"\r", "\x1bOR", "a.job", "\r"}, "Bookkeeper needed."},
      {"menu pulled down", {"\r", "\x1bh"}, "rowse docs"},
      {"menu closed by a lone Esc", {"\r", "\x1bh", "\x1b"}, ""},
      // Its recovery copy is written two seconds after the change, and then
      // nothing is due any more.
      {"changed listing after its recovery copy", {"\r", "\x1bOR", "a.job", "\r", "x"}, "x", 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    e2e::PtyProgram program({TARVIK_BINARY}, dir.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
    ASSERT_TRUE(program.started());
    std::string screen = program.ReadUntilQuiet(std::chrono::milliseconds(300));
    ASSERT_NE(screen.find("posted free."), std::string::npos) << screen;
    // The keys one at a time, as typed: each has its answer before the next.
    std::string answer;
    for (const std::string& key : c.keys) {
      program.Send(key);
      answer = program.ReadUntilQuiet(std::chrono::milliseconds(300));
      // A lone Esc too: the program wakes for its delay and then acts.
      EXPECT_FALSE(answer.empty()) << "no answer to a key";
    }
    if (!c.shows.empty()) {
      EXPECT_NE(answer.find(c.shows), std::string::npos) << answer;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(c.settle_ms));
    const long before = Wakeups(program);
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Wakeups(program) - before, 0);
  }
}

}  // namespace
