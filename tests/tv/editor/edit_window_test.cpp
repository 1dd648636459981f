// Edit windows in a headless application: their parts, titles, the command
// enabling of the active editor, the clipboard, the mouse and the screen.

#include "tv/editor/edit_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "support/scratch_folder.h"
#include "tv/core/memory_budget.h"
#include "tv/driver/headless_driver.h"
#include "tv/editor/indicator.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"
#include "tv/views/scroll_bar.h"

namespace tv {
namespace {

using test::marked;
using test::setMarked;

class EditWindowTest : public test::HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    TView::disableCommands(TEditor::editingCommands());  // as the application does at start
  }
  TEditWindow* open(std::string_view name = "", TRect bounds = TRect()) {
    if (bounds.empty()) bounds = TProgram::deskTop->getExtent();
    return static_cast<TEditWindow*>(app->insertWindow(std::make_unique<TEditWindow>(bounds, name, 0)));
  }
  void run() {
    app->processPendingEvents();
    app->refresh();
  }
  // The screen cell of the editor's text column x, line y (none scrolled).
  TPoint cell(const TEditor* e, int x, int y) const { return e->makeGlobal({x, y}); }
};

TEST_F(EditWindowTest, PartsLieOnTheFrameAndShowOnlyWhileActive) {
  TEditWindow* w = open();
  ASSERT_NE(w, nullptr);
  TEditor* e = w->editor;
  const int W = w->size.x, H = w->size.y;
  ASSERT_NE(e->hScrollBar, nullptr);
  EXPECT_EQ(e->hScrollBar->getBounds(), TRect(18, H - 1, W - 2, H));
  EXPECT_EQ(e->vScrollBar->getBounds(), TRect(W - 1, 1, W, H - 1));
  EXPECT_EQ(e->indicator->getBounds(), TRect(2, H - 1, 16, H));
  EXPECT_EQ(e->getBounds(), TRect(1, 1, W - 1, H - 1));
  EXPECT_EQ(w->current, e);
  EXPECT_TRUE(w->options & ofTileable);

  // A window that was never active keeps them hidden.
  auto hidden = std::make_unique<TEditWindow>(TRect(0, 0, 40, 10), "", 0);
  for (TView* part : {static_cast<TView*>(hidden->editor->hScrollBar), static_cast<TView*>(hidden->editor->vScrollBar),
                      static_cast<TView*>(hidden->editor->indicator)}) {
    EXPECT_FALSE(part->getState(sfVisible));
  }
  for (TView* part :
       {static_cast<TView*>(e->hScrollBar), static_cast<TView*>(e->vScrollBar), static_cast<TView*>(e->indicator)}) {
    EXPECT_TRUE(part->getState(sfVisible));
  }
  TEditWindow* second = open();
  EXPECT_FALSE(e->indicator->getState(sfVisible));
  EXPECT_FALSE(e->vScrollBar->getState(sfVisible));
  EXPECT_TRUE(second->editor->indicator->getState(sfVisible));
}

TEST_F(EditWindowTest, TitlesAndTheClipboardWindowThatHides) {
  TEditWindow* untitled = open();
  EXPECT_EQ(untitled->getTitle(80), "Untitled");
  TEditWindow* clip = open();
  TEditor::clipboard = clip->editor;
  EXPECT_EQ(clip->getTitle(80), "Clipboard");
  clip->close();
  run();
  EXPECT_FALSE(clip->getState(sfVisible));
  EXPECT_EQ(clip->owner(), TProgram::deskTop);  // hidden, not gone
  run();
  EXPECT_TRUE(screen->contains("Untitled"));

  // Saved under a name, the window takes it as its title.
  const ::test::ScratchFolder scratch{"tv_edit_window"};
  const std::string path = scratch / "named.job";
  TEditor::EditorDialog = [&](int dialog, void* info) -> std::uint16_t {
    if (dialog != edSaveAs) return cmCancel;
    *static_cast<TFileName*>(info) = path;
    return cmOK;
  };
  EXPECT_TRUE(untitled->editor->saveAs());
  TEditor::EditorDialog = defEditorDialog;
  run();
  EXPECT_EQ(untitled->getTitle(80), path);
  EXPECT_TRUE(screen->contains("named.job"));
}

