// The save of a user's file: what the saved file stays (its link, its
// inode, its mode and owner), its backup, and the files it refuses.

#include "fs/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fs_scratch.h"

namespace files {
namespace {

// Saves files of many kinds with SaveUserFile and compares the SaveOutcome it returns with what is
// then on disk. Inodes tell the two ways of saving apart: a new inode means that the file was
// replaced, the same one that it was written in place. InodeOf follows links and gives 0 when the
// path cannot be read. Tests that depend on mode bits prepare their files first, close the folder
// last, and then save inside Unprivileged, which hands back a string for the checks outside.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SaveUserFile, TheFileStaysWhatItWas) {
  FsScratch dir;
  struct Case {
    const char* name;
    // Returns nothing because the ASSERT macros need a void function; a failure in it leaves this
    // function only, not the test.
    void (*make)(const FsScratch& dir);  // makes a.job (old) and what goes with it
    std::string saved_as;                // the path the editor has
    bool same_inode;                     // the file written keeps its inode
  };
  const Case cases[] = {
      {"a plain file is replaced", [](const FsScratch&) {}, "a.job", false},
      {"a link: its target gets the text, the link stays",
       [](const FsScratch& d) { ASSERT_EQ(::symlink("a.job", (d / "link.job").c_str()), 0); }, "link.job", false},
      {"a link to a link",
       [](const FsScratch& d) {
         ASSERT_EQ(::symlink("a.job", (d / "one.job").c_str()), 0);
         ASSERT_EQ(::symlink(d.path().string().append("/one.job").c_str(), (d / "two.job").c_str()), 0);
       },
       "two.job", false},
      {"a hard link keeps its inode: every name sees the text",
       [](const FsScratch& d) { ASSERT_EQ(::link((d / "a.job").c_str(), (d / "other.job").c_str()), 0); }, "a.job",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one folder. An a.BAK left from the case before also holds "old text" and
    // would hide a backup that was not made.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
    WriteFile(dir / "a.job", "old text");
    // Set outright, so that the mode expected below does not hang on the umask of the run.
    ASSERT_EQ(::chmod((dir / "a.job").c_str(), 0640), 0);
    c.make(dir);
    const ino_t before = InodeOf(dir / "a.job");

    const SaveOutcome outcome = SaveUserFile(dir / c.saved_as, "new text", dir / "a.BAK");

    ASSERT_TRUE(outcome.result.ok()) << outcome.result.reason();
    EXPECT_TRUE(outcome.backedUp);
    EXPECT_TRUE(outcome.backupProblem.ok());
    // The path reported is that of the file really written: for link.job and two.job it is a.job
    // at the end of the links.
    EXPECT_EQ(outcome.written, dir.path().string() + "/a.job");
    EXPECT_EQ(ReadFile(dir / c.saved_as), "new text");
    EXPECT_EQ(ReadFile(dir / "a.job"), "new text");
    EXPECT_EQ(ReadFile(dir / "a.BAK"), "old text");
    // Checked both ways: a hard-linked file must keep its inode, and the others must get a new
    // one.
    EXPECT_EQ(InodeOf(dir / "a.job") == before, c.same_inode);
    if (std::filesystem::exists(dir / "other.job")) {
      EXPECT_EQ(ReadFile(dir / "other.job"), "new text");
    }
    // A save that replaced the link itself would leave a regular file under its name; the cases
    // saved as a.job have no link to keep.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / c.saved_as) || c.saved_as == "a.job");
    EXPECT_EQ(outcome.facts.inode, InodeOf(dir / "a.job"));
    EXPECT_EQ(outcome.facts.permissions(), 0640u);
    // "old text" and "new text" are both 8 bytes long, so it is the inode above that ties these
    // facts to the file after the save.
    EXPECT_EQ(outcome.facts.size, 8u);
    // No temporary is left beside them.
    for (const std::string& name : dir.Names()) EXPECT_NE(name.front(), '.') << name;
  }
}

TEST(SaveUserFile, ANewFileAndAFileOfANameOf255Bytes) {
  FsScratch dir;
  const SaveOutcome made = SaveUserFile(dir / "new.job", "text", dir / "new.BAK");
  ASSERT_TRUE(made.result.ok());
  EXPECT_FALSE(made.backedUp);  // nothing to back up
  EXPECT_TRUE(made.backupProblem.ok());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"new.job"});

