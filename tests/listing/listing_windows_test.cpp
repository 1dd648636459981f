// Listing windows and the documentation viewer on a headless application:
// how OpenListingWindow builds, hides, refuses and always enables the packet
// command, and where BrowseDocs finds the guide.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "headless_mailer.h"
#include "listing/doc_view_window.h"
#include "listing/listing_commands.h"
#include "listing/listing_editor.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "packet_test_support.h"
#include "tv/core/memory_budget.h"
#include "tv/driver/headless_driver.h"
#include "tv/editor/editor.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

namespace fs = std::filesystem;
using namespace tv;

// Tests run in a scratch directory with the editors' dialog hook replaced by a recorder, so a
// refusal is compared as a pair of request and text, with no box to answer.
class ListingWindowsTest : public tv::test::HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    TEditor::EditorDialog = [this](int request, void* info) -> std::uint16_t {
      // What info points to depends on the request: a std::string for the codes from edReadError
      // to edSaveModify, a TTextTooLong for edTextTooLong. For other requests it is not read and
      // the text stays empty, as the edOutOfMemory row below expects.
      const bool named = request >= edReadError && request <= edSaveModify;
      std::string told = named ? *static_cast<std::string*>(info) : std::string();
      if (request == edTextTooLong) {
        const auto* too_long = static_cast<const TTextTooLong*>(info);
        told = too_long->name + " " + std::to_string(too_long->bytes);
      }
      requests.emplace_back(request, told);
      return cmCancel;
    };
  }
  void writeFile(const std::string& path, const std::string& bytes) const { packet_test::WriteFile(path, bytes); }
  // Keeps the order of the desktop's subviews, in which a window just opened comes first; the
  // tests rely on that when they take windows().front(). The cast leaves out subviews that are not
  // windows.
  std::vector<TWindow*> windows() const {
    std::vector<TWindow*> out;
    for (TView* v : TProgram::deskTop->subviews()) {
      if (auto* w = dynamic_cast<TWindow*>(v)) out.push_back(w);
    }
    return out;
  }

  packet_test::ScratchDir scratch;                    // made current
  // Initialized from scratch, so it must stay declared after it.
  std::string dir = scratch.path() + "/";             // ending in "/"
  std::vector<std::pair<int, std::string>> requests;  // the editors' reports
};

TEST_F(ListingWindowsTest, AListingWindowHoldsAListingEditorOnTheFile) {
  writeFile(dir + "a.job", "Welder\r\n");
  TListingWindow* w = OpenListingWindow(dir + "a.job", true);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(dynamic_cast<TListingEditor*>(w->editor), nullptr);
  EXPECT_EQ(w->editor->owner(), w);
  EXPECT_EQ(w->current, w->editor);
  // One cell is left on each side for the frame: a window of 80 by 23 gives columns 1 to 79 and
  // rows 1 to 22, the ends excluded.
  EXPECT_EQ(w->editor->getBounds(), TRect(1, 1, 79, 22));
  EXPECT_EQ(w->getBounds(), TProgram::deskTop->getExtent());
  EXPECT_EQ(w->number, wnNoNumber);
  EXPECT_NE(w->options & ofTileable, 0);
  EXPECT_EQ(w->editor->text(), "Welder\r\n");
  EXPECT_EQ(w->getTitle(80), dir + "a.job");
}

