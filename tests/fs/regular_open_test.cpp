// The open that never waits: every kind of entry a name may be, and what
// the open makes of it.

#include "fs/regular_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fs_scratch.h"

namespace files {
namespace {

// Makes one entry of each kind in a scratch folder and opens them all through
// OpenRegularForReading, comparing kind, error, descriptor and facts with a table. A second test
// checks the wording for a file that is not regular.
TEST(OpenRegularForReading, OpensRegularFilesOnlyAndNeverWaits) {
  FsScratch dir;
  WriteFile(dir / "a.job", "text");
  ASSERT_EQ(::symlink("a.job", (dir / "link.job").c_str()), 0);
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo((dir / "pipe.job").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.job");
  ASSERT_EQ(::symlink("pipe.job", (dir / "to-pipe.job").c_str()), 0);

  using Kind = FsResult::Kind;
  struct Case {
    const char* name;
    std::string path;
    AtEnd at_end;
    Kind kind;
    int error;
  };
  // A refusal by kind carries error 0, even for the refused link; only the missing file brings an
  // errno.
  const std::vector<Case> cases = {
      {"a regular file", dir / "a.job", AtEnd::kFollowLink, Kind::kOk, 0},
      {"a link to one, followed", dir / "link.job", AtEnd::kFollowLink, Kind::kOk, 0},
      {"a link to one, refused", dir / "link.job", AtEnd::kRefuseLink, Kind::kNotRegular, 0},
      {"a FIFO without a writer", dir / "pipe.job", AtEnd::kFollowLink, Kind::kNotRegular, 0},
      {"a link to a FIFO", dir / "to-pipe.job", AtEnd::kFollowLink, Kind::kNotRegular, 0},
      {"a folder", dir / "folder.job", AtEnd::kFollowLink, Kind::kNotRegular, 0},
      {"a device", "/dev/null", AtEnd::kFollowLink, Kind::kNotRegular, 0},
      {"a missing file", dir / "none.job", AtEnd::kFollowLink, Kind::kSystem, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as no descriptor, so that a failed open can be seen to leave none behind.
    int fd = -1;
    FileFacts facts;
    const FsResult result = OpenRegularForReading(c.path, c.at_end, fd, facts);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.error, c.error);
    if (result.ok()) {
      ASSERT_GE(fd, 0);
      char bytes[8] = {};
      // The buffer has room for 8 bytes, so reading exactly 4 shows the whole of "text" and
      // nothing after it.
      EXPECT_EQ(::read(fd, bytes, sizeof bytes), 4);
      EXPECT_EQ(facts.size, 4u);
      ::close(fd);
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(result.path, c.path);
    }
  }
}

TEST(NotRegularFileSentence, NamesTheFile) {
  EXPECT_EQ(NotRegularFileSentence("a.job"), "Cannot use a.job: it is not a regular file.");
  EXPECT_EQ(FsResult::NotRegular("a.job").reason(), "not a regular file");
}

}  // namespace
}  // namespace files
