/*
 * Plays scripted keys and mouse actions into dialogs on a headless screen and checks what a list
 * box, its scroll bar and a history list show and return. A test queues input and then() callbacks
 * in order, and they take effect while executeDialog runs, so each step has to be queued before
 * that call, with the Enter that closes the dialog last. The raw view pointers lead into the
 * dialog, whose ownership passes to executeDialog. The last test calls the history functions
 * directly, without a dialog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_app.h"
#include "tv/controls/history.h"
#include "tv/controls/history_list.h"
#include "tv/controls/input_line.h"
#include "tv/controls/list_box.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/views/scroll_bar.h"

namespace tv {
namespace {

std::vector<std::string> numbered(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back("item " + std::to_string(i));
  return items;
}

// Counts the items chosen in the list (cmListItemSelected broadcasts).
class ChoiceCounter : public TView {
 public:
  // The view has no area and asks only for broadcasts, so it stays out of the way of the views
  // under test.
  ChoiceCounter() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
  void handleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) ++chosen;
  }
  int chosen = 0;
};

class ListBoxTest : public test::HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "List");
    // Centring can move the dialog from its given origin, so the tests turn view coordinates into
    // screen ones with at().
    dialog->options |= ofCentered;
    bar = dialog->insert(std::make_unique<TScrollBar>(TRect(30, 2, 31, 7)));
    // The bar is inserted first because the list takes a pointer to it. Five of the twelve items
    // fit, so topItem goes no further than 7.
    list = dialog->insert(std::make_unique<TListBox>(TRect(2, 2, 30, 7), 1, bar));
    list->newList(numbered(12));
    counter = dialog->insert(std::make_unique<ChoiceCounter>());
    dialog->insert(std::make_unique<TButton>(TRect(28, 9, 38, 11), "O~K~", cmOK, bfDefault));
    list->select();
  }
  // Runs the dialog with the script, then OK; returns the focused index written back.
  std::uint16_t run() {
    screen->pushKey(kbEnter);
    std::uint16_t index = 0;  // setData focuses this item first
    // The move leaves dialog null, so another run() needs a fresh SetUp() first.
    EXPECT_EQ(app->executeDialog(std::move(dialog), &index), cmOK);
    return index;
  }

  std::unique_ptr<TDialog> dialog;
  TScrollBar* bar = nullptr;
  TListBox* list = nullptr;
  ChoiceCounter* counter = nullptr;
};

TEST_F(ListBoxTest, KeysMoveTheFocusAndScroll) {
  struct Step {
    KeyCode key;
    int focused;
    int top;
  };
  // PgDn goes from 2 to 7 and scrolls just until 7 is the bottom row, so the top is 3. End and
  // Home then pick the last and first visible rows, 7 and 3, while CtrlPgDn and CtrlPgUp reach the
  // ends of the whole list. Down at 11 and Up at 0 stay put.
  const Step steps[] = {
      {kbDown, 1, 0},  {kbDown, 2, 0}, {kbPgDn, 7, 3}, {kbEnd, 7, 3},      {kbHome, 3, 3}, {kbCtrlPgDn, 11, 7},
      {kbDown, 11, 7}, {kbUp, 10, 7},  {kbPgUp, 5, 5}, {kbCtrlPgUp, 0, 0}, {kbUp, 0, 0},
  };
  for (const Step& s : steps) {
    screen->pushKey(s.key);
    then([this, s] {
      // The trace is set inside the callback because the loop's scope has ended by the time it
      // runs.
      SCOPED_TRACE("after key " + std::to_string(s.key));
      EXPECT_EQ(list->focused, s.focused);
      EXPECT_EQ(list->topItem, s.top);
      EXPECT_EQ(bar->value, s.focused);  // the scroll bar follows
    });
  }
  then([this] {
    // The focused item is drawn in its own colour.
    const TPoint p = at(list, {1, 0});
    EXPECT_EQ(screen->attrAt(p.x, p.y), list->getColor(ColorRole::listFocused));
    EXPECT_EQ(screen->rowText(p.y).substr(static_cast<std::size_t>(p.x), 6), "item 0");
  });
  EXPECT_EQ(run(), 0);
}

TEST_F(ListBoxTest, MouseWheelAndScrollBar) {
  struct Case {
    const char* name;
    std::function<void()> script;
    int focused;
    int chosen;
  };
  const std::vector<Case> cases = {
      {"a click focuses the row",
       [&] {
         click(list, {3, 2});
       },
       2, 0},
      {"a drag follows the mouse",
       [&] {
         screen->pushDrag(at(list, {3, 0}), at(list, {3, 4}));
       },
       4, 0},
      {"a double click chooses",
       [&] {
         // The single click only focuses row 3; the double click adds the one choice expected.
         click(list, {3, 3});
         screen->pushDoubleClick(at(list, {3, 3}));
       },
       3, 1},
      {"Space chooses",
       [&] {
         screen->pushKeys({kbDown});
         screen->typeText(" ");
       },
       1, 1},
      {"the wheel moves by three",
       [&] {
         screen->pushWheel(at(list, {3, 1}), mwDown);
         screen->pushWheel(at(list, {3, 1}), mwDown);
       },
       6, 0},
      {"the wheel stops at the top",
       [&] {
         screen->pushWheel(at(list, {3, 1}), mwUp);
       },
       0, 0},
      {"the scroll bar's arrow",
       [&] {
         // Row 4 is the last cell of the five-row bar, and each click there moves the focus by
         // one.
         click(bar, {0, 4});
         click(bar, {0, 4});
       },
       2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own dialog, since run() gives the previous one away; this also resets
    // the focus and the counter.
    SetUp();
    c.script();
    ChoiceCounter* seen = counter;
    // No count can be -1, so that value would show that the callback did not run.
    int chosen = -1;
    then([&] { chosen = seen->chosen; });
    EXPECT_EQ(run(), c.focused);
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_F(ListBoxTest, ColumnsFlowTopToBottom) {
  // This replaces the fixture's dialog, so bar and counter must not be used in this test.
  dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "Columns");
  // Two columns of three rows show six items at a time, here without a scroll bar.
  list = dialog->insert(std::make_unique<TListBox>(TRect(2, 2, 32, 5), 2, nullptr));
  list->newList(numbered(9));
  dialog->insert(std::make_unique<TButton>(TRect(28, 9, 38, 11), "O~K~", cmOK, bfDefault));
  list->select();
  then([this] {
    const TPoint p = at(list);
    // Column width 16: item 3 heads the second column, after the divider.
    EXPECT_EQ(screen->rowText(p.y).substr(static_cast<std::size_t>(p.x), 23), " item 0        \xB3 item 3");
  });
  screen->pushKeys({kbRight, kbRight, kbDown});  // 3, 6 (the page scrolls by a column), 7
  then([this] { EXPECT_EQ(list->topItem, 3); });
  EXPECT_EQ(run(), 7);
}

class HistoryTest : public test::HeadlessAppTest {
 protected:
  std::unique_ptr<TDialog> make() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 14), "History");
    d->options |= ofCentered;
    // The order of insertion matters: THistory needs the line it serves, and Tab leads from this
    // line to the other one.
    line = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 22, 3), 20));
    button = d->insert(std::make_unique<THistory>(TRect(22, 2, 25, 3), line, 7));
    other = d->insert(std::make_unique<TInputLine>(TRect(2, 4, 22, 5), 20));
    d->insert(std::make_unique<TButton>(TRect(28, 11, 38, 13), "O~K~", cmOK, bfDefault));
    line->select();
    return d;
  }
  TInputLine* line = nullptr;
  THistory* button = nullptr;
  TInputLine* other = nullptr;
};

TEST_F(HistoryTest, RecordsOnLeavingAndDropsDown) {
  CountedString<20> rec[2];
  auto d = make();
  screen->typeText("alpha");
  screen->pushKey(kbTab);  // leaving records it
  screen->pushKey(kbShiftTab);
  // Typing after coming back replaces the old text, which is why the list later holds "beta" and
  // not "alphabeta".
  screen->typeText("beta");
  screen->pushKey(kbTab);
  screen->pushKey(kbShiftTab);
  screen->typeText("gamma");
  screen->pushKey(kbDown);  // records the text and drops the list down
  then([&] {
    EXPECT_EQ(test::modalTitles().size(), 2u) << "the history window is modal over the dialog";
    // The entries all come from this script, as the HistoryList test uses ids 3 and 4.
    EXPECT_EQ(historyCount(7), 3u);
    EXPECT_EQ(historyStr(7, 0), "gamma");
    EXPECT_EQ(historyStr(7, 2), "alpha");
    // The newest entry shows on the input line's own row and the next older one just below it.
    const TPoint p = at(line, {1, 0});
    EXPECT_EQ(screen->rowText(p.y).substr(static_cast<std::size_t>(p.x), 5), "gamma");
    EXPECT_EQ(screen->rowText(p.y + 1).substr(static_cast<std::size_t>(p.x), 4), "beta");
  });
  // Two steps down from entry 0 reach entry 2, "alpha", and Enter copies it into the line.
  screen->pushKeys({kbDown, kbDown, kbEnter});
  then([&] { EXPECT_EQ(line->data, "alpha"); });
  click(button, {1, 0});              // the button drops it down too
  screen->pushKeys({kbDown, kbEsc});  // Esc keeps the text
  then([&] { EXPECT_EQ(line->data, "alpha"); });
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmOK);  // both lines' data
  EXPECT_EQ(rec[0].str(), "alpha");
}

TEST(HistoryList, NewestFirstWithoutDoublesAndBounded) {
  // The history outlives a single test, so it is cleared both before and after.
  clearHistory();
  historyAdd(3, "a");
  historyAdd(3, "b");
  // Adding "a" again moves it to the front instead of storing it twice, and the empty text below
  // is not stored, which leaves two entries.
  historyAdd(3, "a");
  historyAdd(3, "");
  historyAdd(4, "other id");
  EXPECT_EQ(historyCount(3), 2u);
  EXPECT_EQ(historyStr(3, 0), "a");
  EXPECT_EQ(historyStr(3, 1), "b");
  // An index past the end gives an empty text.
  EXPECT_EQ(historyStr(3, 2), "");
  // These 30 new texts join the 2 already there, so the check needs a limit of at most 32. The
  // limit counts per id: id 4 keeps its entry.
  for (int i = 0; i < 30; ++i) historyAdd(3, std::to_string(i));
  EXPECT_EQ(historyCount(3), kMaxHistoryEntries);
  EXPECT_EQ(historyStr(3, 0), "29");
  EXPECT_EQ(historyCount(4), 1u);
  clearHistory();
}

}  // namespace
}  // namespace tv
