// Input that arrives in a burst (keys typed ahead, a paste, mouse moves) is
// handled whole before the screen is drawn once, and the picture it leaves
// is the one that drawing after every event leaves.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_window.h"
#include "tv/core/keys.h"

namespace app::test {
namespace {

using namespace tv;

// Everything the screen shows.
struct Picture {
  std::string text;
  std::vector<TAttr> colours;
  TPoint cursor;
  CursorShape shape = CursorShape::hidden;
  std::string modal;
};

class BurstTest : public ListingAppTest {
 protected:
  // Starts the program on shop.job and plays events, either as one burst or
  // with the screen drawn after each; the picture is taken once they are
  // handled (with whatever box they left open), then Esc closes that box.
  Picture play(const std::vector<TEvent>& events, bool draw_after_each) {
    app.reset();
    HeadlessDriver& s = prepare();
    s.pushKeys({kbEnter, kbF3});  // the welcome dialog, then Open
    s.typeText("shop.job");
    s.pushKey(kbEnter);
    startAsScripted();
    run();
    screen->resetCounters();
    for (const TEvent& e : events) {
      screen->pushEvent(e);
      if (draw_after_each) then([] {});
    }
    Picture p;
    then([&] {
      p.text = screen->screenText();
      for (int y = 0; y < screen->size().y; ++y) {
        for (int x = 0; x < screen->size().x; ++x) p.colours.push_back(screen->attrAt(x, y));
      }
      p.cursor = screen->cursorPosition();
      p.shape = screen->cursorShape();
      p.modal = topModal();
      flushes = screen->flushes();
    });
    keys({kbEsc});
    run();
    return p;
  }

  // The events that f scripts, in order.
  static std::vector<TEvent> eventsOf(const std::function<void(HeadlessDriver&)>& f) {
    HeadlessDriver scratch;
    f(scratch);
    std::vector<TEvent> out;
    while (std::optional<TEvent> e = scratch.getEvent(0)) out.push_back(*e);
    return out;
  }

  std::size_t flushes = 0;
};

TEST_F(BurstTest, ABurstDrawsOnceWhatDrawingAfterEveryEventDraws) {
  std::string text;
  for (int line = 0; line < 60; ++line) text += "Line " + std::to_string(line) + " of the shop's offer.\r\n";
  writeFile("shop.job", text);
  struct Case {
    const char* name;
    std::function<void(HeadlessDriver&)> script;
  };
  const Case cases[] = {
      {"typing, moves and a page down",
       [](HeadlessDriver& s) {
         s.typeText("Cook wanted. ");
         s.pushKeys({kbEnter, kbDown, kbDown, kbDown, kbPgDn, kbEnd});
         s.typeText("x");
         s.pushKeys({kbPgUp, kbBack, kbBack});
       }},
      {"a box opened and closed in the middle, a box left open at the end",
       [](HeadlessDriver& s) {
         s.pushKeys({kbCtrlQ, 'f'});  // Find
         s.typeText("Line 42");
         s.pushKey(kbEnter);
         s.typeText("found ");
         s.pushKey(kbF3);  // Open, still open when the burst ends
         s.typeText("sh");
       }},
      {"a paste as the terminal gives it, then mouse moves and a click",
       [](HeadlessDriver& s) {
         s.pushTerminalInput("\x1b[200~Pasted line one\r\nand line two\r\n\x1b[201~");
         s.pushMouse(evMouseMove, {10, 5}, 0);
         s.pushMouse(evMouseMove, {12, 6}, 0);
         s.pushClick({14, 7});
         s.typeText("!");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TEvent> events = eventsOf(c.script);
    const Picture stepwise = play(events, true);
    const std::size_t stepwise_flushes = flushes;
    const Picture burst = play(events, false);
    EXPECT_EQ(burst.text, stepwise.text);
    EXPECT_EQ(burst.colours, stepwise.colours);
    EXPECT_EQ(burst.cursor, stepwise.cursor);
    EXPECT_EQ(burst.shape, stepwise.shape);
    EXPECT_EQ(burst.modal, stepwise.modal);
    EXPECT_EQ(flushes, 1u) << "the burst is drawn once, after its last event";
    EXPECT_GT(stepwise_flushes, events.size() / 2);
  }
  EXPECT_EQ(topModal(), "");
}

// Input that reaches the listing's limit tells so once, however much of it
// there is; a bracketed paste that does not fit is refused whole (the
// listing as it was), a burst of typed keys keeps what fitted.
TEST_F(BurstTest, InputPastTheListingsLimitShowsOneBoxAndAPasteIsWholeOrAbsent) {
  std::string full;  // 65,000 bytes: 520 bytes short of the limit
  while (full.size() < 65000) full += std::string(98, 'a') + "\r\n";
  std::string lines;  // 2,000 bytes in 40 lines
  for (int i = 0; i < 40; ++i) lines += "Pasted line " + std::to_string(100 + i) + std::string(33, '.') + "\r\n";
  struct Case {
    const char* name;
    std::string listing;
    std::string input;  // terminal bytes, typed at the text's start
    std::string text_after;
    int boxes;
  };
  const Case cases[] = {
      {"a paste that fits goes in whole", "Shop.\r\n", "\x1b[200~" + lines + "\x1b[201~", lines + "Shop.\r\n", 0},
      {"a paste that does not fit is refused whole", full, "\x1b[200~" + lines + "\x1b[201~", full, 1},
      {"a paste refused and one that fits after it", full, "\x1b[200~" + lines + "\x1b[201~\x1b[200~ok\x1b[201~",
       "ok" + full, 1},
      {"typed keys keep what fitted", full, lines, lines.substr(0, 520) + full, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("shop.job", c.listing);
    app.reset();
    boxes.clear();
    HeadlessDriver& s = prepare();
    s.pushKeys({kbEnter, kbF3});
    s.typeText("shop.job");
    s.pushKey(kbEnter);
    startAsScripted();
    captureBoxes();
    s.pushTerminalInput(c.input);
    run();
    ASSERT_EQ(visibleWindows().size(), 1u);
    tv::TEditor* editor = dynamic_cast<listing::TListingWindow*>(visibleWindows()[0])->editor;
    std::string text_after = c.text_after;
    // The typed Enters are the editor's CR LF, and what fitted ends in a
    // line's middle or in its CR.
    if (c.input == lines) {
      const std::string typed = editor->text().substr(0, editor->text().size() - full.size());
      EXPECT_EQ(editor->text().size(), 65520u);
      EXPECT_EQ(typed, lines.substr(0, typed.size()));
      text_after = typed + full;
    }
    // Compared whole but not printed: 65 KB of text says nothing.
    EXPECT_TRUE(editor->text() == text_after) << editor->text().size() << " bytes instead of " << text_after.size();
    EXPECT_EQ(boxes, std::vector<std::string>(c.boxes, "Not enough memory for this operation."));
  }
}

}  // namespace
}  // namespace app::test
