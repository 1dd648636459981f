// Output: what is put in arrives whole and in order, numbers as printed
// digits, and a write that fails is reported rather than lost in silence.

#include "tv/core/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace tv {
namespace {

// Reads from the descriptor's current position, so the caller has to rewind first. A read error
// ends the loop just as the end of the file does.
std::string ReadAll(int fd) {
  std::string text;
  char block[4096];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(n));
  return text;
}

TEST(Output, FormatsTextCharactersAndNumbers) {
  Output out;
  const std::string word = "word";
  // The two limits are the longest numbers each 64-bit type can print, and the last two values
  // send narrower and differently named integer types through the same operator.
  out << "text " << word << ' ' << std::string_view("view") << ' ' << 0 << ' ' << -42 << ' '
      << std::numeric_limits<std::int64_t>::min() << ' ' << std::numeric_limits<std::uint64_t>::max() << ' '
      << static_cast<unsigned short>(65535) << ' ' << std::size_t{7};
  EXPECT_EQ(out.text(), "text word view 0 -42 -9223372036854775808 18446744073709551615 65535 7");
}

TEST(Output, AnOutputOfMessagesEscapesControlCharacters) {
  Output out;
  out << "before ";
  // Escaping starts with what is written after this call. ESC comes out as the four characters
  // \x1B and BEL as \x07, while tab and newline pass unchanged.
  out.EscapeControls();
  out << "tarvik: a\x1B]0;x\a.job\tnot found" << '\n';
  EXPECT_EQ(out.text(), "before tarvik: a\\x1B]0;x\\x07.job\tnot found\n");
}

TEST(Output, WritesEverythingToItsDescriptorInOrder) {
  char name[] = "/tmp/output_test_XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::unlink(name);
  // Many times what the buffer holds, so that it is written out on the way.
  std::string expected;
  {
    // The inner scope matters: the destructor writes out what is still buffered, and that has to
    // happen before the file is rewound and read.
    Output out(fd, Output::Flushing::WhenFull);
    // The lines add up to 428,890 bytes.
    for (int i = 0; i < 40000; ++i) {
      out << "line " << i << '\n';
      expected += "line " + std::to_string(i) + '\n';
    }
  }
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  EXPECT_EQ(ReadAll(fd), expected);
  ::close(fd);
}

TEST(Output, LineByLineWritesEachLineAtOnceAndTiedOutputFirst) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // The write end stays open, so a blocking read on the drained pipe would hang; this way it fails
  // at once and pending() returns.
  ASSERT_EQ(::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK), 0);
  auto pending = [&] {
    std::string text;
    char block[256];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(n));
    return text;
  };
  Output out(pipe_fds[1], Output::Flushing::WhenFull);
  Output err(pipe_fds[1], Output::Flushing::EachLine);
  err.Tie(&out);
  out << "report\n";
  EXPECT_EQ(pending(), "") << "a full-buffered output waits";
  // Without a newline this text stays in err's own buffer, yet writing it already pushes out the
  // tied output.
  err << "tarvik: "
      << "half";
  EXPECT_EQ(pending(), "report\n") << "the tied output goes first";
  err << " and the rest\n";
  EXPECT_EQ(pending(), "tarvik: half and the rest\n");
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

TEST(Output, AFailedWriteIsReportedAndLaterTextDropped) {
  // /dev/full opens normally but fails each write with ENOSPC, so the error shows up only at the
  // flush.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  Output out(full, Output::Flushing::WhenFull);
  out << "lost";
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), ENOSPC);
  out << "also lost";
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), ENOSPC);
  ::close(full);
}

}  // namespace
}  // namespace tv
