// The standard editor dialogs on a headless screen, and the hook's default.

#include "tv/editor/std_editor_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "support/scripted_screen.h"
#include "tv/core/memory_budget.h"
#include "tv/dialogs/file_path.h"
#include "tv/driver/headless_driver.h"
#include "tv/editor/editor.h"
#include "tv/editor/file_editor.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace tv {
namespace {

// The screen's words in reading order: frame, shadow and background cells
// (everything but ASCII) count as spaces, so a text wrapped in a box reads
// as one line.
std::string words(const std::string& screen_text) {
  std::string out;
  for (unsigned char c : screen_text) {
    const bool space = c < 0x21 || c > 0x7E;
    // Runs of spaces shrink to one and leading ones are dropped. Every byte of a UTF-8 frame
    // character lies above 0x7E, so a frame between two words leaves a single space. One may
    // remain at the end, which is why the tests search the result rather than compare it.
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : static_cast<char>(c);
  }
  return out;
}

class StdEditorDialogTest : public test::HeadlessAppTest {
 protected:
  // Runs the request; while it is shown, records the modal titles and the
  // screen, then presses key.
  std::uint16_t show(int request, void* info, KeyCode key) {
    // The script must be queued before the call, because StdEditorDialog returns only after a key
    // has ended the box. The check goes ahead of the key so that it sees the box still open.
    screen->pushCheck([this] {
      titles = test::modalTitles();
      text = words(screen->screenText());
    });
    screen->pushKey(key);
    return StdEditorDialog(request, info);
  }

