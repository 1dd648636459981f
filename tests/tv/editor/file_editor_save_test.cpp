// The file editor's saves and reads as the user is told of them: the
// system's reason after the framework's sentence, a file another program
// changed, a read-only file, a backup that could not be made, and files
// that are no regular files. The boxes are the standard editor dialogs'.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/scratch_folder.h"
#include "support/unprivileged.h"
#include "tv/core/commands.h"
#include "tv/core/memory_budget.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/file_editor.h"
#include "tv/editor/std_editor_dialog.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// Runs real TFileEditor objects on files in a scratch folder and compares the message boxes they
// raise, word for word, with the expected texts. The fixture puts StdEditorDialog behind the
// editor's requests and catches the boxes at the message box handler: the text goes into boxes,
// and the next entry of answers comes back. A case writes its files, opens an editor, types,
// saves, then checks the boxes, the modified flag or the bytes on disk. The cases run through
// Unprivileged install a handler of their own and return what happened as one string, which is
// checked outside.
class FileEditorSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryBudget::instance().reset();
    // Open to the unprivileged user of the cases where modes bind.
    fs::permissions(dir, fs::perms::all);
    TEditor::EditorDialog = StdEditorDialog;
    // The handler is given only a view of the text, so it stores a copy. With no answer left it
    // returns cmOK, so a case scripts an answer only where the choice matters.
    old_handler = setMessageBoxHandler([this](std::string_view text, std::uint16_t) {
      boxes.emplace_back(text);
      if (answers.empty()) return cmOK;
      const std::uint16_t answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  void TearDown() override {
    // The handler captures this, so it has to be replaced before the fixture is gone. The dialog
    // function and the budget are shared too and would carry over into the next test.
    setMessageBoxHandler(old_handler);
    TEditor::EditorDialog = defEditorDialog;
    MemoryBudget::instance().reset();
  }
  std::unique_ptr<TFileEditor> open(const fs::path& name) {
    return std::make_unique<TFileEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, name.string());
  }
  std::string path(const char* name) const { return (dir / name).string(); }

  // dir is initialised from scratch, so scratch has to be declared first.
  test::ScratchFolder scratch{"tv-file-editor-save"};
  const fs::path dir = scratch.path();
  std::vector<std::string> boxes;
  std::deque<std::uint16_t> answers;
  MessageBoxHandler old_handler;
};

TEST_F(FileEditorSaveTest, AFileChangedByAnotherProgramAsksBeforeItIsWrittenOver) {
  WriteFile(dir / "a.job", "mine");
  auto e = open(dir / "a.job");
  ASSERT_TRUE(e->insertText("more ", false));
  const std::string question = "a.job was changed by another program since it was opened. Write over it?";

  // Saving what was read asks nothing, nor does the save after it.
  ASSERT_TRUE(e->saveFile());
  ASSERT_TRUE(e->insertText("and ", false));
  ASSERT_TRUE(e->saveFile());
  EXPECT_TRUE(boxes.empty());

  WriteFile(dir / "a.job", "theirs");
  // The cursor stays behind the last insertion, so the x lands after "more and " and before
  // "mine".
  ASSERT_TRUE(e->insertText("x", false));
  answers = {cmNo};
  EXPECT_FALSE(e->saveFile());
  EXPECT_EQ(boxes, std::vector<std::string>{question});
  EXPECT_EQ(ReadFile(dir / "a.job"), "theirs");
  EXPECT_TRUE(e->modified);

  // Asked again, since the file is still not the one read; Yes writes.
  boxes.clear();
  answers = {cmYes};
  EXPECT_TRUE(e->saveFile());
  EXPECT_EQ(boxes, std::vector<std::string>{question});
  EXPECT_EQ(ReadFile(dir / "a.job"), "more and xmine");
  // The backup holds what was on disk just before this save, which is the other program's text, so
  // answering Yes loses neither version.
  EXPECT_EQ(ReadFile(dir / "a.BAK"), "theirs");
}

