// The program: guarded window insertion, the dialog runner with its data
// record, modal loops, quitting, the DOS shell and the script's end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/headless_app.h"
#include "tv/core/counted_string.h"
#include "tv/dialogs/button.h"
#include "tv/dialogs/dialog.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/window.h"

namespace tv {
namespace {

// The tests run the program headless and observe it through small views that record being
// destroyed, being asked valid() or receiving keys. Most calls that show a dialog block until it
// closes, so keys and checks are scripted beforehand and run inside the modal loop. Ownership of
// windows and dialogs moves into the program, so whatever a test wants to know afterwards is kept
// in its own locals, which the views reach by reference. The memory budget is one shared object,
// and some tests lower its limit to provoke a refusal.
class TrackedWindow : public TWindow {
 public:
  TrackedWindow(bool& destroyed, bool valid_now = true)
      : TWindow(TRect(0, 0, 30, 10), "Tracked", 0), destroyed_(destroyed), valid_now_(valid_now) {}
  ~TrackedWindow() override { destroyed_ = true; }
  // Only the cmValid question can be answered with no; closing and quitting are always agreed to.
  bool valid(std::uint16_t command) override { return command != cmValid || valid_now_; }

 private:
  // Written by the destructor, so the variable must outlive the window.
  bool& destroyed_;
  bool valid_now_;
};

using ProgramTest = test::HeadlessAppTest;

TEST_F(ProgramTest, InsertWindowRefusesInvalidWindowsAndLowMemory) {
  struct Case {
    const char* name;
    bool low_memory;
    bool valid;
    bool inserted;
    int out_of_memory;
  };
  // The last case shows the order of the tests: memory is checked first, so an invalid window is
  // still reported as a lack of memory.
  const Case cases[] = {
      {"valid, memory enough", false, true, true, 0},
      {"invalid", false, false, false, 0},
      {"low memory", true, true, false, 1},
      {"low memory and invalid: the memory report", true, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->out_of_memory = 0;
    bool destroyed = false;
    auto w = std::make_unique<TrackedWindow>(destroyed, c.valid);
    MemoryBudget& budget = MemoryBudget::instance();
    // Leave fewer than the reserve's 256 paragraphs free.
    if (c.low_memory) {
      // The limit is in paragraphs. The window already exists and is counted as in use, so about
      // 100 paragraphs remain free, well under the reserve.
      budget.setMaxHeapSize(static_cast<std::uint32_t>(budget.objectBytesInUse() / kParagraph + 100));
    }
    TWindow* result = app->insertWindow(std::move(w));
    // Restored before the checks, so that the next case builds its window under the normal limit.
    budget.setMaxHeapSize(kDefaultMaxHeapSize);
    EXPECT_EQ(result != nullptr, c.inserted);
    // insertWindow() takes ownership either way, so a refused window is gone when it returns.
    EXPECT_EQ(destroyed, !c.inserted);
    EXPECT_EQ(app->out_of_memory, c.out_of_memory);
    if (result != nullptr) {
      EXPECT_EQ(TProgram::deskTop->current, result);
      // The window must go before this iteration ends: its destructor writes to destroyed, which
      // is local to the loop body. It also leaves the desktop free for the next case.
      TProgram::deskTop->destroy(result);
    }
  }
}

TEST_F(ProgramTest, ObjectHeapLimitThrowsAndReleasesOnDestruction) {
  MemoryBudget& budget = MemoryBudget::instance();
  const std::size_t before = budget.objectBytesInUse();
  {
    auto w = std::make_unique<TWindow>(TRect(0, 0, 20, 8), "W", 0);
    EXPECT_GT(budget.objectBytesInUse(), before);
  }
  EXPECT_EQ(budget.objectBytesInUse(), before);
  // The division rounds down, so the limit is at or below what is in use and no further object
  // fits.
  budget.setMaxHeapSize(static_cast<std::uint32_t>(before / kParagraph));
  EXPECT_THROW(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "W", 0), std::bad_alloc);
  // The failed allocation must not be counted.
  EXPECT_EQ(budget.objectBytesInUse(), before);
}

#pragma pack(push, 1)
// Packed, so the fields follow each other without padding, exactly as the dialog's controls copy
// their data one after another: a Counter, a Text and a second Counter.
struct Record {
  std::uint16_t count = 0;
  CountedString<5> name;
  std::uint16_t flags = 0;
};
#pragma pack(pop)

// A 16-bit word; '+' adds one while focused.
class Counter : public TView {
 public:
  explicit Counter(const TRect& r) : TView(r) { options |= ofSelectable; }
  void handleEvent(TEvent& e) override {
    TView::handleEvent(e);
    if (e.what == evKeyDown && e.keyDown.charCode() == '+') {
      ++value;
      clearEvent(e);
    }
  }
  // Must equal the number of bytes getData() and setData() copy, because it determines where the
  // next control's data begins in the record.
  std::size_t dataSize() override { return sizeof value; }
  void getData(void* rec) override { std::memcpy(rec, &value, sizeof value); }
  void setData(const void* rec) override { std::memcpy(&value, rec, sizeof value); }
  std::uint16_t value = 0;
};

// A counted string of 5; typed letters are appended while focused.
class Text : public TView {
 public:
  explicit Text(const TRect& r) : TView(r) { options |= ofSelectable; }
  void handleEvent(TEvent& e) override {
    TView::handleEvent(e);
    if (e.what == evKeyDown && std::isalpha(e.keyDown.charCode())) {
      // assign() cuts the text to the capacity, so letters typed after the fifth are dropped.
      value.assign(value.str() + static_cast<char>(e.keyDown.charCode()));
      clearEvent(e);
    }
  }
  std::size_t dataSize() override { return sizeof value; }
  void getData(void* rec) override { std::memcpy(rec, &value, sizeof value); }
  void setData(const void* rec) override { std::memcpy(&value, rec, sizeof value); }
  CountedString<5> value;
};

std::unique_ptr<TDialog> recordDialog() {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Record");
  d->options |= ofCentered;
  d->insert(std::make_unique<Counter>(TRect(2, 2, 10, 3)));
  d->insert(std::make_unique<Text>(TRect(2, 4, 10, 5)));
  auto flags = std::make_unique<Counter>(TRect(2, 6, 10, 7));
  // Without ofSelectable this counter cannot get the focus, so no typed '+' reaches it and its
  // value has to come back as it went in.
  flags->options &= static_cast<std::uint16_t>(~ofSelectable);
  d->insert(std::move(flags));
  d->insert(std::make_unique<TButton>(TRect(15, 7, 25, 9), "O~K~", cmOK, bfDefault));
  return d;
}

TEST_F(ProgramTest, ExecuteDialogTransfersTheRecordByLayout) {
  struct Case {
    const char* name;
    KeyCode end_key;
    std::uint16_t result;
    Record expected;
  };
  const Case cases[] = {
      {"OK writes back", kbEnter, cmOK, {4, CountedString<5>("abcxyz"), 7}},
      {"Cancel leaves the record", kbEsc, cmCancel, {3, CountedString<5>("abc"), 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The '+' raises the focused counter from 3 to 4. Tab moves to the text, where "abc" plus
    // "xyz" is cut to "abcxy". The third field stays 7. With Esc the controls have changed just
    // the same, but nothing is copied back.
    Record rec{3, CountedString<5>("abc"), 7};
    screen->pushKey('+');
    screen->pushKey(kbTab);
    screen->typeText("xyz");
    screen->pushCheck([&] { EXPECT_EQ(test::modalTitles().back(), "Record"); });
    screen->pushKey(c.end_key);
    EXPECT_EQ(app->executeDialog(recordDialog(), &rec), c.result);
    EXPECT_EQ(rec.count, c.expected.count);
    EXPECT_EQ(rec.name.str(), c.expected.name.str()) << "cut to the capacity of 5";
    EXPECT_EQ(rec.flags, c.expected.flags);
  }
}

TEST_F(ProgramTest, ExecuteDialogRefusedForLowMemoryIsNotShown) {
  MemoryBudget& budget = MemoryBudget::instance();
  auto d = recordDialog();
  // The dialog is built first, because only about 10 paragraphs are left free after this.
  budget.setMaxHeapSize(static_cast<std::uint32_t>(budget.objectBytesInUse() / kParagraph + 10));
  Record rec{3, CountedString<5>("abc"), 7};
  // Nothing scripted: a dialog shown would wait and throw.
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmCancel);
  EXPECT_EQ(app->out_of_memory, 1);
  // The refusal gives the same result as a cancelled dialog, and the record is not touched.
  EXPECT_EQ(rec.count, 3);
}

TEST_F(ProgramTest, ExecuteDialogRefusesARecordOfAnotherSize) {
  // One byte short and one too many: either would be read or written past.
#pragma pack(push, 1)
  struct Short {
    // The first two fields match Record; only the last is a byte narrower, so the total size is
    // the sole difference.
    std::uint16_t count;
    CountedString<5> name;
    std::uint8_t flags;
  };
  struct Long {
    Record record;
    std::uint8_t extra;
  };
#pragma pack(pop)
  Short short_record{3, CountedString<5>("abc"), 7};
  Long long_record{{3, CountedString<5>("abc"), 7}, 9};
  // Nothing scripted: a dialog shown would wait and throw another error.
  EXPECT_THROW(app->executeDialog(recordDialog(), &short_record), std::invalid_argument);
  EXPECT_THROW(app->executeDialog(recordDialog(), &long_record), std::invalid_argument);
  // The byte behind the record and the record itself are as they were, so nothing was copied
  // before the exception.
  EXPECT_EQ(long_record.extra, 9);
  EXPECT_EQ(long_record.record.name.str(), "abc");
}

// Refuses the first final test it is asked; logs who was asked.
class Picky : public TView {
 public:
  Picky(const TRect& r, std::string name, std::string& log, int refusals)
      : TView(r), name_(std::move(name)), log_(log), refusals_(refusals) {}
  bool valid(std::uint16_t command) override {
    // Other questions are agreed to without being logged, so the log holds only the requests to
    // close with OK.
    if (command != cmOK) return true;
    log_ += name_;
    // Compares before counting down: with 1 the first answer is no and the second yes, with 0 the
    // first is already yes.
    return refusals_-- <= 0;
  }

 private:
  std::string name_;
  std::string& log_;
  int refusals_;
};

TEST_F(ProgramTest, DialogStaysOpenWhileAControlRefusesTheFinalTest) {
  std::string asked;
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Check");
  d->insert(std::make_unique<Picky>(TRect(1, 1, 5, 2), "a", asked, 1));
  d->insert(std::make_unique<Picky>(TRect(1, 2, 5, 3), "b", asked, 0));
  d->insert(std::make_unique<TButton>(TRect(15, 7, 25, 9), "O~K~", cmOK, bfDefault));
  screen->pushKey(kbEnter);
  screen->pushCheck([&] {
    EXPECT_EQ(asked, "a") << "the first refused; the second was not asked";
    EXPECT_EQ(test::modalTitles().back(), "Check");
  });
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d)), cmOK);
  // The first Enter asks "a", which refuses. The second asks "a" again and then "b", and both
  // agree.
  EXPECT_EQ(asked, "aab");
}

