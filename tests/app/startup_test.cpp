// Start-up: what the user sees in which order, the state the program is in
// when its event loop begins, and start-ups short of memory.

#include <string>
#include <vector>

#include "app/listing_app.h"
#include "app_fixture.h"
#include "listing/listing_commands.h"
#include "listing/listing_window.h"
#include "tv/core/keys.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/std_editor_dialog.h"

namespace app::test {
namespace {

using tv::TPoint;

// What each box on the way shows: the modal view's title and the first
// line of the text it says.
struct Seen {
  std::string title;
  std::string text;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) { return os << s.title << ": " << s.text; }

TEST_F(ListingAppTest, WelcomeComesFirstAndTheMissingArchiversFollowIt) {
  struct Case {
    const char* name;
    std::vector<std::string> on_path;
    std::vector<std::string> reported;
  };
  const std::vector<Case> cases = {
      {"both found", {"zip", "unzip"}, {}},
      {"zip missing", {"unzip"}, {"Required utility zip not found."}},
      {"unzip missing", {"zip"}, {"Required utility unzip not found."}},
      {"both missing", {}, {"Required utility zip not found.", "Required utility unzip not found."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir + "bin");
    archiversOnPath(c.on_path);
    std::vector<Seen> seen;
    const auto look = [&](const std::string& text) {
      then([&, text] {
        seen.push_back({topModal(), screen->contains(text) ? text : "(not shown) " + text});
        // The program's frame is up before anything is asked.
        EXPECT_EQ(screen->rowUtf8(0).substr(0, 12), "  File  Edit");
        EXPECT_NE(screen->rowUtf8(24).find("F10 Menu"), std::string::npos);
      });
      screen->pushKey(tv::kbEnter);
    };
    prepare();
    look("This program helps you create");
    for (const std::string& r : c.reported) look(r);
    startAsScripted();

    std::vector<Seen> expected = {{"Welcome to Tarvik", "This program helps you create"}};
    for (const std::string& r : c.reported) expected.push_back({"Error", r});
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(screen->pending(), 0u);  // nothing else was shown
    EXPECT_EQ(tv::test::modalViews().size(), 0u);
    app.reset();
  }
}

TEST_F(ListingAppTest, WhatTheProfileCouldNotGiveIsToldAfterTheWelcome) {
  archiversOnPath({"zip", "unzip"});
  const std::string text = "[delivery]\nuser_id = Pat\nconference = 0\nqwk_name = RIVER\n";
  writeFile("p.ini", text);
  profile = dir + "p.ini";
  std::vector<Seen> seen;
  const auto look = [&](const std::string& shown) {
    then([&, shown] { seen.push_back({topModal(), screen->contains(shown) ? shown : "(not shown) " + shown}); });
    screen->pushKey(tv::kbEnter);
  };
  prepare();
  look("This program helps you create");
  look("Value not in the range 1 to 9000");
  startAsScripted();
  EXPECT_EQ(seen, (std::vector<Seen>{{"Welcome to Tarvik", "This program helps you create"},
                                     {"Information", "Value not in the range 1 to 9000"}}));
  EXPECT_EQ(screen->pending(), 0u);
  const mailer::TDeliverySettings& s = app->Mailer().Settings;
  EXPECT_EQ(s.UserId.view(), "Pat");
  EXPECT_EQ(s.QwkName.view(), "RIVER");
  EXPECT_EQ(s.ConfNumber.view(), "3");
  EXPECT_EQ(packet_test::ReadFile(profile), text);
}

TEST_F(ListingAppTest, TheEventLoopStartsWithTheProgramsBudgetCommandsAndHiddenClipboard) {
  start();
  const tv::MemoryBudget& budget = tv::MemoryBudget::instance();
  EXPECT_EQ(budget.maxHeapSize(), app::kMaxHeapSize);
  EXPECT_EQ(budget.textPoolSize(), app::kTextPoolSize);

  // The clipboard: a hidden listing window whose editor keeps no undo.
  ASSERT_NE(app->ClipWindow, nullptr);
  EXPECT_NE(dynamic_cast<listing::TListingWindow*>(app->ClipWindow), nullptr);
  EXPECT_EQ(windows(), std::vector<tv::TWindow*>{app->ClipWindow});
  EXPECT_FALSE(app->ClipWindow->getState(tv::sfVisible));
  EXPECT_EQ(tv::TEditor::clipboard, app->ClipWindow->editor);
  EXPECT_FALSE(tv::TEditor::clipboard->canUndo);
  EXPECT_EQ(budget.textBytesInUse(), 4096u);  // its first buffer

  // The editors report through the standard dialogs.
  bool boxed = false;
  then([&] { boxed = topModal() == "Error" && screen->contains("Search string not found."); });
  screen->pushKey(tv::kbEnter);
  tv::TEditor::EditorDialog(tv::edSearchFailed, nullptr);
  EXPECT_TRUE(boxed);
}

TEST_F(ListingAppTest, EditingCommandsAreDimmedAtStartButWriteQwkIsNot) {
  start();
  for (tv::Command c : {tv::cmCut, tv::cmCopy, tv::cmPaste, tv::cmUndo, tv::cmRedo, tv::cmClear, tv::cmSave,
                        tv::cmSaveAs, tv::cmFind, tv::cmReplace, tv::cmSearchAgain}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(tv::TView::commandEnabled(c));
  }
  EXPECT_TRUE(tv::TView::commandEnabled(listing::cmWriteQwk));
  // Codes no view serves stay enabled (and inert).
  EXPECT_TRUE(tv::TView::commandEnabled(tv::cmSaveAll));
  EXPECT_TRUE(tv::TView::commandEnabled(tv::cmCloseAll));

  // On the screen: a dimmed item or entry has another colour than an
  // enabled one of the same view (read at the text's last letter, which is
  // no hot letter).
  const auto attr = [&](std::string_view text) {
    const std::optional<TPoint> at = screen->findText(text);
    EXPECT_TRUE(at.has_value()) << text << shown();
    return at ? screen->attrAt(at->x + static_cast<int>(text.size()) - 1, at->y) : tv::TAttr{};
  };
  run();
  EXPECT_NE(attr("F2 Save"), attr("F9 QWK"));
  EXPECT_EQ(attr("F3 Open"), attr("F9 QWK"));
  // Each menu opens with its first item highlighted; the others show
  // whether they can be chosen.
  struct Menu {
    tv::KeyCode open;
    std::vector<const char*> dimmed;
    std::vector<const char*> enabled;
  };
  const std::vector<Menu> menus = {
      {tv::kbAltF, {"Sav", "Save as"}, {"Open", "Save all", "Change dir", "Exit"}},
      {tv::kbAltE, {"Cu", "Copy", "Paste", "Clear"}, {"Show Clipboard"}},
      {tv::kbAltS, {"Replace", "Search again"}, {}},
      {tv::kbAltL, {}, {"Write Qwk", "Print"}},
  };
  tv::TAttr normal{}, dim{};
  screen->pushKey(tv::kbAltF);
  then([&] {
    normal = attr("Open");
    dim = attr("Save as");
  });
  screen->pushKeys({tv::kbEsc, tv::kbEsc});
  for (const Menu& m : menus) {
    screen->pushKey(m.open);
    then([&] {
      for (const char* t : m.dimmed) EXPECT_EQ(attr(t), dim) << t << shown();
      for (const char* t : m.enabled) EXPECT_EQ(attr(t), normal) << t << shown();
    });
    screen->pushKeys({tv::kbEsc, tv::kbEsc});
  }
  run();
  EXPECT_NE(normal, dim);
}

}  // namespace
}  // namespace app::test