TEST_F(EditWindowTest, TheActiveEditorEnablesItsCommandsAsTheyApply) {
  const auto enabled = [](Command c) { return TView::commandEnabled(c); };
  TEditWindow* clip = open();
  TEditor::clipboard = clip->editor;
  clip->editor->canUndo = false;
  clip->hide();
  TEditWindow* w = open();
  TFileEditor* e = w->editor;
  for (Command c : {cmFind, cmReplace, cmSearchAgain, cmSave, cmSaveAs}) EXPECT_TRUE(enabled(c)) << c;
  for (Command c : {cmUndo, cmCut, cmCopy, cmClear, cmPaste}) EXPECT_FALSE(enabled(c)) << c;

  screen->typeText("hello");
  run();
  EXPECT_TRUE(enabled(cmUndo));
  EXPECT_FALSE(enabled(cmCut));
  screen->pushKey(kbHome, 0);
  screen->pushKey(kbRight, kbLeftShift);
  run();
  for (Command c : {cmCut, cmCopy, cmClear}) EXPECT_TRUE(enabled(c)) << c;
  EXPECT_FALSE(enabled(cmPaste));  // the clipboard has nothing marked
  screen->pushKey(kbCtrlIns);
  run();
  EXPECT_EQ(marked(*clip->editor), "{h}|");
  EXPECT_TRUE(enabled(cmPaste));
  screen->pushKey(kbEnd);
  screen->pushKey(kbShiftIns);
  screen->pushKey(kbLeft, kbLeftShift);
  screen->pushKey(kbShiftDel);
  run();
  EXPECT_EQ(marked(*e), "hello|");
  EXPECT_EQ(marked(*clip->editor), "{h}|");

  // Showing the clipboard makes its editor the active one: it has no undo.
  clip->show();
  clip->select();
  run();
  EXPECT_TRUE(clip->editor->getState(sfActive));
  EXPECT_FALSE(e->getState(sfActive));
  EXPECT_TRUE(enabled(cmFind));
  EXPECT_TRUE(enabled(cmPaste));
  screen->typeText("xyz");
  run();
  EXPECT_FALSE(enabled(cmUndo));

  // No editor active: every editing command is off again.
  clip->hide();
  e->modified = false;
  w->close();
  run();
  for (Command c : {cmFind, cmReplace, cmSearchAgain, cmSave, cmSaveAs, cmUndo, cmCut, cmCopy, cmClear, cmPaste}) {
    EXPECT_FALSE(enabled(c)) << c;
  }
}

TEST_F(EditWindowTest, TheClipboardCarriesTextBetweenTwoEditors) {
  TEditWindow* clip = open();
  TEditor::clipboard = clip->editor;
  clip->editor->canUndo = false;
  clip->hide();
  TEditWindow* a = open();
  TEditWindow* b = open();
  setMarked(*a->editor, "one {two}| three");
  setMarked(*b->editor, "x|y");
  ASSERT_TRUE(a->editor->clipCut());
  EXPECT_EQ(marked(*a->editor), "one | three");
  EXPECT_EQ(marked(*clip->editor), "{two}|");
  ASSERT_TRUE(b->editor->clipPaste());
  EXPECT_EQ(marked(*b->editor), "xtwo|y");
  // A second copy replaces the clipboard's text, and keeps nothing to undo.
  setMarked(*b->editor, "{xt}|woy");
  ASSERT_TRUE(b->editor->clipCopy());
  EXPECT_EQ(marked(*clip->editor), "{xt}|");
  EXPECT_FALSE(clip->editor->hasUndo());
  ASSERT_TRUE(a->editor->clipPaste());
  EXPECT_EQ(marked(*a->editor), "one xt| three");
  // Clear deletes without touching the clipboard.
  setMarked(*a->editor, "{one} xt three");
  TEvent clear = TEvent::command(cmClear);
  a->editor->handleEvent(clear);
  EXPECT_EQ(marked(*a->editor), "| xt three");
  EXPECT_EQ(clip->editor->text(), "xt");
  // Without a clipboard there is nowhere to put text.
  TEditor::clipboard = nullptr;
  setMarked(*a->editor, "{ab}|");
  EXPECT_FALSE(a->editor->clipCut());
  EXPECT_EQ(a->editor->text(), "ab");
}