  std::vector<std::string> titles;
  std::string text;
};

TEST_F(StdEditorDialogTest, ReportsAndQuestionsShowTheirTexts) {
  struct Case {
    int request;
    bool with_name;
    const char* title;
    const char* shown;
    KeyCode key;
    std::uint16_t answer;
  };
  // The two edSaveModify rows differ only in the key: Enter takes Yes, and Esc gives cmCancel
  // rather than cmNo, so a caller can tell "don't save" from "don't go on". The letter "n" picks
  // No directly.
  const Case cases[] = {
      {edOutOfMemory, false, "Error", "Not enough memory for this operation.", kbEnter, cmOK},
      {edReadError, true, "Error", "Error reading file /t/a.job.", kbEnter, cmOK},
      {edWriteError, true, "Error", "Error writing file /t/a.job.", kbEnter, cmOK},
      {edCreateError, true, "Error", "Error creating file /t/a.job.", kbEnter, cmOK},
      {edSearchFailed, false, "Error", "Search string not found.", kbEnter, cmOK},
      {edSaveModify, true, "Information", "/t/a.job has been modified. Save?", kbEnter, cmYes},
      {edSaveModify, true, "Information", "/t/a.job has been modified. Save?", kbEsc, cmCancel},
      {edSaveUntitled, false, "Information", "Save untitled file?", 'n', cmNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string name = "/t/a.job";
    // What info points to depends on the request: a std::string for the file messages, and null
    // for those that name no file.
    EXPECT_EQ(show(c.request, c.with_name ? &name : nullptr, c.key), c.answer);
    EXPECT_EQ(titles, std::vector<std::string>{c.title});
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  }
}

TEST_F(StdEditorDialogTest, AFileWhoseTextIsTooLongIsToldWithItsFigure) {
  // The record carries the path and the text's size; the limit of 65520 in the message is not
  // passed in by the caller.
  TTextTooLong too_long{"/t/box.job", 120000};
  EXPECT_EQ(show(edTextTooLong, &too_long, kbEnter), cmOK);
  EXPECT_EQ(titles, std::vector<std::string>{"Error"});
  EXPECT_NE(text.find("box.job takes 120000 bytes in the editor, which holds at most 65520."), std::string::npos)
      << text;
}

TEST_F(StdEditorDialogTest, AFileThatCannotKeepACharacterAsksForUtf8) {
  TNotWritable not_writable{"/t/old.job", "The file is in code page 437, which has no \"\u20AC\"."};
  EXPECT_EQ(show(edNotWritable, &not_writable, 'y'), cmYes);
  EXPECT_EQ(titles, std::vector<std::string>{"Confirm"});
  // The text looked for stops before the euro sign, because words() turns characters beyond ASCII
  // into spaces.
  EXPECT_NE(text.find("old.job: The file is in code page 437, which has no"), std::string::npos) << text;
  EXPECT_NE(text.find("Save it in UTF-8, which keeps every character?"), std::string::npos) << text;
  titles.clear();
  EXPECT_EQ(show(edNotWritable, &not_writable, kbEsc), cmCancel);  // not saved
}

TEST_F(StdEditorDialogTest, TheEndOfAReplaceSaysHowManyWereReplaced) {
  struct Case {
    int count;
    const char* shown;
  };
  for (const Case& c :
       {Case{4, "4 occurrences replaced."}, Case{1, "1 occurrence replaced."}, Case{0, "0 occurrences replaced."}}) {
    SCOPED_TRACE(c.shown);
    // The request takes its info as a plain void pointer, and the case is const, so the count is
    // copied into a variable first. One is the only count here told in the singular.
    int count = c.count;
    EXPECT_EQ(show(edReplaceDone, &count, kbEnter), cmOK);
    EXPECT_EQ(titles, std::vector<std::string>{"Information"});
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  }
}

TEST_F(StdEditorDialogTest, DialogsForSaveAsFindAndReplace) {
  TFileName name;
  EXPECT_EQ(show(edSaveAs, &name, kbEsc), cmCancel);
  EXPECT_EQ(titles, std::vector<std::string>{"Save file as"});
  EXPECT_NE(text.find("Name"), std::string::npos);

  // Typing a name and Enter gives the name with its full path.
  screen->typeText("out.job");
  screen->pushKey(kbEnter);
  // The name record works both ways: the dialog writes the accepted name back into it, completed
  // with the current directory.
  EXPECT_EQ(StdEditorDialog(edSaveAs, &name), cmOK);
  EXPECT_EQ(name.str(), currentDirectory() + "out.job");

  TFindDialogRec find;
  // The record's text is what the dialog opens with, and Enter without typing hands the same text
  // back.
  find.find = "needle";
  EXPECT_EQ(show(edFind, &find, kbEnter), cmOK);
  EXPECT_EQ(titles, std::vector<std::string>{"Find"});
  EXPECT_NE(text.find("needle"), std::string::npos);
  EXPECT_EQ(find.find.str(), "needle");

  TReplaceDialogRec replace;
  EXPECT_EQ(show(edReplace, &replace, kbEsc), cmCancel);
  EXPECT_EQ(titles, std::vector<std::string>{"Replace"});
}

TEST_F(StdEditorDialogTest, TheReplaceQuestionKeepsClearOfTheFoundLine) {
  const TPoint desk{80, 23};
  struct Case {
    int row;
    TRect bounds;
  };
  // The box is 40 by 7, centred on the 80 columns, and a rectangle's lower edge is not part of it.
  // At the top it covers rows 1 to 7, so a match there sends it to the bottom, rows 15 to 21. Rows
  // 0 and 8 lie just outside the top place, which is therefore kept.
  const Case cases[] = {
      {0, TRect(20, 1, 60, 8)}, {1, TRect(20, 15, 60, 22)}, {7, TRect(20, 15, 60, 22)},
      {8, TRect(20, 1, 60, 8)}, {22, TRect(20, 1, 60, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(replacePromptBounds(desk, c.row), c.bounds);
  }
  // On the screen: a found text on the desktop's third row puts the box at
  // the bottom; the desktop starts on screen row 1.
  TPoint found = TProgram::deskTop->makeGlobal({10, 3});
  EXPECT_EQ(show(edReplacePrompt, &found, 'y'), cmYes);
  EXPECT_EQ(titles, std::vector<std::string>{"Information"});
  const auto at = screen->findText("Replace this occurence?");
  ASSERT_TRUE(at.has_value()) << text;
  // Desktop row 15, the top edge of the lower box, is screen row 16.
  EXPECT_GE(at->y, 1 + 15);
  // Desktop row 12 is clear of the upper box, which ends above desktop row 8, or screen row 9.
  TPoint far = TProgram::deskTop->makeGlobal({10, 12});
  screen->pushCheck([&] {
    const auto top = screen->findText("Replace this occurence?");
    ASSERT_TRUE(top.has_value());
    EXPECT_LT(top->y, 1 + 8);
  });
  screen->pushKey(kbEsc);
  EXPECT_EQ(StdEditorDialog(edReplacePrompt, &far), cmCancel);
}

TEST_F(StdEditorDialogTest, UntilTheHookIsSetNothingIsShownAndTheAnswerIsCancel) {
  TFileEditor e(TRect(0, 0, 20, 5), nullptr, nullptr, nullptr, "");
  // The change makes valid(cmClose) ask whether to save. The default hook answers cmCancel, so the
  // close is refused and the changed text is not dropped without a question.
  ASSERT_TRUE(e.insertText("changed", false));
  // No script: a box would wait for a key and fail the test at once.
  EXPECT_FALSE(e.valid(cmClose));
  EXPECT_EQ(defEditorDialog(edSaveUntitled, nullptr), cmCancel);
  EXPECT_TRUE(test::modalViews().empty());
}

}  // namespace
}  // namespace tv
