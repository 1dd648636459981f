// Save as in the running program: the dialog on "*.*", ".job" added to a
// name without an extension, the question before writing over a file, the
// refusal of a reply packet's own files; the same for F2 on an untitled
// listing and for the save that quitting asks for.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/save_listing_as.h"
#include "tv/editor/edit_window.h"

namespace app::test {
namespace {

using namespace tv;
using packet_test::ReadFile;

class SaveAsTest : public ListingAppTest {
 protected:
  // An untitled listing holding "Welders wanted.".
  void startWithNewListing() {
    start();
    keys({kbAltF, 'n'});
    screen->typeText("Welders wanted.");
    run();
  }
  TFileEditor* editor() const { return dynamic_cast<TEditWindow*>(visibleWindows().at(0))->editor; }
  // Types name into the Save file as dialog (which must be up) and confirms.
  void answerSaveAs(const std::string& name) {
    then([this] { EXPECT_EQ(topModal(), "Save file as") << shown(); });
    screen->typeText(name);
    screen->pushKey(kbEnter);
  }
  // Message boxes are recorded in boxes and answered from answers in turn
  // (OK when none is left).
  void answerBoxes(std::vector<std::uint16_t> given) {
    answers = std::move(given);
    tv::setMessageBoxHandler([this](std::string_view text, std::uint16_t) {
      boxes.emplace_back(text);
      if (answers.empty()) return tv::cmOK;
      const std::uint16_t a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
  }
  std::vector<std::uint16_t> answers;
};

TEST_F(SaveAsTest, TheDialogStartsOnEveryFileAndANameWithoutExtensionGetsJob) {
  writeFile("shop.job", "x");
  writeFile("notes.txt", "x");
  startWithNewListing();
  keys({kbAltF, 'a'});
  then([&] {
    EXPECT_EQ(topModal(), "Save file as");
    EXPECT_TRUE(screen->contains("*.*")) << shown();
    EXPECT_FALSE(screen->contains("*.job")) << shown();
    EXPECT_TRUE(screen->contains("shop.job")) << shown();
    EXPECT_TRUE(screen->contains("notes.txt")) << shown();
  });
  screen->typeText("offer");
  screen->pushKey(kbEnter);
  run();
  EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
  EXPECT_EQ(ReadFile(dir + "offer.job"), "Welders wanted.");
  EXPECT_FALSE(std::filesystem::exists(dir + "offer"));
  EXPECT_EQ(editor()->fileName.str(), dir + "offer.job");
  EXPECT_FALSE(editor()->modified);
}

TEST_F(SaveAsTest, AnExistingFileIsWrittenOverOnlyAfterYes) {
  struct Case {
    const char* name;
    std::uint16_t answer;
    std::string file_after;
  };
  const std::vector<Case> cases = {
      {"Yes writes over it", cmYes, "Welders wanted."},
      {"No keeps it, and the dialog comes back", cmNo, "old text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("old.job", "old text");
    startWithNewListing();
    answerBoxes({c.answer});
    boxes.clear();
    keys({kbAltF, 'a'});
    answerSaveAs("old");
    if (c.answer == cmNo) {
      then([&] { EXPECT_EQ(topModal(), "Save file as") << shown(); });
      screen->pushKey(kbEsc);
    }
    run();
    EXPECT_EQ(boxes, std::vector<std::string>{"old.job already exists. Write over it?"});
    EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
    EXPECT_EQ(ReadFile(dir + "old.job"), c.file_after);
    EXPECT_EQ(editor()->modified, c.answer == cmNo);
    app.reset();
  }
}

TEST_F(SaveAsTest, APacketsOwnFilesAreRefused) {
  for (const std::string name : {"DALVEX.REP", "DALVEX.MSG", "other.msg"}) {
    SCOPED_TRACE(name);
    writeFile("DALVEX.REP", "packet");
    writeFile("DALVEX.MSG", "messages");
    std::filesystem::remove(dir + "welders.job");
    startWithNewListing();
    answerBoxes({});
    boxes.clear();
    keys({kbAltF, 'a'});
    answerSaveAs(name);
    // The dialog comes back for another name.
    answerSaveAs("welders");
    run();
    EXPECT_EQ(boxes, std::vector<std::string>{name + " is a reply packet file; choose another name."});
    EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
    EXPECT_EQ(ReadFile(dir + "DALVEX.REP"), "packet");
    EXPECT_EQ(ReadFile(dir + "DALVEX.MSG"), "messages");
    EXPECT_FALSE(std::filesystem::exists(dir + "other.msg"));
    EXPECT_EQ(ReadFile(dir + "welders.job"), "Welders wanted.");
    app.reset();
  }
}

// The first save of an untitled listing goes the same way, by F2 or when
// quitting asks for it.
TEST_F(SaveAsTest, SavingAnUntitledListingAndQuittingFollowTheSameRules) {
  struct Case {
    const char* name;
    std::function<void()> save;
    bool quits;
  };
  const std::vector<Case> cases = {
      {"F2", [this] { screen->pushKey(kbF2); }, false},
      {"Alt+X, Yes", [this] { screen->pushKey(kbAltX); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("DALVEX.REP", "packet");
    std::filesystem::remove(dir + "crew.job");
    startWithNewListing();
    answerBoxes({cmYes});  // "Save untitled file?" when quitting
    boxes.clear();
    c.save();
    answerSaveAs("DALVEX.REP");
    answerSaveAs("crew");
    if (c.quits) {
      app->run();  // returns: the quit went through
    } else {
      run();
      EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
    }
    std::vector<std::string> expected = {"DALVEX.REP is a reply packet file; choose another name."};
    if (c.quits) expected.insert(expected.begin(), "Save untitled file?");
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(ReadFile(dir + "DALVEX.REP"), "packet");
    EXPECT_EQ(ReadFile(dir + "crew.job"), "Welders wanted.");
    app.reset();
  }
}

TEST(ListingNames, TheExtensionRuleAndPacketFiles) {
  struct Case {
    const char* typed;
    const char* saved;
    bool packet;
  };
  const Case cases[] = {
      {"/srv/offer", "/srv/offer.job", false},           {"/srv/offer.txt", "/srv/offer.txt", false},
      {"/srv/v1.2/offer", "/srv/v1.2/offer.job", false},  // a dot in a folder is no extension
      {"/srv/.hidden", "/srv/.hidden.job", false},       {"/srv/DALVEX.REP", "/srv/DALVEX.REP", true},
      {"/srv/dalvex.Msg", "/srv/dalvex.Msg", true},      {"/srv/REP", "/srv/REP.job", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(listing::WithListingExtension(c.typed), c.saved);
    EXPECT_EQ(listing::IsPacketFileName(listing::WithListingExtension(c.typed)), c.packet);
  }
}

}  // namespace
}  // namespace app::test
