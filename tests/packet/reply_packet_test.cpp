// The reply message file written through ReplyPacket and packed by the real
// archivers; what a send made is read back from the archive.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "packet/message_walker.h"
#include "packet/reply_packet.h"
#include "packet/run_program.h"
#include "packet_test_support.h"

namespace packet {
namespace {

using packet_test::MessageFileImage;
using packet_test::ReadFile;
using packet_test::SampleHeader;
using packet_test::WriteFile;

// The encoded body as the composition leaves it: the text, then 127 spaces.
std::string BodyBuffer(std::uint16_t body_length, char fill = 'x') {
  // 127 is the most padding that a last 128-byte record can need: a body of 129 bytes takes all
  // 127 spaces to reach 256.
  return std::string(body_length, fill) + std::string(127, ' ');
}

// A failed header write returns at once, so the caller sees the first failure and no body is
// written without its header.
Status Append(ReplyPacket& packet, std::uint16_t body_length) {
  if (Status s = packet.WriteMessageHeader(SampleHeader(body_length)); !s.ok()) return s;
  return packet.WriteMessageBody(BodyBuffer(body_length));
}

// The message file a send packed.
std::string Packed() { return packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG"); }

class ReplyPacketTest : public ::testing::Test {
 protected:
  // The tests use bare names such as DALVEX.MSG, so this folder has to be the current one while a
  // test runs.
  packet_test::ScratchDir dir_;
  PackerConfig config_ = packet_test::RealArchivers();
};

// Pins the layout byte for byte: 128 bytes of header block, 128 of message header, 300 of body and
// 84 spaces that fill the third body record make 640.
TEST_F(ReplyPacketTest, WorkedExampleFileOf640Bytes) {
  ReplyPacket packet(config_);
  ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
  std::string body(300, 'B');
  body[299] = '\xE3';
  ASSERT_TRUE(packet.WriteMessageHeader(SampleHeader(300)).ok());
  EXPECT_EQ(packet.MsgCounter(), 1);
  // 300 bytes fill two records and 44 bytes of a third, so the count rounds up. The header's own
  // count field holds 4, because it includes the header record.
  EXPECT_EQ(packet.BodyBlocks(), 3);
  ASSERT_TRUE(packet.WriteMessageBody(body + std::string(127, ' ')).ok());
  ASSERT_TRUE(packet.CloseReplyPacket().ok());

  // The fields have fixed widths and no separators, so date and time touch, and both names and the
  // subject take 25 bytes each. The four raw bytes are two 16-bit numbers, low byte first:
  // conference 3 and logical number 1. Their explicit length of 4 is needed because a zero byte
  // would otherwise end the string.
  const std::string header = std::string(" 3      06-15-2414:05QUORVEN") + std::string(18, ' ') + "SAMPLE USER" +
                             std::string(14, ' ') + "##Position/Contract Avail" + std::string(12, ' ') +
                             "0       4     \xE1" + std::string("\x03\x00\x01\x00", 4) + " ";
  ASSERT_EQ(header.size(), 128u);
  const std::string expected = "DALVEX" + std::string(122, ' ') + header + body + std::string(84, ' ');
  EXPECT_EQ(Packed(), expected);
  EXPECT_FALSE(std::filesystem::exists("DALVEX.MSG"));
}

TEST_F(ReplyPacketTest, TheNameInTheFirstBlockIsInCodePage437) {
  // The files are named as the name is given (UTF-8); the packet carries it
  // in its own character set, as it carries every text.
  ReplyPacket packet(config_);
  ASSERT_TRUE(packet.OpenReplyPacket("CAF\u00C9").ok());
  ASSERT_TRUE(Append(packet, 10).ok());
  ASSERT_TRUE(packet.CloseReplyPacket().ok());
  // The accented letter is two bytes in the UTF-8 file name but the single byte 0x90 in the block,
  // so 124 spaces, not 123, complete the 128 bytes.
  EXPECT_EQ(packet_test::UnzipMember("CAF\u00C9.REP", "CAF\u00C9.MSG").substr(0, 128),
            "CAF\x90" + std::string(124, ' '));
}

TEST_F(ReplyPacketTest, EdgeCasesOfTheFileBeforeTheSend) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // none: no file
    std::uint16_t body_length;
    // Zero where before cannot hold a header block, so that a new one is written. Otherwise it
    // covers the header block and the whole messages: {2, 4} keeps 1 + 2 + 4 = 7 records, while
    // the text "partial" after {2} is dropped.
    std::size_t kept;  // leading bytes of before that stay
    std::uint16_t logical_number;
    // The kept records, or one new header block, plus a header record and the body rounded up to
    // records: a body of 129 in a new file gives 1 + 1 + 2 = 4.
    std::size_t size_after;
  } cases[] = {
      {"fresh file", std::nullopt, 300, 0, 1, 5 * 128},
      {"empty file", std::string(), 10, 0, 1, 3 * 128},
      {"short file", std::string(127, 'z'), 10, 0, 1, 3 * 128},
      {"header block only", MessageFileImage("OTHER", {}), 10, 128, 1, 3 * 128},
      {"two messages of 2 and 4", MessageFileImage("DALVEX", {2, 4}), 10, 7 * 128, 3, 9 * 128},
      {"partial trailing record", MessageFileImage("DALVEX", {2}) + "partial", 10, 3 * 128, 2, 5 * 128},
      {"body of 1", std::nullopt, 1, 0, 1, 3 * 128},
      {"body of 128", std::nullopt, 128, 0, 1, 3 * 128},
      {"body of 129", std::nullopt, 129, 0, 1, 4 * 128},
  };
  // The file before the send as a failed pack left it beside the archive,
  // and as the archive holds it (the send's own writes then tell the size
  // and CRC-32 that the new archive must show).
  for (const bool in_archive : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (in_archive ? ", in the archive" : ", beside it"));
      // An archive left by the previous case would supply its messages to this one and shift the
      // expected numbers and sizes.
      std::filesystem::remove("DALVEX.REP");
      if (c.before) WriteFile("DALVEX.MSG", *c.before);
      if (c.before && in_archive) {
        ASSERT_TRUE(RunProgram(config_.ZipPath, {"-q", "DALVEX.REP", "DALVEX.MSG"}).ok());
        // With the loose file gone, the open can find the earlier messages in the archive alone.
        std::filesystem::remove("DALVEX.MSG");
      }
      ReplyPacket packet(config_);
      ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
      ASSERT_TRUE(Append(packet, c.body_length).ok());
      EXPECT_EQ(packet.MsgCounter(), c.logical_number);
      ASSERT_TRUE(packet.CloseReplyPacket().ok());