TEST_F(ProgramTest, NestedModalLoopsReturnInwardsOut) {
  // The outer dialog's command 200 opens a message box.
  class Asking : public TDialog {
   public:
    using TDialog::TDialog;
    void handleEvent(TEvent& e) override {
      TDialog::handleEvent(e);
      if (e.what == evCommand && e.message.command == 200) {
        // messageBox() runs its own modal loop inside this handler, so the outer dialog's event
        // handling stands still until the box is answered.
        answer = messageBox("Sure?", mfConfirmation | mfYesNoCancel);
        clearEvent(e);
      }
    }
    std::uint16_t answer = 0;
  };
  auto asking = std::make_unique<Asking>(TRect(0, 0, 50, 12), "Outer");
  asking->insert(std::make_unique<TButton>(TRect(5, 8, 15, 10), "~A~sk", 200, bfNormal));
  asking->insert(std::make_unique<TButton>(TRect(20, 8, 30, 10), "O~K~", cmOK, bfDefault));
  // Kept because the pointer is moved away below; it may be used only while the dialog is open.
  Asking* a = asking.get();
  std::uint16_t answer = 0;

  screen->pushKey(getAltCode('A'));
  screen->pushCheck([&] {
    const auto titles = test::modalTitles();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Outer");
    EXPECT_EQ(titles[1], "Confirm");
  });
  screen->pushKey('n');
  screen->pushCheck([&] {
    // Copied out while the dialog still exists; it is gone once executeDialog() has returned.
    answer = a->answer;
    EXPECT_EQ(test::modalTitles(), std::vector<std::string>{"Outer"});
  });
  // The hot letter of the OK button, which works without Alt here because no control takes typed
  // letters.
  screen->pushKey('k');
  EXPECT_EQ(app->executeDialog(std::move(asking)), cmOK);
  EXPECT_EQ(answer, cmNo);
  EXPECT_TRUE(test::modalViews().empty());
}

