// Text that arrives in one burst of typed keys (a paste from a terminal
// without paste markers) is one undo step once it holds a line end, as a
// marked paste is; keys typed one at a time keep their word-by-word steps.

#include <string>

#include "app_fixture.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "tv/core/keys.h"

namespace app::test {
namespace {

using namespace tv;

class TypedPasteTest : public ListingAppTest {
 protected:
  TEditor* openShop() {
    writeFile("shop.job", "Shop.\r\n");
    start();
    listing::TListingWindow* w = listing::OpenListingWindow("shop.job", true);
    return w != nullptr ? w->editor : nullptr;
  }
  // Undo as the user does it, one Ctrl+Z after the other, each on its own.
  void undoOnce() {
    then([] {});
    keys({kbCtrlZ});
    run();
  }
};

TEST_F(TypedPasteTest, ABurstOfLinesIsOneStepAndKeysTypedAloneAreNot) {
  TEditor* editor = openShop();
  ASSERT_NE(editor, nullptr);
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "Pasted line " + std::to_string(100 + i) + ", with words.\r";
  struct Case {
    const char* name;
    std::string input;  // terminal bytes, at the text's start
    std::string shown;  // the text right after them
    std::string after_one_undo;
  };
  std::string pasted;  // the Enters as the editor's line ends
  for (int i = 0; i < 40; ++i) pasted += "Pasted line " + std::to_string(100 + i) + ", with words.\r\n";
  const Case cases[] = {
      {"forty lines typed ahead", lines, pasted + "Shop.\r\n", "Shop.\r\n"},
      {"a burst that begins with a line end", "\rtwo words\rmore", "\r\ntwo words\r\nmoreShop.\r\n", "Shop.\r\n"},
      {"a marked paste", "\x1b[200~" + lines + "\x1b[201~", pasted + "Shop.\r\n", "Shop.\r\n"},
      // Without a line end a burst keeps the steps of typing: a word each.
      {"one line typed ahead", "one two", "one twoShop.\r\n", "one Shop.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(editor->setText("Shop.\r\n"));
    editor->setCurPtr(0, false);
    screen->pushTerminalInput(c.input);
    run();
    EXPECT_EQ(editor->text(), c.shown);
    undoOnce();
    EXPECT_EQ(editor->text(), c.after_one_undo);
  }

  // Keys typed one at a time, each handled before the next arrives.
  ASSERT_TRUE(editor->setText("Shop.\r\n"));
  editor->setCurPtr(0, false);
  for (const char c : std::string("ab\rcd")) {
    then([] {});
    screen->pushTerminalInput(std::string(1, c));
  }
  run();
  EXPECT_EQ(editor->text(), "ab\r\ncdShop.\r\n");
  undoOnce();
  EXPECT_EQ(editor->text(), "ab\r\nShop.\r\n");

  // What is typed after a burst is a step of its own.
  ASSERT_TRUE(editor->setText("Shop.\r\n"));
  editor->setCurPtr(0, false);
  screen->pushTerminalInput("x\ry\r");
  run();
  then([] {});
  screen->pushTerminalInput("z");
  run();
  EXPECT_EQ(editor->text(), "x\r\ny\r\nzShop.\r\n");
  undoOnce();
  EXPECT_EQ(editor->text(), "x\r\ny\r\nShop.\r\n");
  undoOnce();
  EXPECT_EQ(editor->text(), "Shop.\r\n");
}

TEST_F(TypedPasteTest, WordsTypedAheadWrapAndAPastedLineKeepsItsText) {
  TEditor* editor = openShop();
  ASSERT_NE(editor, nullptr);
  editor->rightMargin = 20;
  editor->wrapAsYouType = true;
  // Two wraps at a margin of 20, the first in place of two spaces.
  const std::string words = "aaaa bbbb cccc dddd  eeee ffff gggg hhhh iiii jjjj";
  const std::string wrapped = "aaaa bbbb cccc dddd\r\neeee ffff gggg hhhh\r\niiii jjjj";
  struct Case {
    const char* name;
    std::string input;  // terminal bytes, at the text's start
    bool one_at_a_time;
    std::string shown;  // the text right after them
    std::string after_one_undo;
  };
  const Case cases[] = {
      {"keys one at a time", words, true, wrapped + "Shop.\r\n",
       "aaaa bbbb cccc dddd\r\neeee ffff gggg hhhh\r\niiii Shop.\r\n"},
      {"a burst without a line end", words, false, wrapped + "Shop.\r\n",
       "aaaa bbbb cccc dddd\r\neeee ffff gggg hhhh\r\niiii Shop.\r\n"},
      {"a burst with a long first line", words + "\r" + words, false, words + "\r\n" + words + "Shop.\r\n",
       "Shop.\r\n"},
      {"a marked paste", "\x1b[200~" + words + "\x1b[201~", false, words + "Shop.\r\n", "Shop.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(editor->setText("Shop.\r\n"));
    editor->setCurPtr(0, false);
    if (c.one_at_a_time) {
      for (const char key : c.input) {
        then([] {});
        screen->pushTerminalInput(std::string(1, key));
      }
    } else {
      screen->pushTerminalInput(c.input);
    }
    run();
    EXPECT_EQ(editor->text(), c.shown);
    EXPECT_EQ(editor->text(0, editor->CurPtr), c.shown.substr(0, c.shown.size() - 7));
    undoOnce();
    EXPECT_EQ(editor->text(), c.after_one_undo);
  }
}

}  // namespace
}  // namespace app::test