TEST_F(ListingWindowsTest, OpenListingWindowEnablesThePacketCommandWhateverComesOfIt) {
  // Names are kept whole: one past the old system's 79 characters opens.
  const std::string long_name = dir + std::string(80 - dir.size(), 'n');
  writeFile(long_name, "the 80-character one");
  // This file bears the same name less its last character. Were the name cut to 79, the open would
  // still succeed, and only the comparison of the text would tell.
  writeFile(long_name.substr(0, 79), "the 79-character one");
  writeFile(dir + "big.job", std::string(65521, 'x'));
  // 40,000 lines ended by LF alone: twice the bytes with CR LF.
  writeFile(dir + "lines.job", std::string(40000, '\n'));
  struct Case {
    const char* name;
    std::string file;
    bool visible;
    bool low_memory;
    bool opens;
    std::vector<std::pair<int, std::string>> requests;
    // Counted by the application rather than reported through EditorDialog: the low memory row
    // expects 1 here and no request, the row for big.job an edOutOfMemory request and 0 here.
    int out_of_memory;
  };
  const std::vector<Case> cases = {
      {"untitled", "", true, false, true, {}, 0},
      {"hidden", "", false, false, true, {}, 0},
      {"a name of 80 characters is kept whole", long_name, true, false, true, {}, 0},
      {"a missing file", dir + "none.job", true, false, false, {{edReadError, dir + "none.job"}}, 0},
      {"a relative missing name, expanded", "none.job", true, false, false, {{edReadError, dir + "none.job"}}, 0},
      {"too long for the editor", dir + "big.job", true, false, false, {{edOutOfMemory, ""}}, 0},
      {"its text too long for the editor",
       dir + "lines.job",
       true,
       false,
       false,
       {{edTextTooLong, dir + "lines.job 80000"}},
       0},
      {"low memory", "", true, true, false, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requests.clear();
    app->out_of_memory = 0;
    // Disabled anew for each row, so that finding it enabled afterwards is due to this call alone,
    // even when the call returns null.
    TView::disableCommand(cmWriteQwk);
    // Windows opened by earlier rows stay on the desktop, so a refusal is checked against this
    // list and not against an empty desktop.
    const std::vector<TWindow*> before = windows();
    const TView* current_before = TProgram::deskTop->current;
    MemoryBudget& budget = MemoryBudget::instance();
    if (c.low_memory) {
      // The limit is set in units of kParagraph bytes, hence the division. Only 100 units beyond
      // what is in use remain, too few for a listing window.
      budget.setMaxHeapSize(static_cast<std::uint32_t>(budget.objectBytesInUse() / kParagraph + 100));
    }
    TListingWindow* w = OpenListingWindow(c.file, c.visible);
    // Put back before the checks, since a failing ASSERT leaves the test at once and the limit
    // belongs to a shared instance.
    budget.setMaxHeapSize(kDefaultMaxHeapSize);

    EXPECT_TRUE(TView::commandEnabled(cmWriteQwk));
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(app->out_of_memory, c.out_of_memory);
    if (!c.opens) {
      EXPECT_EQ(w, nullptr);
      EXPECT_EQ(windows(), before);
      continue;
    }
    ASSERT_NE(w, nullptr);
    // Holds for the hidden window too: it is first in the order although it does not become
    // current.
    EXPECT_EQ(windows().front(), w);
    EXPECT_EQ(w->getState(sfVisible), c.visible);
    // A hidden window does not take the focus from the one in front.
    EXPECT_EQ(TProgram::deskTop->current, c.visible ? w : current_before);
    if (c.file == long_name) {
      EXPECT_EQ(w->editor->fileName.str(), long_name);
      EXPECT_EQ(w->editor->text(), "the 80-character one");
    }
  }
}

TEST_F(ListingWindowsTest, BrowseDocsTakesTheCurrentDirectoryThenTheInstalledThenTheProgramsGuide) {
  // BrowseDocs takes both places as arguments, so folders in the scratch directory can stand for
  // the installed and the program's own.
  const std::string installed = dir + "share/TARVIK.HLP";
  const std::string beside = dir + "bin/TARVIK.HLP";
  for (const char* folder : {"share", "bin", "work"}) fs::create_directories(dir + folder);
  struct Case {
    const char* name;
    bool here;          // a guide in the current directory (dir + "work/")
    bool installed;     // the installed copy exists
    bool beside;        // the copy beside the program exists
    std::string shown;  // the viewer's file, or "" when none opens
  };
  const std::vector<Case> cases = {
      {"all three: the current directory's", true, true, true, dir + "work/TARVIK.HLP"},
      {"the installed one before the program's", false, true, true, installed},
      {"only the installed one", false, true, false, installed},
      {"only the program's", false, false, true, beside},
      {"only here", true, false, false, dir + "work/TARVIK.HLP"},
      {"none: the failure names the current directory", false, false, false, ""},
  };
  // The guide's first place is relative to the current directory, so from here on that is work/
  // and no longer dir itself.
  fs::current_path(dir + "work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts with no guide at all; fs::remove does not fail on a file that is already
    // absent.
    for (const std::string& f : {dir + "work/TARVIK.HLP", installed, beside}) fs::remove(f);
    if (c.here) writeFile(dir + "work/TARVIK.HLP", "here");
    if (c.installed) writeFile(installed, "installed");
    if (c.beside) writeFile(beside, "beside");
    requests.clear();
    TView::disableCommand(cmWriteQwk);
    const std::size_t before = windows().size();

    BrowseDocs(installed, beside);

    // Unlike OpenListingWindow, the viewer must not enable the packet command.
    EXPECT_FALSE(TView::commandEnabled(cmWriteQwk));  // left as it was
    if (c.shown.empty()) {
      EXPECT_EQ(requests, (std::vector<std::pair<int, std::string>>{{edReadError, dir + "work/TARVIK.HLP"}}));
      EXPECT_EQ(windows().size(), before);
      continue;
    }
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(windows().size(), before + 1);
    auto* viewer = dynamic_cast<TDocViewWindow*>(windows().front());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(TProgram::deskTop->current, viewer);  // a further viewer, in front
    EXPECT_EQ(viewer->editor->fileName.str(), c.shown);
    // The viewer's editor is not a listing editor, which is what tells it from a window of
    // OpenListingWindow.
    EXPECT_EQ(dynamic_cast<TListingEditor*>(viewer->editor), nullptr);
    EXPECT_EQ(viewer->getBounds(), TProgram::deskTop->getExtent());
    EXPECT_EQ(viewer->number, wnNoNumber);
  }
  // The last row left none of the three files, so the bare name comes back, to be looked for in
  // the current directory.
  EXPECT_EQ(DocFileName(installed, beside), "TARVIK.HLP");
  EXPECT_EQ(DocFileName(installed, ""), "TARVIK.HLP");  // the program's location unknown
  // Only the last 18 characters are compared, 7 for "/tarvik" and 11 for "/TARVIK.HLP", which
  // leaves the folder above them open.
  EXPECT_EQ(InstalledDocFile().substr(InstalledDocFile().size() - 18), "/tarvik/TARVIK.HLP");
  // The program's copy is found by the running executable, wherever it was started.
  const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(ProgramDocFile(), program + "/TARVIK.HLP");
}

}  // namespace
}  // namespace listing