  // 251 + 4 = 255 bytes, for the listing and its backup alike, so neither name leaves room for a
  // longer temporary beside it.
  const std::string longest = dir / (std::string(251, 'n') + ".job");
  WriteFile(longest, "old");
  const SaveOutcome saved = SaveUserFile(longest, "new", dir / (std::string(251, 'n') + ".BAK"));
  ASSERT_TRUE(saved.result.ok()) << saved.result.reason();
  EXPECT_TRUE(saved.backedUp);
  EXPECT_EQ(ReadFile(longest), "new");
}

TEST(SaveUserFile, ABackupNameTakenByAFolderIsSaidAndTheFileSavedAllTheSame) {
  FsScratch dir;
  WriteFile(dir / "a.job", "old");
  std::filesystem::create_directory(dir / "a.BAK");
  const SaveOutcome outcome = SaveUserFile(dir / "a.job", "new", dir / "a.BAK");
  ASSERT_TRUE(outcome.result.ok());
  EXPECT_FALSE(outcome.backedUp);
  // The failed backup is told apart from the result of the save, which stays ok: a caller has to
  // look at both.
  EXPECT_EQ(outcome.backupProblem.error, EISDIR);
  EXPECT_EQ(outcome.backupProblem.path, dir / "a.BAK");
  EXPECT_EQ(ReadFile(dir / "a.job"), "new");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "a.BAK"));
}