TEST_F(ProgramTest, ModalLoopRestoresTheCommandSetAndTheFocus) {
  TWindow* w = app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "W", 0));
  // Disabled before the dialog opens, so this is the state the modal loop has to bring back after
  // the dialog enables the command.
  TView::disableCommand(cmSave);
  class Changer : public TDialog {
   public:
    using TDialog::TDialog;
    void handleEvent(TEvent& e) override {
      if (e.what == evKeyDown && e.keyDown.charCode() == 'e') TView::enableCommand(cmSave);
      TDialog::handleEvent(e);
    }
  };
  screen->typeText("e");
  screen->pushCheck([&] { EXPECT_TRUE(TView::commandEnabled(cmSave)); });
  screen->pushKey(kbEsc);
  app->executeDialog(std::make_unique<Changer>(TRect(0, 0, 30, 8), "C"));
  EXPECT_FALSE(TView::commandEnabled(cmSave));
  EXPECT_TRUE(TView::commandEnabled(cmClose)) << "the window's commands are back";
  EXPECT_EQ(TProgram::deskTop->current, w);
  EXPECT_TRUE(w->getState(sfFocused));
}

TEST_F(ProgramTest, QuitEndsTheLoopOnlyWhenEveryViewAgrees) {
  class Reluctant : public TWindow {
   public:
    Reluctant(int& asked) : TWindow(TRect(0, 0, 30, 10), "R", 0), asked_(asked) {}
    // The counter moves only for cmQuit, since the left side settles every other command. The
    // first request makes it 1 and is refused, the second makes it 2 and is accepted.
    bool valid(std::uint16_t command) override { return command != cmQuit || ++asked_ > 1; }

   private:
    int& asked_;
  };
  int asked = 0;
  app->insertWindow(std::make_unique<Reluctant>(asked));
  screen->pushEvent(TEvent::command(cmQuit));
  screen->pushCheck([&] { EXPECT_EQ(asked, 1) << "refused once, still running"; });
  screen->pushEvent(TEvent::command(cmQuit));
  // Returns only after the second request; had the first one ended the loop, asked would still be
  // 1.
  app->run();
  EXPECT_EQ(asked, 2);
}

