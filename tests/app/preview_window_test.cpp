// Listing | Preview message in the running program: the message the send
// would write, shown read-only, with the columns a reader cannot show marked.

#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "listing/preview_window.h"
#include "mailer/message_preview.h"
#include "tv/core/cells.h"
#include "tv/core/characters.h"

namespace app::test {
namespace {

using namespace tv;

class PreviewWindowTest : public ListingAppTest {
 protected:
  listing::TPreviewWindow* preview() {
    keys({kbAltL, 'v'});
    run();
    return dynamic_cast<listing::TPreviewWindow*>(TProgram::deskTop->current);
  }
};

TEST_F(PreviewWindowTest, ShowsTheMessageWithItsTooWideColumnsMarked) {
  const std::string wide(90, 'w');
  writeFile("offer.job", "Bookkeeper needed.\r\n" + wide + "\r\nCaf\xC3\xA9 \xE2\x80\x9Cnow\xE2\x80\x9D\r\n");
  start({120, 40});
  app->Mailer().SetClock(packet_test::FixedTime);
  app->Mailer().Settings.UserId = "SAMPLE USER";
  ASSERT_NE(listing::OpenListingWindow("offer.job", true), nullptr);
  listing::TPreviewWindow* w = preview();
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> rows = {
      "To:         QUORVEN@(555) 555-0142",
      "From:       SAMPLE USER",
      "Subject:    ##Position/Contract Avail",
      "Conference: 3, public",
      "Date:       06-15-24 14:05",
      "Too wide:   line 4 of the body is wider than 79 columns.",
      "Stand-ins:  2 characters were sent as stand-ins: \xE2\x80\x9C as \", \xE2\x80\x9D as \".",
      "",
      "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# ",
      "#TEXT# ",
      "Bookkeeper needed. ",
      wide + " ",
      "Caf\x82 \"now\" ",
      "#DBEND# ",
      "Posted QUORVEN@(555) 555-0142#DBPOST# ",
  };
  EXPECT_EQ(w->Rows(), rows);
  app->refresh();
  EXPECT_TRUE(screen->contains("Preview of the message")) << shown();
  // Code page 437 shows as its characters; the stand-ins are what is sent,
  // in a colour of their own.
  const std::optional<TPoint> cafe = screen->findText("Caf\xC3\xA9 \"now\" ");
  ASSERT_TRUE(cafe.has_value()) << shown();
  const TAttr text_colour = screen->attrAt(cafe->x, cafe->y);
  for (int x = 0; x < 10; ++x) {
    const bool stand_in = x == 5 || x == 9;
    EXPECT_EQ(screen->attrAt(cafe->x + x, cafe->y) != text_colour, stand_in) << x;
  }
  EXPECT_TRUE(screen->contains("\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80")) << shown();
  const std::optional<TPoint> at = screen->findText(wide.substr(0, 78));
  ASSERT_TRUE(at.has_value()) << shown();
  // Columns 1 to 79 of the line as the text, the rest in the marked colour.
  EXPECT_NE(screen->attrAt(at->x + 78, at->y), screen->attrAt(at->x + 79, at->y));
  EXPECT_EQ(screen->attrAt(at->x + 79, at->y), screen->attrAt(at->x + 80, at->y));
  EXPECT_EQ(screen->attrAt(at->x, at->y), screen->attrAt(at->x + 78, at->y));
  // Nothing was written; Esc goes back to the listing.
  EXPECT_FALSE(std::filesystem::exists("DALVEX.REP"));
  EXPECT_FALSE(std::filesystem::exists("DALVEX.MSG"));
  keys({kbEsc});
  run();
  EXPECT_NE(dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current), nullptr);
}

// Scrolled sideways one column at a time, the heading shows its own columns
// from the left edge on: whole characters, never a byte of one, and a wide
// character cut by an edge as a blank.
TEST_F(PreviewWindowTest, ScrollingSidewaysKeepsTheHeadingsCharactersWhole) {
  writeFile("offer.job", "Bookkeeper needed: \xE6\xBC\xA2\xE5\xAD\x97 5 \xE2\x82\xAC \xE2\x80\x93 \xC3\xA9.\r\n");
  start({30, 20});
  app->Mailer().SetClock(packet_test::FixedTime);
  app->Mailer().Settings.UserId = "SAMPLE USER";
  ASSERT_NE(listing::OpenListingWindow("offer.job", true), nullptr);
  listing::TPreviewWindow* w = preview();
  ASSERT_NE(w, nullptr);
  std::string heading;
  for (const std::string& row : w->Rows()) {
    if (row.starts_with("Stand-ins:")) heading = row;
  }
  ASSERT_NE(heading.find("\xE6\xBC\xA2"), std::string::npos) << heading;
  // The heading's columns: a wide character's second one is its tail.
  std::vector<char32_t> columns;
  for (std::size_t at = 0; at < heading.size();) {
    const TextChar c = readChar(std::string_view(heading).substr(at));
    at += c.length;
    columns.push_back(c.code_point);
    if (charWidth(c.code_point) == 2) columns.push_back(TCell::kWideTail);
  }
  app->refresh();
  const std::optional<TPoint> origin = screen->findText("Stand-ins:");
  ASSERT_TRUE(origin.has_value()) << shown();
  const int width = 28;  // the view inside the frame
  // Past the first wide character at the left edge.
  ASSERT_GT(static_cast<int>(columns.size()) - width, static_cast<int>(heading.find("\xE6\xBC\xA2")) + 2);
  const int last = static_cast<int>(columns.size()) - width + 1;
  for (int offset = 0; offset <= last; ++offset) {
    then([&, offset] {
      std::u32string shown_row;
      std::u32string expected;
      for (int x = 0; x < width; ++x) {
        const std::size_t column = static_cast<std::size_t>(offset + x);
        char32_t c = column < columns.size() ? columns[column] : U' ';
        // A wide character cut by the left or the right edge is a blank.
        if ((x == 0 && c == TCell::kWideTail) || (x == width - 1 && c != TCell::kWideTail && charWidth(c) == 2))
          c = U' ';
        expected += c;
        shown_row += screen->cellAt(origin->x + x, origin->y).ch;
      }
      EXPECT_EQ(shown_row.find(kInvalidByteGlyph), std::u32string::npos) << offset << "\n" << shown();
      EXPECT_TRUE(shown_row == expected) << offset << "\n" << shown();
    });
    keys({kbRight});
  }
  run();
}

TEST_F(PreviewWindowTest, ATextTooShortOrASettingTheSendRefusesShowsNoPreview) {
  writeFile("short.job", "Hi there.");
  writeFile("offer.job", "Bookkeeper needed.\r\n");
  start();
  ASSERT_NE(listing::OpenListingWindow("short.job", true), nullptr);
  keys({kbAltL, 'v'});
  then([&] { EXPECT_TRUE(screen->contains("Not enough data in buffer/ marked.")) << shown(); });
  keys({kbEnter});
  run();
  ASSERT_NE(listing::OpenListingWindow("offer.job", true), nullptr);
  app->Mailer().Settings.ConfNumber = "0";
  keys({kbAltL, 'v'});
  then([&] { EXPECT_TRUE(screen->contains("The conference number must be")) << shown(); });
  keys({kbEnter});
  run();
  EXPECT_NE(dynamic_cast<listing::TListingWindow*>(TProgram::deskTop->current), nullptr);
}

}  // namespace
}  // namespace app::test
