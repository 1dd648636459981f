// File | New from template: the user's template when there is one, the
// program's otherwise, always as an untitled listing.

#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "listing/listing_template.h"
#include "listing/listing_window.h"
#include "tv/editor/file_editor.h"

namespace app::test {
namespace {

using namespace tv;
namespace fs = std::filesystem;

class TemplateTest : public ListingAppTest {
 protected:
  // File | New from template, then the window in front.
  listing::TListingWindow* newFromTemplate() {
    keys({kbAltF, 't'});
    run();
    return dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current);
  }
  std::string userTemplate() const { return std::string(::getenv("XDG_CONFIG_HOME")) + "/tarvik/template.job"; }
};

TEST_F(TemplateTest, WithoutOneOfTheUsersTheProgramsHeadingsAndHints) {
  start();
  EXPECT_EQ(listing::UserTemplatePath(), userTemplate());
  listing::TListingWindow* w = newFromTemplate();
  ASSERT_NE(w, nullptr);
  const TFileEditor* e = w->editor;
  EXPECT_EQ(e->text(), listing::ProgramTemplate());
  EXPECT_EQ(w->getTitle(80), "Untitled");
  EXPECT_FALSE(e->modified);
  EXPECT_EQ(e->CurPtr, 0);
  // The headings in their order, each followed by its hint, every line
  // short enough for a reader's 79 columns.
  std::size_t at = 0;
  for (const char* heading :
       {"Title:", "Employer:", "Place:", "Pay:", "Hours:", "The work:", "Who should apply:", "How to apply:"}) {
    SCOPED_TRACE(heading);
    const std::size_t found = e->text().find(std::string(heading) + "\r\n[", at);
    ASSERT_NE(found, std::string::npos);
    at = found + 1;
  }
  std::string text = e->text();
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 76u) << text.substr(start, end - start);
  }
  // Closed untouched, it asks nothing.
  keys({kbAltF3});
  run();
  EXPECT_EQ(TProgram::deskTop->current, nullptr);
  EXPECT_TRUE(tv::test::modalViews().empty());
}

TEST_F(TemplateTest, TheUsersTemplateIsReadAsAListingAndStaysAsItIs) {
  fs::create_directories(fs::path(userTemplate()).parent_path());
  const std::string mine = "Kitchen help wanted\nPay: 12 an hour\n";  // LF line ends, as many editors write
  packet_test::WriteFile(userTemplate(), mine);
  start();
  listing::TListingWindow* w = newFromTemplate();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getTitle(80), "Untitled");
  EXPECT_TRUE(w->editor->fileName.empty());
  EXPECT_NE(w->editor->text().find("Kitchen help wanted\r\nPay: "), std::string::npos) << w->editor->text();
  EXPECT_FALSE(w->editor->modified);
  // A change and F2 ask for a name: the template is never written over.
  screen->typeText("x");
  keys({kbF2});
  then([] { EXPECT_EQ(topModal(), "Save file as"); });
  keys({kbEsc});
  run();
  EXPECT_EQ(packet_test::ReadFile(userTemplate()), mine);
}

TEST_F(TemplateTest, ATemplateThatCannotBeReadSaysSoAndOpensNothing) {
  fs::create_directories(userTemplate());  // a folder by that name
  start();
  keys({kbAltF, 't'});
  then([&] {
    EXPECT_EQ(topModal(), "Error");
    EXPECT_TRUE(screen->contains("Error reading file")) << shown();
  });
  keys({kbEnter});
  run();
  EXPECT_EQ(TProgram::deskTop->current, nullptr);
}

}  // namespace
}  // namespace app::test