TEST_F(EditWindowTest, TheMouseMovesMarksAndScrolls) {
  TEditWindow* w = open();
  TFileEditor* e = w->editor;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " other\r\n";
  setMarked(*e, "|" + text);
  e->update();
  run();

  screen->pushClick(cell(e, 2, 1));
  run();
  EXPECT_EQ(e->CurPtr, e->lineAt(1) + 2);
  EXPECT_FALSE(e->hasSelection());

  // Dragging forwards and backwards over the same cells marks the same text.
  screen->pushDrag(cell(e, 1, 0), cell(e, 3, 2));
  run();
  const std::uint16_t from = e->SelStart, to = e->SelEnd;
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, e->lineAt(2) + 3);
  EXPECT_EQ(e->CurPtr, to);
  screen->pushDrag(cell(e, 3, 2), cell(e, 1, 0));
  run();
  EXPECT_EQ(e->SelStart, from);
  EXPECT_EQ(e->SelEnd, to);
  EXPECT_EQ(e->CurPtr, from);

  // Shift and a click extend the block from its other end.
  TEvent down;
  down.what = evMouseDown;
  down.mouse.where = cell(e, 5, 3);
  down.mouse.buttons = mbLeftButton;
  down.mouse.controlKeyState = kbLeftShift;
  TEvent up = down;
  up.what = evMouseUp;
  up.mouse.buttons = 0;
  screen->pushEvent(down);
  screen->pushEvent(up);
  run();
  EXPECT_EQ(e->SelStart, to);
  EXPECT_EQ(e->SelEnd, e->lineAt(3) + 5);

  screen->pushDoubleClick(cell(e, 9, 4));
  run();
  EXPECT_EQ(e->text(e->SelStart, e->SelEnd), "other");

  screen->pushWheel(cell(e, 0, 0), mwDown);
  run();
  EXPECT_EQ(e->delta.y, 3);
  EXPECT_EQ(e->vScrollBar->value, 3);
  screen->pushWheel(cell(e, 0, 0), mwUp);
  run();
  EXPECT_EQ(e->delta.y, 0);
  // The scroll bar moves the text too.
  e->vScrollBar->setValue(5);
  EXPECT_EQ(e->delta.y, 5);
}