      const std::string after = Packed();
      ASSERT_EQ(after.size(), c.size_after);
      if (c.kept > 0) {
        EXPECT_EQ(after.substr(0, c.kept), c.before->substr(0, c.kept));
      } else {
        EXPECT_EQ(after.substr(0, 128), "DALVEX" + std::string(122, ' '));
      }
      // When nothing is kept the new message still follows a fresh header block, so its header is
      // at 128 at the earliest.
      const std::size_t header_at = std::max<std::size_t>(c.kept, 128);
      const auto header = std::span<const char>(after).subspan(header_at).first<kRecordSize>();
      EXPECT_EQ(BinaryField(header, HeaderField::kLogicalNumber), c.logical_number);
      const std::string body = after.substr(header_at + 128);
      // The buffer carries more spaces than the file needs, so it is cut to the stored size: for a
      // body of 10, the 137 bytes are compared up to 128, padding included.
      EXPECT_EQ(body, BodyBuffer(c.body_length).substr(0, body.size()));
      EXPECT_TRUE(SkipToMessage(after, "DALVEX.MSG").status.ok());
    }
  }
}

TEST_F(ReplyPacketTest, BatchAppendsManyMessagesInOneOpen) {
  WriteFile("DALVEX.MSG", MessageFileImage("DALVEX", {2}));
  ReplyPacket packet(config_);
  ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
  for (std::uint16_t length : {5, 200, 128}) ASSERT_TRUE(Append(packet, length).ok());
  // Counts the messages of this open. The one already in the file is not among them, but the walk
  // below finds it too and reports 4.
  EXPECT_EQ(packet.BatchMessages(), 3u);
  ASSERT_TRUE(packet.CloseReplyPacket().ok());
  const std::string after = Packed();
  const WalkResult walk = SkipToMessage(after, "DALVEX.MSG");
  EXPECT_EQ(walk.messages, 4u);
  // Three records were there. Bodies of 5, 200 and 128 bytes take 1, 2 and 1 records, plus a
  // header record each; an exact 128 gets no extra padding record.
  EXPECT_EQ(after.size(), (3 + 2 + 3 + 2) * 128u);
}

