// What a change of the packet does to the user's folder: a new packet gets
// the umask's mode and an existing one keeps its mode, owner and group
// through sends and withdrawals; only this program's marked private folders
// are removed as leftovers, file by file; the folder lock works in a folder
// that can be written but not read, where concurrent sends lose nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "packet/folder_lock.h"
#include "packet/private_folder.h"
#include "packet/reply_packet.h"
#include "packet/withdraw.h"
#include "packet_test_support.h"
#include "support/file_mode.h"

namespace packet {
namespace {

namespace fs = std::filesystem;
using packet_test::ReadFile;
using packet_test::WriteFile;
using ::test::ModeOf;

// The unprivileged user that packet_test::RunInChild drops to.
constexpr uid_t kOtherUser = 65534;

// One send of one message into DALVEX.REP.
Status SendOne(const PackerConfig& config, std::chrono::milliseconds lock_wait = std::chrono::seconds(5)) {
  ReplyPacket packet(config);
  packet.SetLockWait(lock_wait);
  if (Status s = packet.OpenReplyPacket("DALVEX"); !s.ok()) return s;
  if (Status s = packet.WriteMessageHeader(packet_test::SampleHeader(40)); !s.ok()) return s;
  if (Status s = packet.WriteMessageBody(std::string(40, 'x') + std::string(127, ' ')); !s.ok()) return s;
  return packet.CloseReplyPacket(PackFailure::kRollBack);
}

std::size_t PackedMessages() {
  return packet_test::Headers(packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG")).size();
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

class PacketFolderTest : public ::testing::Test {
 protected:
  packet_test::ScratchDir dir_;
  PackerConfig config_ = packet_test::RealArchivers();
};

TEST_F(PacketFolderTest, ANewPacketTakesTheUmaskAndAnExistingOneKeepsItsMode) {
  for (const mode_t mask : {022, 027, 002, 077}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    fs::remove("DALVEX.REP");
    const mode_t before = ::umask(mask);
    const Status sent = SendOne(config_);
    ::umask(before);
    ASSERT_TRUE(sent.ok()) << sent.text;
    EXPECT_EQ(ModeOf("DALVEX.REP"), 0666 & ~mask);
  }
  for (const mode_t mode : {0600, 0640, 0664, 0604}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ::chmod("DALVEX.REP", mode);
    ASSERT_TRUE(SendOne(config_).ok());
    EXPECT_EQ(ModeOf("DALVEX.REP"), mode) << "after a send";
    const std::uint32_t first[] = {1};
    ASSERT_TRUE(WithdrawMessages(config_, "DALVEX", first, nullptr).ok());
    EXPECT_EQ(ModeOf("DALVEX.REP"), mode) << "after a withdrawal";
  }
}

TEST_F(PacketFolderTest, RootKeepsTheOwnerAndGroupOfTheUsersPacket) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can send into another user's packet";
  ASSERT_TRUE(SendOne(config_).ok());
  ASSERT_EQ(::chown("DALVEX.REP", kOtherUser, kOtherUser), 0);
  ::chmod("DALVEX.REP", 0600);
  ASSERT_TRUE(SendOne(config_).ok());
  const std::uint32_t first[] = {1};
  ASSERT_TRUE(WithdrawMessages(config_, "DALVEX", first, nullptr).ok());
  const struct stat st = StatOf("DALVEX.REP");
  EXPECT_EQ(st.st_uid, kOtherUser);
  EXPECT_EQ(st.st_gid, kOtherUser);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(PackedMessages(), 1u);
}

TEST_F(PacketFolderTest, OnlyMarkedPrivateFoldersAreRemovedAndOnlyFileByFile) {
  // The user's own: like the program's by name, but not marked, or not of
  // the name exactly.
  for (const std::string name :
       {".tarvik-old-backup", ".tarvik-DALVEX-abc123", ".tarvik-DALVEX-ab.123", ".tarvik--abc123"}) {
    fs::create_directory(name);
    WriteFile(name + "/notes.txt", "mine");
  }
  // An empty one, as a send killed before its mark leaves it; a marked one
  // as a killed send leaves it, and one with a folder inside.
  fs::create_directory(".tarvik-DALVEX-Empty1");
  std::string left, nested;
  ASSERT_TRUE(MakePrivateFolder("DALVEX", "DALVEX.MSG", left).ok());
  WriteFile(left + "/DALVEX.MSG", "half");
  WriteFile(left + "/zi123456", "zip's temporary");
  ASSERT_TRUE(MakePrivateFolder("OTHER", "OTHER.MSG", nested).ok());
  fs::create_directory(nested + "/inner");
  WriteFile(nested + "/inner/keep.txt", "not made here");
  WriteFile(nested + "/OTHER.MSG", "half");

  ASSERT_TRUE(SendOne(config_).ok());
  for (const std::string name :
       {".tarvik-old-backup", ".tarvik-DALVEX-abc123", ".tarvik-DALVEX-ab.123", ".tarvik--abc123"}) {
    EXPECT_EQ(ReadFile(name + "/notes.txt"), "mine") << name;
  }
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(".tarvik-DALVEX-Empty1"));
  EXPECT_EQ(ReadFile(nested + "/inner/keep.txt"), "not made here");
  EXPECT_FALSE(fs::exists(nested + "/OTHER.MSG"));

  EXPECT_TRUE(IsPrivateFolderName(".tarvik-DALVEX-Ab3xY9"));
  EXPECT_FALSE(IsPrivateFolderName(".tarvik-DAL/VEX-Ab3xY9"));
  EXPECT_FALSE(IsPrivateFolderName(".tarvik-DALVEX-Ab3xY"));
  EXPECT_FALSE(IsPrivateFolderName(".tarvik-.hidden-Ab3xY9"));
}

// 40 sends at once into a folder that its user may write but not read: each
// waits for the lock, and every message arrives once.
TEST_F(PacketFolderTest, ConcurrentSendsInAFolderThatCannotBeReadLoseNothing) {
  constexpr int kSends = 40;
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir_.path().c_str(), kOtherUser, kOtherUser), 0);
  }
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0300), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kSends; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (root && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) ::_exit(99);
      const Status s = SendOne(config_, std::chrono::seconds(60));
      if (!s.ok()) std::fprintf(stderr, "send %d: %s\n", i, s.text.c_str());
      ::_exit(s.ok() ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    children.push_back(child);
  }
  int failed = 0;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  ::chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(PackedMessages(), static_cast<std::size_t>(kSends));
  EXPECT_FALSE(fs::exists(kLockFileName)) << "the lock leaves no file behind";
}

}  // namespace
}  // namespace packet