TEST(SaveUserFile, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  FsScratch dir;
  // No process has the other end of this FIFO open, so a blocking open would wait for ever;
  // to-pipe.job reaches the same FIFO through a link.
  ASSERT_EQ(::mkfifo((dir / "pipe.job").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("pipe.job", (dir / "to-pipe.job").c_str()), 0);
  std::filesystem::create_directory(dir / "folder.job");
  for (const char* name : {"pipe.job", "to-pipe.job", "folder.job"}) {
    SCOPED_TRACE(name);
    const SaveOutcome outcome = SaveUserFile(dir / name, "text", dir / "x.BAK");
    EXPECT_EQ(outcome.result.kind, FsResult::Kind::kNotRegular);
    EXPECT_FALSE(outcome.fileMade);
  }
  // The link points to itself, so following it never arrives at a file and the system gives up
  // with ELOOP.
  ASSERT_EQ(::symlink("loop.job", (dir / "loop.job").c_str()), 0);
  EXPECT_EQ(SaveUserFile(dir / "loop.job", "text", {}).result.error, ELOOP);
}

// Modes bind only below root: these run as an unprivileged user.
TEST(SaveUserFile, AReadOnlyFileIsRefusedAndAFileInAFolderThatIsNotWritableSavedInPlace) {
  FsScratch dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  for (const char* name : {"ro.job", "rw.job"}) WriteFile(locked + "/" + name, "old");
  ASSERT_EQ(::chmod((locked + "/ro.job").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((locked + "/rw.job").c_str(), 0666), 0);
  // Files made by root would be root's; they are handed over so that the saving user owns them.
  // The empty name stands for the folder itself.
  if (::geteuid() == 0) {
    for (const char* name : {"", "/ro.job", "/rw.job"}) {
      ASSERT_EQ(::chown((locked + name).c_str(), kUnprivileged, kUnprivileged), 0);
    }
  }
  // Closed only after the files are in it, since from here on its owner cannot add a name: neither
  // a temporary nor a backup.
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const ino_t inode = InodeOf(locked + "/rw.job");

  const std::string told = Unprivileged([&] {
    const SaveOutcome ro = SaveUserFile(locked + "/ro.job", "new", locked + "/ro.BAK");
    const SaveOutcome rw = SaveUserFile(locked + "/rw.job", "new", locked + "/rw.BAK");
    return std::string(ro.readOnly ? "read-only " : "writable ") + ro.result.reason() + "; " +
           (rw.result.ok() ? "saved" : rw.result.reason()) + ", backup: " + rw.backupProblem.reason();
  });
  // ro.job is refused by its own mode, 0444. rw.job is written, but its backup would need a new
  // name in the closed folder, so only the backup fails.
  EXPECT_EQ(told, "read-only Permission denied; saved, backup: Permission denied");
  EXPECT_EQ(ReadFile(locked + "/ro.job"), "old");
  EXPECT_EQ(ReadFile(locked + "/rw.job"), "new");
  // The same inode shows that the text went into the existing file, the one way left where no new
  // file can be made.
  EXPECT_EQ(InodeOf(locked + "/rw.job"), inode);
}

// The files of a case made as the unprivileged user's where the test runs as root.
void GiveToUnprivileged(const std::string& path) {
  // lchown changes a link itself and not the file it leads to, which matters for the backup that
  // is a link. Without root the files already belong to the user running the test.
  if (::geteuid() == 0) {
    ASSERT_EQ(::lchown(path.c_str(), kUnprivileged, kUnprivileged), 0);
  }
}

// The permission and set-ID bits as four octal digits, such as "0640", or "none" when there is
// nothing at the path. A link is not followed.
std::string ModeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "none";
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// In a folder that takes no new file, a backup file that is there already
// takes the old text, written over in place; one that may not be written,
// a link and a file of other names are left as they are.
TEST(SaveUserFile, InAFolderThatIsNotWritableAnExistingBackupFileTakesTheOldText) {
  FsScratch dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  GiveToUnprivileged(locked);
  struct Case {
    const char* name;
    const char* backup_mode;  // nullptr: no backup file; "link": a link to other
    const char* told;
    const char* backup_after;
  };
  // The old backup has 26 bytes and the text put over it 8, so a write that did not cut the file
  // would leave a tail. With "private" the backup starts at 0666, more open than its listing's
  // 0600, and must end at 0600.
  const Case cases[] = {
      {"kept", "0644", "saved, backed up", "old text"},
      {"private", "0666", "saved, backed up", "old text"},
      {"none", nullptr, "saved, no backup: Permission denied", ""},
      {"read-only", "0444", "saved, no backup: Permission denied", "an older and longer backup"},
      {"link", "link", "saved, no backup: Permission denied", "an older and longer backup"},
      {"two names", "0644", "saved, no backup: Permission denied", "an older and longer backup"},
  };
  // Lies outside the closed folder as the target of the link case; text written through the link
  // would turn up here.
  WriteFile(dir / "other", "an older and longer backup");
  for (const Case& c : cases) {
    const std::string job = locked + "/" + c.name + ".job", bak = locked + "/" + c.name + ".BAK";
    WriteFile(job, "old text");
    ASSERT_EQ(::chmod(job.c_str(), std::string(c.name) == "private" ? 0600 : 0640), 0);
    GiveToUnprivileged(job);
    if (c.backup_mode == nullptr) continue;
    if (std::string(c.backup_mode) == "link") {
      ASSERT_EQ(::symlink((dir / "other").c_str(), bak.c_str()), 0);
    } else {
      WriteFile(bak, "an older and longer backup");
      // The mode is read in base 8: "0644" becomes 0644, not the decimal number 644.
      ASSERT_EQ(::chmod(bak.c_str(), static_cast<mode_t>(std::stoi(c.backup_mode, nullptr, 8))), 0);
      // With a second name, writing over the backup would also change what dir/second shows, so
      // such a backup must be left alone.
      if (std::string(c.name) == "two names") {
        ASSERT_EQ(::link(bak.c_str(), (dir / "second").c_str()), 0);
      }
    }
    GiveToUnprivileged(bak);
  }
  // One closed folder serves all six cases, which is why they are all prepared in a loop of their
  // own before the first save.
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string job = locked + "/" + c.name + ".job", bak = locked + "/" + c.name + ".BAK";
    const std::string told = Unprivileged([&] {
      const SaveOutcome outcome = SaveUserFile(job, "new", bak);
      if (!outcome.result.ok()) return outcome.result.reason();
      return std::string("saved, ") + (outcome.backedUp ? "backed up" : "no backup: " + outcome.backupProblem.reason());
    });
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(ReadFile(job), "new");
    // For the case without a backup file the expected text is empty, which is what ReadFile is
    // taken to give for a missing file.
    EXPECT_EQ(ReadFile(bak), c.backup_after);
    if (std::string(c.told) == "saved, backed up") {
      EXPECT_EQ(ModeOf(bak), ModeOf(job)) << "the listing's mode";
    }
  }
  // Looked at after all the saves: neither the link's target nor the second name may have taken
  // any text.
  EXPECT_EQ(ReadFile(dir / "other"), "an older and longer backup");
  EXPECT_EQ(ReadFile(dir / "second"), "an older and longer backup");
  EXPECT_EQ(ModeOf(locked + "/read-only.BAK"), "0444");
}

// A file that may be written but not read is saved; its backup is another
// name of it where the folder allows one, and where a copy is needed
// (written in place) the outcome says that it could not be read.
TEST(SaveUserFile, AFileThatMayBeWrittenButNotReadIsSaved) {
  FsScratch dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  struct Case {
    const char* name;
    const char* folder_mode;
    bool second_name;  // a hard link: written in place
    const char* told;
  };
  // Giving the old file another name needs no read permission, but copying its text does. A second
  // name or a closed folder forces a write in place, hence a copy, and the copy fails at mode
  // 0222.
  const Case cases[] = {
      {"in a writable folder", "0755", false, "saved, backed up"},
      {"with a second name", "0755", true, "saved, unreadable: Permission denied"},
      {"in a folder that is not writable", "0555", false, "saved, unreadable: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir / c.name;
    std::filesystem::create_directory(folder);
    const std::string job = folder + "/w.job", bak = folder + "/w.BAK";
    WriteFile(job, "old text");
    ASSERT_EQ(::chmod(job.c_str(), 0222), 0);
    if (c.second_name) {
      ASSERT_EQ(::link(job.c_str(), (folder + "/again.job").c_str()), 0);
    }
    GiveToUnprivileged(job);
    GiveToUnprivileged(folder);
    ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(std::stoi(c.folder_mode, nullptr, 8))), 0);
    const std::string told = Unprivileged([&] {
      const SaveOutcome outcome = SaveUserFile(job, "new", bak);
      if (!outcome.result.ok()) return outcome.result.reason();
      if (outcome.backedUp) return std::string("saved, backed up");
      // The suffix is added when the problem names a path other than the listing, so a match with
      // told also proves that the path is right.
      return std::string("saved, ") + (outcome.backupUnreadable ? "unreadable: " : "no backup: ") +
             outcome.backupProblem.reason() + (outcome.backupProblem.path == job ? "" : " (another path)");
    });
    EXPECT_EQ(told, c.told);
    // Opened again so that the test itself can read the results when it does not run as root.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(job.c_str(), 0644), 0);
    EXPECT_EQ(ReadFile(job), "new");
    EXPECT_EQ(ModeOf(job), "0644");
    if (std::string(c.told) == "saved, backed up") {
      // The backup is the old file under a new name, so it still has the write-only mode and must
      // be opened up before its text can be read.
      EXPECT_EQ(ModeOf(bak), "0222");
      ASSERT_EQ(::chmod(bak.c_str(), 0644), 0);
      EXPECT_EQ(ReadFile(bak), "old text");
    } else {
      // A copy that could not be read must not leave an empty or partial backup behind.
      EXPECT_FALSE(std::filesystem::exists(bak));
    }
  }
}

TEST(SaveUserFile, RootSavingAUsersFileLeavesItTheUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root saves another user's file";
  FsScratch dir;
  const std::string path = dir / "a.job";
  WriteFile(path, "old");
  ASSERT_EQ(::chown(path.c_str(), kUnprivileged, kUnprivileged), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const SaveOutcome outcome = SaveUserFile(path, "new", dir / "a.BAK");
  ASSERT_TRUE(outcome.result.ok());
  // The backup must be the user's too, and as private as the listing: owner, group and 0600 are
  // checked on both.
  for (const char* name : {"a.job", "a.BAK"}) {
    SCOPED_TRACE(name);
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUnprivileged);
    EXPECT_EQ(st.st_gid, kUnprivileged);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  // The user can write it still (in place: the folder is root's).
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  // An empty reason means success. At mode 0600 this user can write the file only as its owner, so
  // the save shows that root's earlier one did not take it away.
  EXPECT_EQ(Unprivileged([&] { return SaveUserFile(path, "user's", {}).result.reason(); }), "");
  EXPECT_EQ(ReadFile(path), "user's");
}

}  // namespace
}  // namespace files
