// The file editor: loading, the size limit, saving with a backup, failed
// saves that lose nothing, and the questions asked before closing.

#include "tv/editor/file_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/scratch_folder.h"
#include "tv/core/memory_budget.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// Answers the editor's requests from a script and records them.
struct DialogScript {
  std::vector<std::pair<int, std::string>> requests;  // request and file name
  std::deque<std::uint16_t> answers;                  // cmCancel when empty
  std::string save_as_name;

  std::uint16_t operator()(int dialog, void* info) {
    std::string name;
    // info is read as a std::string only for requests numbered from edReadError to edSaveModify,
    // so this relies on the order of those constants. Other requests are recorded with an empty
    // name.
    if (dialog >= edReadError && dialog <= edSaveModify) name = *static_cast<std::string*>(info);
    requests.emplace_back(dialog, name);
    // For edSaveAs info points to a TFileName that the dialog fills in. It is filled even when the
    // next answer is cmCancel, so a cancelled request also shows that the editor ignores the name.
    if (dialog == edSaveAs) *static_cast<TFileName*>(info) = save_as_name;
    if (answers.empty()) return cmCancel;
    const std::uint16_t a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Replaces the editor's dialog function with the script, so the cases check which requests the
// editor makes and in what order, not the wording of boxes. The scratch folder is the current
// directory during a test, which lets the cases open files by short relative names and check how
// these are expanded.
class FileEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryBudget::instance().reset();
    old_cwd = fs::current_path();
    fs::current_path(dir);
    // The lambda goes through this to the fixture's own script. Assigning script directly would
    // store a copy, and the requests recorded there would not be seen by the test.
    TEditor::EditorDialog = [this](int d, void* info) { return script(d, info); };
  }
  void TearDown() override {
    TEditor::EditorDialog = defEditorDialog;
    // A test may have pointed the clipboard at an editor of its own, which is already destroyed
    // when TearDown runs.
    TEditor::clipboard = nullptr;
    // The process has to leave the scratch folder before the fixture, and scratch with it, is
    // destroyed.
    fs::current_path(old_cwd);
    MemoryBudget::instance().reset();
  }
  std::unique_ptr<TFileEditor> open(const std::string& name) {
    return std::make_unique<TFileEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, name);
  }
  std::vector<int> requestKinds() const {
    std::vector<int> kinds;
    for (const auto& r : script.requests) kinds.push_back(r.first);
    return kinds;
  }

  test::ScratchFolder scratch{"tv-file-editor"};
  const fs::path dir = scratch.path();
  fs::path old_cwd;
  DialogScript script;
};

TEST_F(FileEditorTest, LoadAndSaveKeepTheBytesAndLeaveABackup) {
  // CR LF pairs, a tab and two bytes that are not valid UTF-8: a load or save that converted line
  // ends or characters would change them.
  const std::string old_text = "first\r\nsecond \x84\xE1\r\n\tlast";
  WriteFile(dir / "job.txt", old_text);
  auto e = open("job.txt");
  ASSERT_TRUE(e->valid(cmValid));
  EXPECT_EQ(e->fileName.str(), (dir / "job.txt").string());  // expanded to the full path
  EXPECT_EQ(e->text(), old_text);
  EXPECT_FALSE(e->modified);

  // Text goes in at the cursor, which stands at the start after loading, so it is moved to the end
  // first.
  e->setCurPtr(e->BufLen, false);
  ASSERT_TRUE(e->insertText("\r\nadded", false));
  EXPECT_TRUE(e->modified);
  ASSERT_TRUE(e->saveFile());
  EXPECT_FALSE(e->modified);
  EXPECT_EQ(ReadFile(dir / "job.txt"), old_text + "\r\nadded");
  EXPECT_EQ(ReadFile(dir / "job.BAK"), old_text);
  EXPECT_TRUE(script.requests.empty());
  // Only the text file and its backup: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileEditorTest, BackupNamesReplaceTheLastExtension) {
  EXPECT_EQ(backupFileName("/a/b.c/LISTING.JOB"), "/a/b.c/LISTING.BAK");
  // The dot in the folder b.c is not taken for an extension: README has none, so .BAK is appended
  // to it.
  EXPECT_EQ(backupFileName("/a/b.c/README"), "/a/b.c/README.BAK");
  EXPECT_EQ(backupFileName("/a/x.tar.gz"), "/a/x.tar.BAK");
}

