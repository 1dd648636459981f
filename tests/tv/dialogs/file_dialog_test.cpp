/*
 * Runs the file dialog on a temporary directory tree, from choosing and filtering to refusing and
 * cancelling, and tests separately how the input line shortens long names. A test queues its input
 * and checks, then executes the dialog with a path record: the record goes in as a wildcard and
 * comes back as a full path, or unchanged after a cancel. The input line, the list and the info
 * pane follow one another, so checks placed between the keys look at each of them in turn. They
 * use a pointer that is set when the dialog is built and is good only while it lives.
 */
#include "tv/dialogs/file_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "temp_tree.h"
#include "tv/controls/history_list.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/file_info_pane.h"
#include "tv/dialogs/file_input_line.h"
#include "tv/dialogs/file_list.h"

namespace tv {
namespace {

using PathRec = CountedString<kMaxPathLen>;

class FileDialogTest : public test::TempTree {
 protected:
  // The last argument, 100, is the number of the history list, under which the history test looks
  // up the typed name.
  std::unique_ptr<TFileDialog> open(std::uint16_t options = fdOpenButton) {
    auto d = std::make_unique<TFileDialog>("*.*", "Open file", "~N~ame", options, 100);
    dialog = d.get();
    return d;
  }
  // The list's entries as shown ("sub/" for a directory).
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (int i = 0; i < dialog->fileList->range; ++i) names.push_back(dialog->fileList->getText(i, 80));
    return names;
  }
  // The buttons' texts in insertion order.
  std::vector<std::string> buttons() const {
    std::vector<std::string> texts;
    // Goes through the views in the order they were inserted and picks out the buttons by type;
    // their titles keep the tildes that mark the hot letter.
    for (TView* v : dialog->insertionOrder()) {
      if (auto* b = dynamic_cast<TButton*>(v)) texts.push_back(b->title);
    }
    return texts;
  }
  void expectList(std::vector<std::string> names, const char* what) {
    // The names are captured by value because the check runs later, when this function's
    // parameters are gone.
    then([this, names, what] { EXPECT_EQ(shown(), names) << what; });
  }
  std::uint16_t run(PathRec& rec, std::uint16_t options = fdOpenButton) {
    return app->executeDialog(open(options), &rec);
  }

  TFileDialog* dialog = nullptr;
};

TEST_F(FileDialogTest, ShowsTheWildcardsFilesThenParentAndDirectories) {
  PathRec rec("*.job");
  then([&] {
    // The wildcard ignores case, so B.JOB matches *.job, and the names are sorted without regard
    // to case as well: by character codes B.JOB would come before a.job. The wildcard leaves out
    // notes.txt but does not apply to directories.
    EXPECT_EQ(shown(), (std::vector<std::string>{"a.job", "B.JOB", "../", "sub/"}));
    EXPECT_EQ(dialog->fileName->data, "*.job");
    EXPECT_EQ(dialog->directory(), root);
    EXPECT_TRUE(screen->contains("Open file"));
    EXPECT_TRUE(screen->contains("Name"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"~O~pen", "Cancel"}));
    EXPECT_TRUE(screen->contains(root + "*.job")) << screen->screenText();
  });
  screen->pushKey(kbTab);  // into the list: the line and the pane follow the focused entry
  then([&] {
    EXPECT_EQ(dialog->fileName->data, "a.job");
    ASSERT_TRUE(dialog->infoPane->entry().has_value());
    EXPECT_EQ(dialog->infoPane->entry()->name, "a.job");
    // The expected line comes from describe() itself, so finding it on the screen only proves that
    // it was drawn. The two searches after it check what it says.
    const std::string line = TFileInfoPane::describe(*dialog->infoPane->entry(), 45);
    EXPECT_TRUE(screen->contains(line));
    EXPECT_NE(line.find("a.job"), std::string::npos);
    EXPECT_NE(line.find("          3  "), std::string::npos) << line;  // the size, right-aligned
  });
  // Three steps from a.job at 0 lead to sub/ at 3. For a directory the line shows its name with
  // the current wildcard behind it, which is the text that would open it.
  screen->pushKeys({kbDown, kbDown, kbDown});
  then([&] {
    EXPECT_EQ(dialog->fileName->data, "sub/*.job");
    EXPECT_TRUE(screen->contains("Directory"));
  });
  screen->pushKey(kbEsc);
  EXPECT_EQ(run(rec), cmCancel);
  EXPECT_EQ(rec.str(), "*.job");
}

