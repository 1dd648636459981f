// Static text: line ends, centring, wrapping and clipping.

#include "tv/dialogs/static_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_app.h"

namespace tv {
namespace {

using StaticTextTest = test::HeadlessAppTest;

// A leading \x03 centres its line; without it the line starts at the left. The width of a case is
// the view's width, and the number of expected rows its height, so rows beyond the text must come
// out blank and surplus lines are cut.
TEST_F(StaticTextTest, RowsShown) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> rows;
  };
  // The literals break after \x03 because a hex escape swallows every hex digit behind it, and
  // "\x03abc" would be one character. Odd room goes to the right: "ab" in 5 columns has 3 spare,
  // so 3 / 2 = 1 blank on the left.
  const std::vector<Case> cases = {
      {"plain line", "abc", 6, {"abc   ", "      "}},
      {"centred",
       "\x03"
       "abc",
       10,
       {"   abc    ", "          "}},
      {"centred, odd room rounds down",
       "\x03"
       "ab",
       5,
       {" ab  ", "     "}},
      {"carriage returns break lines", "one\rtwo\rthree", 6, {"one   ", "two   ", "three "}},
      {"CR right after CR leaves an empty row", "a\r\rb", 3, {"a  ", "   ", "b  "}},
      {"CR LF and LF count as one line end", "a\r\nb\nc", 3, {"a  ", "b  ", "c  "}},
      {"each line centred on its own",
       "\x03"
       "ab\r\x03"
       "abcd\rx",
       6,
       {"  ab  ", " abcd ", "x     "}},
      {"broken after the last word that fits", "one two three four", 9, {"one two  ", "three    ", "four     "}},
      {"a wrapped centred line stays centred",
       "\x03"
       "aaa bbb ccc",
       7,
       {"aaa bbb", "  ccc  ", "       "}},
      {"a word wider than the row is cut", "abcdefghij", 4, {"abcd", "efgh", "ij  "}},
      {"exactly the width starts in the first column",
       "\x03"
       "Use menu Help/Browse to view documentation",
       42,
       {"Use menu Help/Browse to view documentation", std::string(42, ' ')}},
      {"only as many rows as there are", "1\r2\r3\r4", 2, {"1 ", "2 "}},
      {"trailing CR adds nothing",
       "\x03"
       "end\r",
       5,
       {" end ", "     "}},
      {"a letter beyond ASCII takes one column", "Tarvik 1.00\u00DF", 12, {"Tarvik 1.00\xE1"}},
      {"wide characters take two columns each", "\x03\u65E5\u672C x", 8, {" ? ?  x "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = static_cast<int>(c.rows.size());
    TView* t = TProgram::deskTop->insert(std::make_unique<TStaticText>(TRect(2, 3, 2 + c.width, 3 + h), c.text));
    show();
    for (int y = 0; y < h; ++y) {
      // The view starts on desktop row 3, which is screen row 4, as the desktop begins one row
      // down.
      EXPECT_EQ(screen->rowText(4 + y).substr(2, static_cast<std::size_t>(c.width)),
                c.rows[static_cast<std::size_t>(y)])
          << "row " << y << shown();
    }
    // Nothing beyond its rows.
    EXPECT_EQ(screen->cellAt(2, 4 + h).ch, TDeskTop::kDefaultPattern);
    // Cleared away so that the next, perhaps smaller, view does not show this one's rows around
    // it.
    TProgram::deskTop->destroy(t);
  }
}

TEST_F(StaticTextTest, NeverTakesTheFocus) {
  TView* t = TProgram::deskTop->insert(std::make_unique<TStaticText>(TRect(0, 0, 10, 2), "x"));
  EXPECT_EQ(t->options & ofSelectable, 0);
  // Screen cell (1, 1) is desktop row 0, inside the view, so the click does land on it.
  screen->pushClick({1, 1});
  app->processPendingEvents();
  EXPECT_FALSE(t->getState(sfSelected));
}

}  // namespace
}  // namespace tv