TEST_F(FileEditorTest, TheSizeLimitIs65520Bytes) {
  struct Case {
    std::size_t size;
    std::uint32_t pool_paragraphs;
    bool loads;
  };
  // Pool sizes count paragraphs of 16 bytes. 65520 / 16 - 1 is 4094 paragraphs, or 65504 bytes,
  // too few for a text of 65520; 32768 / 16 is 2048 paragraphs, which is enough for 32000 bytes.
  const Case cases[] = {
      {65520, kDefaultTextPoolSize, true},
      {65521, kDefaultTextPoolSize, false},
      {65520, 65520 / 16 - 1, false},  // the pool is 16 bytes short
      {32000, 32768 / 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, pool " << c.pool_paragraphs);
    MemoryBudget::instance().setTextPoolSize(c.pool_paragraphs);
    script.requests.clear();
    WriteFile(dir / "big.job", std::string(c.size, 'x'));
    auto e = open("big.job");
    EXPECT_EQ(e->valid(cmValid), c.loads);
    // A text over the limit and a pool that is too small end in the same single request,
    // edOutOfMemory.
    EXPECT_EQ(requestKinds(), c.loads ? std::vector<int>{} : std::vector<int>{edOutOfMemory});
    if (c.loads) {
      EXPECT_EQ(e->BufLen, c.size);
    }
  }
}

TEST_F(FileEditorTest, AnUnreadableFileIsReportedWithItsFullName) {
  fs::create_directory(dir / "folder.job");
  // A missing file is a read error just as a folder is; it does not open as a new, empty text.
  for (const char* name : {"missing.job", "folder.job"}) {
    SCOPED_TRACE(name);
    script.requests.clear();
    auto e = open(name);
    EXPECT_FALSE(e->valid(cmValid));
    ASSERT_EQ(script.requests.size(), 1u);
    EXPECT_EQ(script.requests[0].first, edReadError);
    EXPECT_EQ(script.requests[0].second, (dir / name).string());
  }
}

TEST_F(FileEditorTest, AFailedCreateKeepsTheTextAndTheOldFile) {
  WriteFile(dir / "old.job", "old");
  auto e = open("old.job");
  ASSERT_TRUE(e->insertText("new ", false));
  // A read-only directory stops creating files, except for root; a path
  // through a plain file stops everyone.
  fs::create_directory(dir / "ro");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = ::geteuid() == 0;
  script.save_as_name = root ? (dir / "old.job" / "x.job").string() : (dir / "ro" / "x.job").string();
  script.answers = {cmOK};
  EXPECT_FALSE(e->saveAs());
  // The error follows the request for a name, so the name was accepted and the create itself
  // failed. The checks below show that the text, its modified flag and the first file outlive
  // that.
  EXPECT_EQ(requestKinds(), (std::vector<int>{edSaveAs, edCreateError}));
  EXPECT_EQ(e->text(), "new old");
  EXPECT_TRUE(e->modified);
  EXPECT_EQ(ReadFile(dir / "old.job"), "old");
}

TEST_F(FileEditorTest, AFailedWriteLeavesThePreviousFileIntact) {
  WriteFile(dir / "notes.job", "previous");
  auto e = open("notes.job");
  ASSERT_TRUE(e->insertText(std::string(5000, 'n'), false));
  const bool saved = test::UnderFileSizeLimit(1000, [&] { return e->saveFile(); });
  EXPECT_FALSE(saved);
  ASSERT_EQ(script.requests.size(), 1u);
  EXPECT_EQ(script.requests[0], std::make_pair(edWriteError, (dir / "notes.job").string()));
  EXPECT_TRUE(e->modified);
  // 5000 inserted bytes plus the 8 of "previous": the failed save took nothing from the text in
  // memory.
  EXPECT_EQ(e->BufLen, 5000 + 8);
  EXPECT_EQ(ReadFile(dir / "notes.job"), "previous");
  EXPECT_FALSE(fs::exists(dir / "notes.BAK"));
  // One entry, notes.job itself, so the part that was written before the limit is not left behind
  // under another name.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileEditorTest, LongNamesAreKeptWholeAndOnePastTheLongestPathIsRefused) {
  // A short name that expands past 79 characters in a deep directory: saved
  // and loaded under its whole name.
  const fs::path long_dir = dir / std::string(70, 'd');
  fs::create_directory(long_dir);
  fs::current_path(long_dir);
  auto e = open("");
  ASSERT_TRUE(e->insertText("text", false));
  // The folder's 70 characters, a slash and the 11 of listing.job make 82 already, before the path
  // of the scratch folder is added.
  script.save_as_name = "listing.job";
  script.answers = {cmOK};
  EXPECT_TRUE(e->saveAs());
  EXPECT_EQ(e->fileName.str(), (long_dir / "listing.job").string());
  EXPECT_EQ(ReadFile(long_dir / "listing.job"), "text");
  auto loaded = open("listing.job");
  EXPECT_TRUE(loaded->valid(cmValid));
  EXPECT_EQ(loaded->text(), "text");

  // A name that expands past the longest path would be cut to another one:
  // it is never written.
  script.requests.clear();
  // On its own this name is 10 characters under kMaxPathLen; the current directory put in front of
  // it adds more than 70 and takes it over.
  script.save_as_name = std::string(kMaxPathLen - 10, 'x');
  script.answers = {cmOK};
  ASSERT_TRUE(e->insertText("more", false));
  EXPECT_FALSE(e->saveAs());
  EXPECT_EQ(requestKinds(), (std::vector<int>{edSaveAs, edCreateError}));
  EXPECT_TRUE(e->modified);
}

TEST_F(FileEditorTest, ClosingAChangedTextAsks) {
  struct Case {
    const char* name;
    bool untitled;
    std::deque<std::uint16_t> answers;
    // closes is the expected result of valid(), requests the exact sequence asked for, and saved
    // whether the changed text must be on disk afterwards.
    bool closes;
    std::vector<int> requests;
    bool saved;
  };
  const Case cases[] = {
      {"named, Yes saves", false, {cmYes}, true, {edSaveModify}, true},
      {"named, No drops", false, {cmNo}, true, {edSaveModify}, false},
      {"named, Cancel stays", false, {cmCancel}, false, {edSaveModify}, false},
      {"untitled, Yes asks a name", true, {cmYes, cmOK}, true, {edSaveUntitled, edSaveAs}, true},
      {"untitled, Yes then Cancel stays", true, {cmYes, cmCancel}, false, {edSaveUntitled, edSaveAs}, false},
      {"untitled, No drops", true, {cmNo}, true, {edSaveUntitled}, false},
  };
  for (const Case& c : cases) {
    for (std::uint16_t command : {cmClose, cmQuit}) {
      SCOPED_TRACE(testing::Message() << c.name << (command == cmClose ? " (close)" : " (quit)"));
      // Both possible targets are removed, so a file saved in an earlier round cannot pass for one
      // saved in this round.
      fs::remove_all(dir / "a.job");
      fs::remove_all(dir / "named.job");
      WriteFile(dir / "a.job", "a");
      auto e = open(c.untitled ? "" : "a.job");
      ASSERT_TRUE(e->insertText("changed ", false));
      script.requests.clear();
      script.answers = c.answers;
      script.save_as_name = "named.job";
      EXPECT_EQ(e->valid(command), c.closes);
      EXPECT_EQ(requestKinds(), c.requests);
      if (!c.untitled && c.requests[0] == edSaveModify) {
        EXPECT_EQ(script.requests[0].second, (dir / "a.job").string());
      }
      const fs::path target = c.untitled ? dir / "named.job" : dir / "a.job";
      // In the named cases a.job exists either way, so the content decides: "changed a" after a
      // save, still "a" after No or Cancel. An untitled text holds only what was typed.
      EXPECT_EQ(fs::exists(target) && ReadFile(target) == (c.untitled ? "changed " : "changed a"), c.saved);
      // The flag stays set only when the editor stays open. Yes clears it by saving, and No clears
      // it without saving, as the text is given up.
      EXPECT_EQ(e->modified, !c.saved && !c.closes);
    }
  }
}

TEST_F(FileEditorTest, TheClipboardAndUnchangedTextsNeverAsk) {
  auto clip = open("");
  ASSERT_TRUE(clip->insertText("clipped", false));
  // clip is untitled and modified, which would otherwise bring up edSaveUntitled; being the
  // clipboard is what spares it the question.
  TEditor::clipboard = clip.get();
  EXPECT_TRUE(clip->valid(cmQuit));
  WriteFile(dir / "a.job", "a");
  auto plain = open("a.job");
  EXPECT_TRUE(plain->valid(cmClose));
  EXPECT_TRUE(script.requests.empty());
}

}  // namespace
}  // namespace tv