TEST_F(FileEditorSaveTest, FailuresNameTheSystemsReason) {
  // Opening a FIFO for reading normally waits for a writer, and there is none here: an editor that
  // opened it that way before looking at its type would hang the test.
  ASSERT_EQ(::mkfifo(path("pipe.job").c_str(), 0666), 0);
  fs::create_directory(dir / "folder.job");
  {
    SCOPED_TRACE("a FIFO and a folder are refused at once");
    for (const char* name : {"pipe.job", "folder.job"}) {
      boxes.clear();
      auto e = open(dir / name);
      EXPECT_FALSE(e->valid(cmValid));
      EXPECT_EQ(boxes, std::vector<std::string>{"Error reading file " + path(name) + ".\nCannot use " + name +
                                                ": it is not a regular file."});
    }
  }
  {
    SCOPED_TRACE("a write that fails part way");
    WriteFile(dir / "n.job", "previous");
    auto e = open(dir / "n.job");
    // The text is now 5000 + 8 bytes against a limit of 1000, so the file can be created but not
    // filled: the box says "Error writing", not "Error creating".
    ASSERT_TRUE(e->insertText(std::string(5000, 'n'), false));
    boxes.clear();
    const bool saved = test::UnderFileSizeLimit(1000, [&] { return e->saveFile(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error writing file " + path("n.job") + ".\nFile too large."});
  }
  {
    SCOPED_TRACE("a backup's name taken by a folder");
    WriteFile(dir / "b.job", "old");
    fs::create_directory(dir / "b.BAK");
    auto e = open(dir / "b.job");
    ASSERT_TRUE(e->insertText("new ", false));
    boxes.clear();
    // A failed backup does not fail the save: saveFile returns true and modified is cleared, and
    // the box only reports what is lacking.
    EXPECT_TRUE(e->saveFile());
    EXPECT_FALSE(e->modified);
    EXPECT_EQ(boxes, std::vector<std::string>{path("b.job") + " was saved, but no backup of it could be made.\n" +
                                              "b.BAK is a folder."});
    EXPECT_EQ(ReadFile(dir / "b.job"), "new old");
  }
  {
    SCOPED_TRACE("a name through a file");
    WriteFile(dir / "plain", "");
    // The name is set on an untitled editor, so nothing is read beforehand and the save is what
    // meets the bad path. The path runs through a regular file, hence the create error.
    auto e = open("");
    e->fileName = path("plain") + "/x.job";
    boxes.clear();
    EXPECT_FALSE(e->saveFile());
    EXPECT_EQ(boxes, std::vector<std::string>{"Error creating file " + path("plain") + "/x.job.\nNot a directory."});
  }
}

// Modes bind only below root: the editor runs as an unprivileged user.
TEST_F(FileEditorSaveTest, AReadOnlyFileIsRefusedWithItsReasonAndSaveAsOffered) {
  WriteFile(dir / "ro.job", "old");
  WriteFile(dir / "secret.job", "hidden");
  ::chmod(path("ro.job").c_str(), 0444);
  ::chmod(path("secret.job").c_str(), 0);
  const std::string told = ::test::Unprivileged([&] {
    std::string shown;
    setMessageBoxHandler([&](std::string_view text, std::uint16_t) {
      shown.append(text).append("|");
      // No turns down the offer of another name, so saveFile returns false and the text stays
      // modified.
      return cmNo;
    });
    // The order matters: secret.job is opened first, so its read error leads the string. The "|"
    // after a box's text also shows that there were exactly two boxes.
    auto secret = open(dir / "secret.job");
    auto e = open(dir / "ro.job");
    e->insertText("new ", false);
    const bool saved = e->saveFile();
    return shown + (saved ? "saved" : "not saved") + (e->modified ? ", modified" : "");
  });
  EXPECT_EQ(told, "Error reading file " + path("secret.job") + ".\nPermission denied.|" + "Error writing file " +
                      path("ro.job") + ".\nPermission denied.\nSave it under another name?|not saved, modified");
  EXPECT_EQ(ReadFile(dir / "ro.job"), "old");
}

// A file the user may write but not read (0222; with a second name, so
// written in place) is saved; the box says why no backup of it could be made.
TEST_F(FileEditorSaveTest, AFileThatMayBeWrittenButNotReadIsSavedAndTheBoxSaysWhyNoBackup) {
  WriteFile(dir / "w.job", "old");
  ::chmod(path("w.job").c_str(), 0222);
  ASSERT_EQ(::link(path("w.job").c_str(), path("again.job").c_str()), 0);
  const std::string told = ::test::Unprivileged([&] {
    std::string shown;
    setMessageBoxHandler([&](std::string_view text, std::uint16_t) {
      shown.append(text).append("|");
      return cmOK;
    });
    // Opening w.job by name would try to read it and add a read error to the string; setting
    // fileName afterwards goes straight to the save.
    auto e = open("");
    e->fileName = path("w.job");
    e->insertText("new", false);
    const bool saved = e->saveFile();
    return shown + (saved ? "saved" : "not saved") + (e->modified ? ", modified" : "");
  });
  EXPECT_EQ(told, path("w.job") + " was saved, but no backup of it could be made.\nIt cannot be read: " +
                      "Permission denied.|saved");
  ::chmod(path("w.job").c_str(), 0644);
  // The mode was widened just above so that the test itself can read the file. It holds "new"
  // alone because the old text was never loaded.
  EXPECT_EQ(ReadFile(dir / "w.job"), "new");
  EXPECT_FALSE(fs::exists(dir / "w.BAK"));
}

TEST_F(FileEditorSaveTest, YesToTheReadOnlyBoxSavesUnderAnotherName) {
  WriteFile(dir / "ro.job", "old");
  ::chmod(path("ro.job").c_str(), 0444);
  const std::string copy = path("copy.job");
  const std::string told = ::test::Unprivileged([&] {
    std::string asked;
    setMessageBoxHandler([](std::string_view, std::uint16_t) { return cmYes; });
    // Only edSaveAs is taken over; other requests go on to StdEditorDialog, whose box the handler
    // above answers with Yes. As asked stays empty until a name is requested, the returned string
    // shows that Yes led to that request.
    TEditor::EditorDialog = [&](int request, void* info) -> std::uint16_t {
      if (request != edSaveAs) return StdEditorDialog(request, info);
      asked = "asked for a name";
      *static_cast<TFileName*>(info) = copy;
      return cmOK;
    };
    auto e = open(dir / "ro.job");
    e->insertText("new ", false);
    const bool saved = e->saveFile();
    return asked + (saved ? ", saved as " + e->fileName.str() : ", not saved");
  });
  EXPECT_EQ(told, "asked for a name, saved as " + copy);
  EXPECT_EQ(ReadFile(copy), "new old");
  EXPECT_EQ(ReadFile(dir / "ro.job"), "old");
}

}  // namespace
}  // namespace tv