TEST_F(ReplyPacketTest, DamagedFileIsRefusedAndLeftAlone) {
  std::string damaged = MessageFileImage("DALVEX", {2, 3});
  // Record 3 is the header of the second message, after the header block and a message of two
  // records. Zero cannot be valid, as the count includes the header record itself.
  damaged.replace(3 * 128 + Span(HeaderField::kBlockCount).offset, 6, "0     ");
  WriteFile("DALVEX.MSG", damaged);
  ReplyPacket packet(config_);
  const Status s = packet.OpenReplyPacket("DALVEX");
  EXPECT_EQ(s.kind, ErrorKind::kDamaged);
  EXPECT_NE(s.text.find("record 3"), std::string::npos) << s.text;
  EXPECT_FALSE(packet.IsOpen());
  EXPECT_EQ(ReadFile("DALVEX.MSG"), damaged);
}

TEST_F(ReplyPacketTest, HostileNamesAreRefusedBeforeAnyFileIsTouched) {
  // The names become file names and archiver arguments, where zip and unzip take a leading "-" for
  // an option and * ? [ ] for patterns.
  const char* names[] = {"",        "   ",  "../DALVEX", "a/b",      "-o",         "--version",
                         ".hidden", ".",    "..",        "DAL\nVEX", "DAL\x1b[2J", "\tTAB",
                         "DAL\x7f", "DAL*", "D?LVEX",    "D[A]LVEX", "DAL\\VEX"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ReplyPacket packet(config_);
    const Status s = packet.OpenReplyPacket(name);
    EXPECT_EQ(s.kind, ErrorKind::kBadName);
    EXPECT_NE(s.text.find("cannot be used"), std::string::npos);
    // Checked while the packet object still exists, so a lock or temporary file that it would
    // clean up later shows here too.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  }
  ReplyPacket packet(config_);
  EXPECT_EQ(packet.OpenReplyPacket("-o").text, "The packet name \"-o\" cannot be used: it begins with \"-\" or \".\".");
  // Unlike the refusals before and after it, this text leaves the name out, so the control
  // character does not get into the message.
  EXPECT_EQ(packet.OpenReplyPacket("DAL\nVEX").text, "The packet name cannot be used: it holds a control character.");
  EXPECT_EQ(packet.OpenReplyPacket("D[A]LVEX").text,
            "The packet name \"D[A]LVEX\" cannot be used: it holds a wildcard character (* ? [ ] \\).");
  // Trailing spaces are not part of the name.
  ASSERT_TRUE(packet.OpenReplyPacket("DALVEX  ").ok());
  EXPECT_EQ(packet.MsgName(), "DALVEX.MSG");
}

// Fails the chosen write; before that, a short write when asked.
class FailingFile : public PosixFile {
 public:
  FailingFile(int fail_at, int error, bool short_first) : fail_at_(fail_at), error_(error), short_first_(short_first) {}
  int WriteAt(std::uint64_t offset, const char* data, std::size_t length, std::size_t& n) override {
    ++writes_;
    // Half of the data goes through the real write, and n reports the smaller count without an
    // error. The next call is past fail_at_ and returns the error, so the failure comes with a
    // torn record already written.
    if (writes_ == fail_at_ && short_first_ && length > 1) {
      return PosixFile::WriteAt(offset, data, length / 2, n);
    }
    // The error stays for the later writes as well, as on a disk that remains full; a retry cannot
    // get past it.
    if (writes_ >= fail_at_) return error_;
    return PosixFile::WriteAt(offset, data, length, n);
  }

 private:
  int fail_at_, error_;
  bool short_first_;
  int writes_ = 0;
};

TEST_F(ReplyPacketTest, FailedWritesLeaveTheFileAsBefore) {
  struct Case {
    const char* name;
    std::optional<std::string> before;
    // A new or replaced file takes write 1 for its header block, 2 for the message header and 3
    // for the body. An existing file starts with the message header, so the third message of a
    // batch begins at write 5.
    int fail_at;  // counting writes of the open (its header block too)
    bool short_first;
  } cases[] = {
      {"header write, existing file", MessageFileImage("DALVEX", {2, 4}), 1, false},
      {"body write, existing file", MessageFileImage("DALVEX", {2, 4}), 2, false},
      {"short body write", MessageFileImage("DALVEX", {2, 4}), 2, true},
      {"third message of a batch", MessageFileImage("DALVEX", {2}), 5, false},
      {"partial trailing record", MessageFileImage("DALVEX", {2}) + "partial", 1, true},
      {"header block of a new file", std::nullopt, 1, true},
      {"body of a new file", std::nullopt, 3, false},
      {"short file replaced", std::string(100, 's'), 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("DALVEX.MSG");
    if (c.before) WriteFile("DALVEX.MSG", *c.before);
    // The second argument is the factory from which the packet gets its file; a new FailingFile
    // starts counting at zero for the case.
    ReplyPacket packet(config_, [&] { return std::make_unique<FailingFile>(c.fail_at, ENOSPC, c.short_first); });
    Status s = packet.OpenReplyPacket("DALVEX");
    // Three messages are enough to reach write 5, the latest failure in the table. The loop is
    // skipped when the open itself fails on the header block.
    for (int i = 0; i < 3 && s.ok(); ++i) s = Append(packet, 200);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.kind, ErrorKind::kIo);
    EXPECT_EQ(s.text, "Cannot write DALVEX.MSG: No space left on device.");
    // The failing call has closed the packet and rolled it back by itself; the test makes no
    // cancel.
    EXPECT_FALSE(packet.IsOpen());
    if (c.before) {
      // The contents count, not just the size: in the partial record case the new header belongs
      // where "partial" stood, so restoring the length alone would not bring those seven bytes
      // back.
      EXPECT_EQ(ReadFile("DALVEX.MSG"), *c.before);
    } else {
      EXPECT_FALSE(std::filesystem::exists("DALVEX.MSG"));
    }
  }
}

TEST_F(ReplyPacketTest, CancelRollsTheBatchBack) {
  const std::string before = MessageFileImage("DALVEX", {3}) + "tail";
  WriteFile("DALVEX.MSG", before);
  {
    ReplyPacket packet(config_);
    ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
    ASSERT_TRUE(packet.CancelReplyPacket().ok());
  }
  EXPECT_EQ(ReadFile("DALVEX.MSG"), before);  // nothing written: the tail stays
  {
    ReplyPacket packet(config_);
    ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
    // The new message takes the place of "tail", so the destructor has to undo the append and
    // restore these four bytes.
    ASSERT_TRUE(Append(packet, 10).ok());
  }  // destroyed while open
  EXPECT_EQ(ReadFile("DALVEX.MSG"), before);
  {
    ReplyPacket packet(config_);
    ASSERT_TRUE(packet.OpenReplyPacket("FRESH").ok());
    ASSERT_TRUE(packet.CancelReplyPacket().ok());
  }
  // There was no file before the open, so undoing it has to leave none, not even one with a lone
  // header block.
  EXPECT_FALSE(std::filesystem::exists("FRESH.MSG"));
}

TEST_F(ReplyPacketTest, DirectoryInTheWay) {
  std::filesystem::create_directory("DALVEX.MSG");
  ReplyPacket packet(config_);
  const Status s = packet.OpenReplyPacket("DALVEX");
  EXPECT_EQ(s.text, "Cannot use DALVEX.MSG: it is not a regular file.");
  EXPECT_TRUE(std::filesystem::is_directory("DALVEX.MSG"));
}

TEST_F(ReplyPacketTest, FifoOrDeviceInTheWayIsRefused) {
  // A plain open of a FIFO blocks until the other end is opened, so an open that did not deal with
  // the file type could hang this test. NULL.MSG is a symbolic link, and the refusal depends on
  // the device it leads to.
  ASSERT_EQ(::mkfifo("FIFO.MSG", 0644), 0);
  std::filesystem::create_symlink("/dev/null", "NULL.MSG");
  for (const char* id : {"FIFO", "NULL"}) {
    SCOPED_TRACE(id);
    ReplyPacket packet(config_);
    const Status s = packet.OpenReplyPacket(id);
    EXPECT_EQ(s.kind, ErrorKind::kIo);
    EXPECT_EQ(s.text, "Cannot use " + std::string(id) + ".MSG: it is not a regular file.");
    EXPECT_FALSE(packet.IsOpen());
  }
  EXPECT_EQ(std::filesystem::status("FIFO.MSG").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink("NULL.MSG"));
}

TEST_F(ReplyPacketTest, ReadOnlyFileIsRefused) {
  const std::string before = MessageFileImage("DALVEX", {2});
  WriteFile("DALVEX.MSG", before);
  ::chmod("DALVEX.MSG", 0444);
  // The last argument makes the child drop to an unprivileged user; root would be let through in
  // spite of mode 0444.
  const Status s = packet_test::RunInChild(
      [&] {
        ReplyPacket packet(config_);
        return packet.OpenReplyPacket("DALVEX");
      },
      0, true);
  EXPECT_EQ(s.kind, ErrorKind::kIo);
  EXPECT_EQ(s.text, "Cannot open DALVEX.MSG: Permission denied.");
  EXPECT_EQ(ReadFile("DALVEX.MSG"), before);
}

// A full disk: the file may grow by less than one message.
TEST_F(ReplyPacketTest, FullDiskCutsTheFileBack) {
  const std::string before = MessageFileImage("DALVEX", {2, 4});
  WriteFile("DALVEX.MSG", before);
  // The child may write files of up to 7 * 128 + 300 = 1196 bytes. The message needs a header
  // record and eight body records, 2048 bytes in all, so the limit falls inside its body.
  const Status s = packet_test::RunInChild(
      [&] {
        ReplyPacket packet(config_);
        Status st = packet.OpenReplyPacket("DALVEX");
        if (st.ok()) st = Append(packet, 1000);
        return st;
      },
      before.size() + 300);
  EXPECT_EQ(s.kind, ErrorKind::kIo);
  // The shortage is imitated by a file size limit, hence this error text instead of the one for a
  // full device.
  EXPECT_EQ(s.text, "Cannot write DALVEX.MSG: File too large.");
  EXPECT_EQ(ReadFile("DALVEX.MSG"), before);
}

// Two sends into one folder would append at the same place and lose a
// message: the second waits for the first and is refused when it stays.
TEST_F(ReplyPacketTest, SecondSendInTheFolderWaitsForTheFirst) {
  // Both packets live in one process, so the lock has to keep apart two holders there as well;
  // POSIX record locks, which belong to the process, would let the second one in.
  ReplyPacket first(config_);
  ReplyPacket second(config_);
  second.SetLockWait(std::chrono::milliseconds(50));
  ASSERT_TRUE(first.OpenReplyPacket("DALVEX").ok());
  ASSERT_TRUE(Append(first, 10).ok());

  const Status busy = second.OpenReplyPacket("DALVEX");
  EXPECT_EQ(busy.kind, ErrorKind::kBusy);
  EXPECT_EQ(busy.text,
            "Another send is writing DALVEX.MSG right now. Nothing was written; "
            "try again when it is done.");
  EXPECT_FALSE(second.IsOpen());

  ASSERT_TRUE(first.CloseReplyPacket().ok());
  ASSERT_TRUE(second.OpenReplyPacket("DALVEX").ok());
  // Right after the open the counter shows the last message already present, here the one the
  // first packet has just packed. The header write then raises it to 2.
  EXPECT_EQ(second.MsgCounter(), 1);
  ASSERT_TRUE(Append(second, 10).ok());
  EXPECT_EQ(second.MsgCounter(), 2);
  ASSERT_TRUE(second.CloseReplyPacket().ok());
  EXPECT_EQ(Packed().size(), 5u * 128);  // header block and two messages of 2 records

  // A refused open, a cancel and a failed write each give the folder back.
  WriteFile("BROKEN.MSG", std::string(128, ' ') + std::string(128, 'x'));
  // The count field holds only x characters. The opens that follow alternate between the two
  // packets, so they succeed only if the other one has released the lock.
  EXPECT_EQ(first.OpenReplyPacket("BROKEN").kind, ErrorKind::kDamaged);
  ASSERT_TRUE(second.OpenReplyPacket("DALVEX").ok());
  ASSERT_TRUE(second.CancelReplyPacket().ok());
  EXPECT_TRUE(first.OpenReplyPacket("DALVEX").ok());
}

// A send ended by a signal half way left a header without its body, and
// every later send refused the file as damaged. The signal now waits for the
// close and ends the program with the packet whole.
TEST_F(ReplyPacketTest, SignalDuringTheSendWaitsForTheClose) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string before = MessageFileImage("DALVEX", {2});
    std::filesystem::remove("DALVEX.REP");
    WriteFile("DALVEX.MSG", before);
    // The signal is meant to end the process that sends, so the send runs in a child and the
    // parent reads how it ended.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ReplyPacket packet(config_);
      if (!packet.OpenReplyPacket("DALVEX").ok() || !packet.WriteMessageHeader(SampleHeader(300)).ok()) {
        ::_exit(2);
      }
      ::kill(::getpid(), sig);
      // The signal has been raised by now, between header and body, yet both calls must still
      // succeed. Exit status 2 or 3 tells which half went wrong.
      if (!packet.WriteMessageBody(BodyBuffer(300)).ok() || !packet.CloseReplyPacket().ok()) {
        ::_exit(3);
      }
      ::_exit(0);  // not reached: the held signal ends the child at the close
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A normal exit, even with status 0, would mean that the signal was swallowed instead of
    // delivered after the close.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
    const std::string after = Packed();
    // One header record and three records for the 300 bytes of body.
    EXPECT_EQ(after.size(), before.size() + 4 * 128);
    EXPECT_EQ(SkipToMessage(after, "DALVEX.MSG").messages, 2u);
    EXPECT_TRUE(SkipToMessage(after, "DALVEX.MSG").status.ok());
  }
}

}  // namespace
}  // namespace packet
