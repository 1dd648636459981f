// The durable replace: the temporary's name, what the replaced file keeps,
// and the failures that must leave the target as it was and no temporary.

#include "fs/durable_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "fs/file_facts.h"
#include "fs_scratch.h"

namespace files {
namespace {

// Writes over files in scratch folders and then looks at the disk: which names are left, what they
// hold, and which mode and owner the new file took. The temporary's name is checked apart from
// this, as plain strings with no file behind them. Each test that touches the disk has its own
// FsScratch, so none sees another's files. FactsOfPath supplies the modes and owners compared, and
// the last test checks the comparison of two such readings, sameVersion.
TEST(TemporaryNameBeside, FitsWithinNameMaxForEveryNameThatFits) {
  const std::string e_acute = "\xC3\xA9";
  struct Case {
    const char* name;
    std::string target;
    std::string expected;
  };
  // The temporary adds 8 bytes to a name, a leading dot and ".XXXXXX", so 255 - 8 = 247 bytes is
  // the longest name that fits whole; the 255-byte one is cut to 247.
  const std::string long247(247, 'a');
  const std::string long255(255, 'b');
  // 246 a's then é: the cut at 247 bytes would fall inside the é.
  const std::string split = std::string(246, 'a') + e_acute + "z.job";
  const std::vector<Case> cases = {
      {"a bare name", "a.job", ".a.job.XXXXXX"},
      {"a path keeps its folder", "/tmp/x/a.job", "/tmp/x/.a.job.XXXXXX"},
      {"247 bytes fit whole", long247, std::string(".").append(long247).append(".XXXXXX")},
      {"255 bytes are shortened", std::string("/d/").append(long255),
       std::string("/d/.").append(247, 'b').append(".XXXXXX")},
      {"never half a character", split, std::string(".").append(246, 'a').append(".XXXXXX")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string temporary = TemporaryNameBeside(c.target);
    EXPECT_EQ(temporary, c.expected);
    // Only the part after the last slash counts against NAME_MAX. Without a slash, rfind gives
    // npos and the unsigned subtraction wraps round to the full size: 13 for ".a.job.XXXXXX".
    EXPECT_LE(temporary.size() - temporary.rfind('/') - 1, static_cast<std::size_t>(NAME_MAX));
  }
}

TEST(ReplaceFile, WritesANewFileWithTheUmasksModeAndLeavesNoTemporary) {
  FsScratch dir;
  // With this mask a new file gets 0666 & ~027 = 0640. The mask belongs to the whole process, so
  // it is put back before the first ASSERT, which could leave the test early.
  const mode_t old_mask = ::umask(027);
  const FsResult result = ReplaceFile(dir / "a.job", "new text\r\n");
  ::umask(old_mask);
  ASSERT_TRUE(result.ok()) << result.reason();
  EXPECT_EQ(ReadFile(dir / "a.job"), "new text\r\n");
  FileFacts facts;
  ASSERT_TRUE(FactsOfPath(dir / "a.job", facts).ok());
  EXPECT_EQ(facts.permissions(), 0640u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.job"});
}

TEST(ReplaceFile, KeepsTheTargetsModeAndTakesItsPlace) {
  FsScratch dir;
  WriteFile(dir / "a.job", "old");
  // 0604 is not what a new file gets under the common umask 022 (0644), so finding it afterwards
  // shows that it came from the old file.
  ASSERT_EQ(::chmod((dir / "a.job").c_str(), 0604), 0);
  // The second name holds on to the old inode: had the text been written in place, it would show
  // under other.job too.
  ASSERT_EQ(::link((dir / "a.job").c_str(), (dir / "other.job").c_str()), 0);
  ASSERT_TRUE(ReplaceFile(dir / "a.job", "new").ok());
  FileFacts facts;
  ASSERT_TRUE(FactsOfPath(dir / "a.job", facts).ok());
  EXPECT_EQ(facts.permissions(), 0604u);
  EXPECT_EQ(ReadFile(dir / "a.job"), "new");
  // A new file took the name: the old one lives on under its other name.
  EXPECT_EQ(ReadFile(dir / "other.job"), "old");
}

TEST(ReplaceFile, AGivenModeIsTakenExactly) {
  FsScratch dir;
  WriteFile(dir / "profile.ini", "old");
  ASSERT_EQ(::chmod((dir / "profile.ini").c_str(), 0644), 0);
  ASSERT_TRUE(ReplaceFile(dir / "profile.ini", "new", {.mode = 0600}).ok());
  FileFacts facts;
  ASSERT_TRUE(FactsOfPath(dir / "profile.ini", facts).ok());
  EXPECT_EQ(facts.permissions(), 0600u);
}

TEST(ReplaceFile, ANameOf255BytesIsReplaced) {
  FsScratch dir;
  // A name already at NAME_MAX leaves no room for the 8 bytes more of a temporary, so this passes
  // only with a shortened one.
  const std::string target = dir / std::string(255, 'n');
  WriteFile(target, "old");
  const FsResult result = ReplaceFile(target, "new");
  ASSERT_TRUE(result.ok()) << result.reason();
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(ReplaceFile, AFailureNamesItsCauseAndLeavesTheTargetAsItWas) {
  FsScratch dir;
  {
    SCOPED_TRACE("a folder that is missing");
    const FsResult result = ReplaceFile(dir / "none/a.job", "new");
    EXPECT_EQ(result.kind, FsResult::Kind::kSystem);
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(result.reason(), "No such file or directory");
  }
  {
    SCOPED_TRACE("a folder without write permission (as a user: root writes it)");
    // The unprivileged user must be able to pass through the scratch folder to reach locked, which
    // at 0555 can be entered and listed but takes no new name.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::filesystem::create_directory(dir / "locked");
    WriteFile(dir / "locked/a.job", "old");
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    // Root is not held back by mode bits, so the call runs as another user and its outcome comes
    // back as one string, checked outside.
    const std::string told = Unprivileged([&] {
      const FsResult result = ReplaceFile(dir / "locked/a.job", "new");
      return result.reason() + " in " + result.path;
    });
    // The path told is the folder, trailing slash included, and not a.job: it is the folder that
    // refuses the new file.
    EXPECT_EQ(told, "Permission denied in " + dir / "locked/");
    EXPECT_EQ(ReadFile(dir / "locked/a.job"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "locked"), {}), 1);
  }
}

TEST(ReplaceFile, RootKeepsAnotherUsersOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes a file of another user";
  FsScratch dir;
  const std::string path = dir / "a.job";
  WriteFile(path, "old");
  constexpr uid_t kUser = 65534;
  constexpr gid_t kGroup = 65534;
  ASSERT_EQ(::chown(path.c_str(), kUser, kGroup), 0);
  // The mode is set after the owner because chown can clear set-ID bits; the leading 2 is the
  // set-group-ID bit, which must survive as well.
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
  ASSERT_TRUE(ReplaceFile(path, "new").ok());
  FileFacts facts;
  ASSERT_TRUE(FactsOfPath(path, facts).ok());
  EXPECT_EQ(facts.owner, kUser);
  EXPECT_EQ(facts.group, kGroup);
  EXPECT_EQ(facts.permissions(), 02640u);
}

TEST(RenameDurably, MovesTheFileOverTheTarget) {
  FsScratch dir;
  WriteFile(dir / ".made", "archive");
  WriteFile(dir / "P.REP", "old");
  ASSERT_TRUE(RenameDurably(dir / ".made", dir / "P.REP").ok());
  EXPECT_EQ(ReadFile(dir / "P.REP"), "archive");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"P.REP"});
  // When the source is missing, the error carries the source's path and not the target's.
  const FsResult missing = RenameDurably(dir / ".gone", dir / "P.REP");
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.path, dir / ".gone");
}

TEST(FileFacts, TellAnotherProgramsWriteFromNone) {
  FsScratch dir;
  const std::string path = dir / "a.job";
  WriteFile(path, "text");
  FileFacts before;
  ASSERT_TRUE(FactsOfPath(path, before).ok());
  FileFacts again;
  ASSERT_TRUE(FactsOfPath(path, again).ok());
  // Two readings with nothing in between must agree, or the differences found below would prove
  // nothing.
  EXPECT_TRUE(before.sameVersion(again));

  struct Change {
    const char* name;
    void (*apply)(const std::string& path);
  };
  // The file stays 4 bytes long through all three changes, so its size alone can give none of them
  // away.
  const Change changes[] = {
      {"the same length written again", [](const std::string& p) { WriteFile(p, "TEXT"); }},
      {"a mode changed", [](const std::string& p) { ::chmod(p.c_str(), 0600); }},
      {"replaced by another file",
       [](const std::string& p) {
         WriteFile(p + ".new", "TEXT");
         std::filesystem::rename(p + ".new", p);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Read afresh for each change, since the file is not reset and carries the changes before it.
    FileFacts start;
    ASSERT_TRUE(FactsOfPath(path, start).ok());
    // Times have nanoseconds, but a coarse clock may tick rarely.
    timespec pause{0, 20'000'000};
    ::nanosleep(&pause, nullptr);
    change.apply(path);
    FileFacts after;
    ASSERT_TRUE(FactsOfPath(path, after).ok());
    EXPECT_FALSE(start.sameVersion(after));
  }
}

}  // namespace
}  // namespace files