// A view made narrow scrolls sideways to follow the cursor; once it is wide
// again the line shows from its start, without a key pressed.
TEST_F(EditWindowTest, AfterAnyResizeTheCursorShowsWithoutASidewaysOffsetWhereItFits) {
  std::string line;
  for (int i = 0; i < 6; ++i) line += "abcdefghi" + std::to_string(i);
  struct Case {
    const char* name;
    TRect start;                        // the window's bounds at first
    std::function<void()> make_narrow;  // empty: it starts narrow
    std::function<void()> make_wide;
  };
  const std::vector<Case> cases = {
      {"the terminal shrinks and grows", TRect(),
       [&] {
         screen->pushResize({40, 25});
         run();
       },
       [&] {
         screen->pushResize({80, 25});
         run();
       }},
      {"tile",
       TRect(0, 0, 30, 10),
       {},
       [&] {
         app->tile();
         run();
       }},
      {"zoom",
       TRect(0, 0, 30, 10),
       {},
       [&] {
         TProgram::deskTop->current->putEvent(TEvent::command(cmZoom));
         run();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh application for each
    SetUp();
    TEditWindow* w = open("", c.start);
    TFileEditor* e = w->editor;
    setMarked(*e, line + "|\r\nnext");
    e->update();
    if (c.make_narrow) c.make_narrow();
    run();
    ASSERT_GT(e->delta.x, 0) << screen->screenText();
    c.make_wide();
    EXPECT_EQ(e->delta.x, 0) << screen->screenText();
    EXPECT_EQ(e->cursor, (TPoint{60, 0}));
    EXPECT_TRUE(screen->contains("\xBA" + line)) << screen->screenText();
  }
}

// Wide characters take two columns, an accent shows with its letter, a byte
// that is no UTF-8 as the stand-in glyph; a window's frame over the middle
// of a wide character leaves a blank for the half it does not cover, and
// the cursor counts columns.
TEST_F(EditWindowTest, WideCharactersAccentsAndAFrameOverThem) {
  TEditWindow* w = open("", TRect(0, 0, 30, 8));
  TFileEditor* e = w->editor;
  setMarked(*e, "\u65E5\u672C\u8A9E x\u0301 \U0001F600!\xFF|\r\n\tb\r\n");
  e->update();
  run();
  const TPoint o = cell(e, 0, 0);
  EXPECT_TRUE(screen->rowUtf8(o.y).starts_with("\u2551\u65E5\u672C\u8A9E x\u0301 \U0001F600!\uFFFD   "))
      << screen->screenText();
  EXPECT_EQ(e->curPos, (TPoint{13, 0}));  // 3 wide, a blank, x with its accent, a blank, the emoji, "!" and the byte
  EXPECT_EQ(screen->cursorPosition(), (TPoint{o.x + 13, o.y}));
  // A window whose left frame lies on the second half of the second
  // character (the desktop's coordinates are the screen's a line up).
  TWindow* over = app->insertWindow(std::make_unique<TWindow>(TRect(o.x + 3, o.y - 2, o.x + 20, o.y + 3), "", 0));
  ASSERT_NE(over, nullptr);
  run();
  EXPECT_TRUE(screen->rowUtf8(o.y).starts_with("\u2502\u65E5 \u2551 ")) << screen->screenText();
  EXPECT_EQ(screen->cellAt(o.x + 2, o.y).ch, U' ');
  EXPECT_EQ(screen->cellAt(o.x + 3, o.y).ch, U'\u2551');
}

// Every mark after a character shows in its cell, up to eight; a mark that
// begins a line shows nowhere, nor do the marks of a wide character that
// the left edge cuts; the cursor's column counts the character once.
TEST_F(EditWindowTest, ACharacterShowsWithAllItsMarks) {
  TEditWindow* w = open("", TRect(0, 0, 30, 8));
  TFileEditor* e = w->editor;
  std::string acutes;
  for (int i = 0; i < 10; ++i) acutes += "\u0301";
  setMarked(*e, "\u0E17\u0E35\u0E48 \u0E19\u0E49\u0E33|\r\nVie\u0302\u0323t\r\n\u0301ab\r\ny" + acutes +
                    "z\r\n\u304B\u3099x\r\n");
  e->update();
  run();
  const TPoint o = cell(e, 0, 0);
  const std::string frame = "\u2551";
  EXPECT_TRUE(screen->rowUtf8(o.y).starts_with(frame + "\u0E17\u0E35\u0E48 \u0E19\u0E49\u0E33 "))
      << screen->screenText();
  EXPECT_EQ(e->curPos, (TPoint{4, 0}));
  EXPECT_EQ(screen->cursorPosition(), (TPoint{o.x + 4, o.y}));
  EXPECT_TRUE(screen->rowUtf8(o.y + 1).starts_with(frame + "Vie\u0302\u0323t ")) << screen->screenText();
  EXPECT_TRUE(screen->rowUtf8(o.y + 2).starts_with(frame + "ab ")) << screen->screenText();
  EXPECT_TRUE(screen->rowUtf8(o.y + 3).starts_with(frame + "y" + acutes.substr(0, 2 * kMaxCellMarks) + "z "))
      << screen->screenText();
  EXPECT_TRUE(screen->rowUtf8(o.y + 4).starts_with(frame + "\u304B\u3099x ")) << screen->screenText();
  e->setWrappedDisplay(false);
  e->scrollTo(1, 0);
  e->drawView();
  run();
  EXPECT_TRUE(screen->rowUtf8(o.y + 1).starts_with(frame + "ie\u0302\u0323t ")) << screen->screenText();
  EXPECT_TRUE(screen->rowUtf8(o.y + 4).starts_with(frame + " x ")) << screen->screenText();
}

TEST_F(EditWindowTest, TheTextShowsAsCharacterCellsWithTheBlockInItsColour) {
  TEditWindow* w = open("", TRect(0, 0, 30, 8));
  TFileEditor* e = w->editor;
  setMarked(*e, "a\tb\u00E4\u00DF\r\n{mark}|ed\r\n");
  e->update();
  run();
  const TPoint o = cell(e, 0, 0);
  EXPECT_EQ(screen->rowText(o.y).substr(o.x, 11), "a       b\x84\xE1");
  EXPECT_EQ(screen->rowText(o.y + 1).substr(o.x, 6), "marked");
  const TAttr normal = e->getColor(ColorRole::textNormal);
  const TAttr selected = e->getColor(ColorRole::textSelected);
  ASSERT_NE(normal, selected);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(screen->attrAt(o.x + x, o.y + 1), x < 4 ? selected : normal) << x;
  }
  // The indicator shows line:column of the cursor and the modified mark.
  e->unselect();
  ASSERT_TRUE(e->insertText("!", false));
  e->update();
  run();
  const std::string bottom = screen->rowText(w->makeGlobal({0, w->size.y - 1}).y);
  EXPECT_NE(bottom.find(" 2:6 "), std::string::npos) << screen->screenText();
  EXPECT_EQ(bottom[w->makeGlobal({2, 0}).x], '*');
}

// Overwrite shows "Ovr" after the column; long numbers move left to keep it
// in the indicator's 14 columns, the colon in its place while they fit.
TEST_F(EditWindowTest, TheIndicatorShowsOverwrite) {
  TEditWindow* w = open("", TRect(0, 0, 40, 8));
  TIndicator* indicator = w->editor->indicator;
  struct Case {
    TPoint location;
    bool overwrite;
    const char* shown;
  };
  const Case cases[] = {
      {{1, 1}, false, "\xCD\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD"},
      {{1, 1}, true, "\xCD\xCD\xCD\xCD\xCD\xCD 1:1 Ovr"},
      {{12, 345}, true, "\xCD\xCD\xCD 345:12 Ovr"},
      {{123, 1234}, true, "\xCD 1234:123 Ovr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    indicator->setValue(c.location, false, c.overwrite);
    run();
    const TPoint o = indicator->makeGlobal({0, 0});
    EXPECT_EQ(screen->rowText(o.y).substr(o.x, 14), c.shown);
  }
}

}  // namespace
}  // namespace tv
