/*
 * Runs the change-directory dialog on a temporary directory tree and compares its input line, its
 * tree and the current directory of the process. Keys, clicks and checks are queued first; run()
 * then builds the dialog and its modal loop works through the queue in order. The checks reach the
 * dialog through a pointer that is set when it is built, so they may look at it only while it
 * runs. The fixture's root path ends in a slash, whereas the dialog shows directories without one.
 */
#include "tv/dialogs/chdir_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/scripted_screen.h"
#include "temp_tree.h"
#include "tv/controls/input_line.h"
#include "tv/dialogs/dir_list_box.h"

namespace tv {
namespace {

class ChDirDialogTest : public test::TempTree {
 protected:
  // Keeps a plain pointer for the queued checks while the ownership goes to the caller, and so to
  // executeDialog.
  std::unique_ptr<TChDirDialog> make() {
    auto d = std::make_unique<TChDirDialog>(cdNormal, 0);
    dialog = d.get();
    return d;
  }
  std::uint16_t run() { return app->executeDialog(make()); }
  // The tree's lines from the first path entry below the root on, as shown.
  std::vector<std::string> treeBelow(const std::string& top) const {
    std::vector<std::string> lines;
    bool on = false;
    // Once the root's own name has been found, the rest of the lines are taken too. The lines
    // above it are left out because they only show where the temporary tree lies.
    for (int i = 0; i < dialog->dirList->range; ++i) {
      const std::string text = dialog->dirList->getText(i, 200);
      if (text.find(top) != std::string::npos) on = true;
      if (on) lines.push_back(text);
    }
    return lines;
  }
  std::string noSlash(const std::string& dir) const { return dir.substr(0, dir.size() - 1); }

  TChDirDialog* dialog = nullptr;
};

TEST_F(ChDirDialogTest, ShowsTheWayDownAndTheSubdirectories) {
  // The slash has to go first: filename() of a path that ends in one is empty.
  const std::string top = std::filesystem::path(noSlash(root)).filename().string();
  then([&] {
    EXPECT_TRUE(screen->contains("Change Directory"));
    EXPECT_TRUE(screen->contains("Directory name"));
    EXPECT_TRUE(screen->contains("Directory tree"));
    EXPECT_EQ(dialog->dirInput->data, noSlash(root));
    EXPECT_EQ(dialog->dirList->getText(0, 10), "/");
    EXPECT_EQ(dialog->dirList->getText(1, 20), "└─┬tmp");
    EXPECT_EQ(treeBelow(top), (std::vector<std::string>{"  └─┬" + top, "    └──sub"}));
    EXPECT_EQ(dialog->dirList->pathOf(dialog->dirList->focused), noSlash(root));
  });
  // Typing replaces the directory shown in the line, so "sub" is taken relative to the current
  // directory and the line later shows root + "sub".
  screen->typeText("sub");
  screen->pushKey(kbAltC);  // Chdir shows it, the process stays where it was
  then([&] {
    EXPECT_EQ(treeBelow(top), (std::vector<std::string>{"  └─┬" + top, "    └─┬sub",
                                                        "      └──"
                                                        "deeper"}));
    EXPECT_EQ(dialog->dirInput->data, root + "sub");
    EXPECT_EQ(cwd(), root);
  });
  screen->pushKey(kbAltR);  // Revert goes back to the current directory
  then([&] {
    EXPECT_EQ(dialog->dirInput->data, noSlash(root));
    EXPECT_EQ(treeBelow(top).size(), 2u);
  });
  screen->pushKey(kbEsc);
  EXPECT_EQ(run(), cmCancel);
  EXPECT_EQ(cwd(), root);
}

TEST_F(ChDirDialogTest, OkChangesTheCurrentDirectory) {
  struct Case {
    const char* name;
    std::function<void()> script;
    std::string result;  // below root
  };
  // Folders of 50 characters below sub/deeper, down to a path past 255.
  std::string deep = "sub/deeper/";
  while ((root + deep).size() <= 300) deep += std::string(50, 'd') + "/";
  // The loop stops as soon as the path is longer than 300 characters, so with steps of 51 it ends
  // between 301 and 351. Short folder names are needed because a single name may not exceed 255
  // bytes on common file systems.
  std::filesystem::create_directories(root + deep);
  // Each script ends with Enter on OK.
  const std::vector<Case> cases = {
      {"a typed path past 255 characters",
       [&] {
         screen->typeText(root + deep);
         screen->pushKey(kbEnter);
       },
       deep},
      {"a typed relative name",
       [&] {
         screen->typeText("sub/deeper");
         screen->pushKey(kbEnter);
       },
       "sub/deeper/"},
      {"a typed absolute name",
       [&] {
         screen->typeText(root + "sub");
         screen->pushKey(kbEnter);
       },
       "sub/"},
      {"the list's focused entry",
       [&] {
         screen->pushKeys({kbAltT, kbDown, kbEnter});
       },
       "sub/"},
      {"a double click in the list, then OK",
       [&] {
         // The row to click depends on which entry is focused and how far the list is scrolled,
         // which is known only while the dialog runs. The clicks are therefore queued from inside
         // a check. With "/", "tmp" and the root at 0 to 2 and no scrolling, "sub" is on row 3.
         then([&] {
           // The row below the current directory's: "sub".
           const TPoint p = at(dialog->dirList, {3, dialog->dirList->focused + 1 - dialog->dirList->topItem});
           screen->pushClick(p);
           screen->pushDoubleClick(p);
           then([&] { EXPECT_EQ(dialog->dirInput->data, root + "sub"); });
           screen->pushKey(kbEnter);
         });
       },
       "sub/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted case leaves the process in another directory, so each one starts again from the
    // root; the relative names depend on it.
    std::filesystem::current_path(root);
    c.script();
    EXPECT_EQ(run(), cmOK);
    EXPECT_EQ(cwd(), root + c.result);
  }
}

TEST_F(ChDirDialogTest, RefusesADirectoryThatCannotBeEntered) {
  // One name does not exist, the other is a plain file; both get the same message.
  for (const std::string& typed : {std::string("nowhere"), root + "a.job"}) {
    SCOPED_TRACE(typed);
    screen->typeText(typed);
    screen->pushKey(kbEnter);
    expectBox("Error", {"Invalid directory."});
    // The box is gone by now, the dialog is still open and the input line has the focus, ready for
    // another try.
    then([&] {
      EXPECT_EQ(test::modalTitles().back(), "Change Directory");
      EXPECT_EQ(dialog->current, static_cast<TView*>(dialog->dirInput));
    });
    screen->pushKey(kbAltC);  // Chdir refuses it too
    expectBox("Error", {"Invalid directory."});
    screen->pushKey(kbEsc);
    EXPECT_EQ(run(), cmCancel);
    EXPECT_EQ(cwd(), root);
  }
}

}  // namespace
}  // namespace tv