TEST_F(FileDialogTest, ChoosesAFile) {
  struct Case {
    const char* name;
    std::function<void()> script;
    const char* chosen;  // below the tree's root
  };
  const std::vector<Case> cases = {
      {"a typed name",
       [&] {
         screen->typeText("B.JOB");
         screen->pushKey(kbEnter);
       },
       "B.JOB"},
      {"a relative path",
       [&] {
         // The detour is resolved before the path is returned, so the record holds the short form.
         screen->typeText("sub/../sub/c.job");
         screen->pushKey(kbEnter);
       },
       "sub/c.job"},
      {"an absolute path",
       [&] {
         screen->typeText(root + "sub/c.job");
         screen->pushKey(kbEnter);
       },
       "sub/c.job"},
      {"a new name (to save as)",
       [&] {
         // The file need not exist as long as its directory does; compare nowhere/x.job, which is
         // refused.
         screen->typeText("new.job");
         screen->pushKey(kbEnter);
       },
       "new.job"},
      {"the focused entry by Enter",
       [&] {
         // Tab lands on the first entry, a.job, and Down moves to B.JOB.
         screen->pushKeys({kbTab, kbDown, kbEnter});
       },
       "B.JOB"},
      {"a directory, then a file in it",
       [&] {
         screen->pushKeys({kbTab, kbDown, kbDown, kbDown, kbEnter});  // "sub/": shown, dialog stays
         expectList({"c.job", "../", "deeper/"}, "sub's entries");
         screen->pushKey(kbEnter);  // the list has the focus, on c.job
       },
       "sub/c.job"},
      {"a typed directory, then the parent",
       [&] {
         screen->typeText("sub");
         screen->pushKey(kbEnter);
         then([this] { EXPECT_EQ(dialog->directory(), root + "sub/"); });
         // After "sub" has been opened the list has the focus on its first entry, c.job, so one
         // Down reaches "../". Back in the root the focus is on the first entry again, and the
         // last Enter takes a.job.
         screen->pushKeys({kbDown, kbEnter});  // "../"
         then([this] { EXPECT_EQ(dialog->directory(), root); });
         screen->pushKey(kbEnter);
       },
       "a.job"},
      {"a wildcard filters, then a choice",
       [&] {
         // A wildcard does not close the dialog: it becomes the new filter, and the next Enter
         // takes the first match. The capitals match notes.txt because case is ignored.
         screen->typeText("*.TXT");
         screen->pushKey(kbEnter);
         expectList({"notes.txt", "../", "sub/"}, "the new filter");
         then([this] { EXPECT_EQ(dialog->wildcard(), "*.TXT"); });
         screen->pushKey(kbEnter);
       },
       "notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, as a successful run overwrites it with the full path.
    PathRec rec("*.job");
    c.script();
    EXPECT_EQ(run(rec), cmFileOpen);
    EXPECT_EQ(rec.str(), root + c.chosen);
  }
}

TEST_F(FileDialogTest, MouseNavigatesAndChooses) {
  PathRec rec("*.job");
  auto d = open();
  // Loads the wildcard before the clicks are aimed, so the list already holds the entries whose
  // rows are counted here.
  d->setData(&rec);
  // Entries: a.job, B.JOB, ../, sub/ in two columns of eight rows.
  const TPoint sub = at(d->fileList, {2, 3});
  screen->pushClick(sub);
  // The double click follows a single one at the same place, as a real mouse would deliver it.
  screen->pushDoubleClick(sub);
  expectList({"c.job", "../", "deeper/"}, "a double click opens the directory");
  // The list now shows the contents of sub, so row 0 is c.job.
  screen->pushClick(at(d->fileList, {2, 0}));
  screen->pushDoubleClick(at(d->fileList, {2, 0}));
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmFileOpen);
  EXPECT_EQ(rec.str(), root + "sub/c.job");
}

TEST_F(FileDialogTest, RefusesWhatCannotBeOpened) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // Both name the same missing directory. With a plain name the complaint is about the file, with
  // a wildcard about the directory.
  const Case cases[] = {{"nowhere/x.job", "Invalid file name."}, {"nowhere/*.job", "Invalid directory."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PathRec rec("*.job");
    screen->typeText(c.typed);
    screen->pushKey(kbEnter);
    expectBox("Error", {c.message});
    // A refusal leaves the directory as it was and puts the focus in the name line, so the typed
    // text can be corrected.
    then([this] {
      EXPECT_EQ(dialog->directory(), root);
      EXPECT_EQ(dialog->current, static_cast<TView*>(dialog->fileName));
    });
    screen->pushKey(kbEsc);
    EXPECT_EQ(run(rec), cmCancel);
    EXPECT_EQ(rec.str(), "*.job");
  }
}