TEST_F(ProgramTest, WaitingWithTheScriptUsedUpFailsWithTheScreenAndTheModalViews) {
  app->insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "Left open", 0));
  screen->pushKey('x');
  // The script's last step opens a dialog, which then waits in vain.
  then([this] { app->executeDialog(std::make_unique<TDialog>(TRect(30, 5, 60, 15), "Asking")); });
  try {
    app->run();
    FAIL() << "run returned";
  } catch (const ScriptExhausted& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("script is used up"), std::string::npos);
    // The window left open is not listed here, because only the dialog is modal; it shows up in
    // the screen text instead.
    EXPECT_NE(what.find("\nmodal: \"Asking\"\n"), std::string::npos) << what;
    EXPECT_NE(what.find(" Left open "), std::string::npos) << what;
    EXPECT_NE(what.find("░"), std::string::npos) << "rows in UTF-8";
  }
  // The exception passed through the dialog's loop and the program's, and each must drop its modal
  // view on the way out.
  EXPECT_TRUE(test::modalViews().empty()) << "the loops were left";
  EXPECT_EQ(screen->getEvent(0), std::nullopt) << "a poll does not throw";
}

TEST_F(ProgramTest, DosShellSuspendsRunsTheShellAndRedraws) {
  const char* saved = std::getenv("SHELL");
  // A copy of the text, because the pointer from getenv() may become invalid when setenv() changes
  // the variable.
  const std::string saved_shell = saved != nullptr ? saved : "";
  setenv("SHELL", "/bin/true", 1);
  show();
  // After show(), so that the first drawing is not counted and the cells below come from the
  // redraw alone.
  screen->resetCounters();
  screen->pushEvent(TEvent::command(cmDosShell));
  app->processPendingEvents();
  EXPECT_EQ(screen->suspends(), 1);
  EXPECT_EQ(screen->resumes(), 1);
  EXPECT_EQ(screen->cellsWritten(), 80u * 25u) << "the whole screen is written again";

  setenv("SHELL", "/nonexistent/shell", 1);
  screen->pushEvent(TEvent::command(cmDosShell));
  screen->pushCheck([&] { EXPECT_TRUE(screen->contains("Cannot run /nonexistent/shell.")) << shown(); });
  screen->pushKey(kbEnter);
  app->processPendingEvents();
  // The counters were not reset, so this is the earlier resume plus one more: the screen comes
  // back even when the shell cannot be started.
  EXPECT_EQ(screen->resumes(), 2);
  // A variable that was not set before is removed again, which is not the same as leaving it
  // empty.
  if (saved != nullptr) {
    setenv("SHELL", saved_shell.c_str(), 1);
  } else {
    unsetenv("SHELL");
  }
}

}  // namespace
}  // namespace tv