TEST_F(FileDialogTest, CancelWritesNothingBack) {
  struct Case {
    const char* name;
    // Takes the dialog because a click needs the position of a view in the very dialog that is
    // about to run.
    std::function<void(TFileDialog&)> end;
  };
  const std::vector<Case> cases = {
      {"Esc", [&](TFileDialog&) { screen->pushKey(kbEsc); }},
      {"Cancel button",
       [&](TFileDialog& d) {
         for (TView* v : d.insertionOrder()) {
           auto* b = dynamic_cast<TButton*>(v);
           // Finds the button by its command, so the test does not depend on its title or place.
           if (b != nullptr && b->command == cmCancel) click(b, {3, 0});
         }
       }},
      {"close icon",
       [&](TFileDialog& d) {
         click(&d, {3, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathRec rec("*.job");
    auto d = open();
    screen->typeText("a.job");
    c.end(*d);
    EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmCancel);
    EXPECT_EQ(rec.str(), "*.job");
  }
}

TEST_F(FileDialogTest, OkButtonVariantAndHistory) {
  PathRec rec("*.*");
  then([&] {
    EXPECT_EQ(buttons(), (std::vector<std::string>{"O~K~", "Cancel"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"a.job", "B.JOB", "notes.txt", "../", "sub/"}));
  });
  screen->typeText("notes.txt");
  screen->pushKey(kbEnter);
  // This variant ends with cmOK where the Open button gives cmFileOpen.
  EXPECT_EQ(run(rec, fdOKButton), cmOK);
  EXPECT_EQ(rec.str(), root + "notes.txt");
  // The history keeps the name as it was typed, while the record receives the full path.
  EXPECT_EQ(historyStr(100, 0), "notes.txt");
}

TEST_F(FileDialogTest, ExtraButtons) {
  // The flags add buttons between Open and Cancel, with Help last. Cancel has no hot letter, so
  // Alt+C belongs to Clear.
  const std::uint16_t all = fdOpenButton | fdReplaceButton | fdClearButton | fdHelpButton;
  struct Case {
    KeyCode key;
    const char* typed;
    std::uint16_t result;
    const char* written;  // below root; nullptr: the record stays
  };
  const Case cases[] = {
      {kbAltR, "a.job", cmFileReplace, "a.job"},
      {kbAltC, "nowhere/x", cmFileClear, "nowhere/x"},  // Clear asks for no valid name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PathRec rec("*.job");
    then([&] { EXPECT_EQ(buttons(), (std::vector<std::string>{"~O~pen", "~R~eplace", "~C~lear", "Cancel", "Help"})); });
    screen->typeText(c.typed);
    screen->pushKey(c.key);
    EXPECT_EQ(run(rec, all), c.result);
    // The name is completed to a full path even for Clear, where the directory does not exist.
    EXPECT_EQ(rec.str(), root + c.written);
  }
}

// A focused name longer than the line's room is cut between whole
// characters, never inside one.
TEST(FileInputLineTest, AFocusedNameIsCutBetweenCharacters) {
  // Passed to the line by address, so it is declared first and outlives it.
  const std::string wildcard = "*.*";
  TFileInputLine line(TRect(0, 0, 20, 1), 9, &wildcard);
  struct Case {
    DirEntry entry;
    const char* shown;
  };
  // The limit is 9 bytes, not characters. Five two-byte letters need 10, so four of them, 8 bytes,
  // remain. In the last case 2 + 3 + 3 makes 8, and a ninth byte would be only the start of the
  // third sign.
  const Case cases[] = {
      {{"\xC3\xA9t\xC3\xA9.job", false}, "\xC3\xA9t\xC3\xA9.job"},  // 9 bytes: whole
      {{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.job", false},
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},                                              // not inside the fifth
      {{"ab\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", true}, "ab\xE2\x82\xAC\xE2\x82\xAC"},  // nor inside the third
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Builds by hand the broadcast that announces a newly focused entry and gives it straight to
    // the line, so neither a list nor a running dialog is needed.
    TEvent event;
    event.what = evBroadcast;
    event.message.command = cmFileFocused;
    event.message.infoPtr = const_cast<DirEntry*>(&c.entry);
    line.handleEvent(event);
    EXPECT_EQ(line.data, c.shown);
  }
}

}  // namespace
}  // namespace tv
