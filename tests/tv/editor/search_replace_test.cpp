// Find, replace and search again through a scripted editor dialog.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/editor.h"

namespace tv {
namespace {

using test::marked;
using test::setMarked;

// Puts a scripted function in place of the editor's dialogs. A test sets find, replacement,
// options and ok as the user's entries and queues the replies to the replace question in answers;
// the hook fills the editor's records from them and logs what it was asked in requests,
// prompted_at and replaced. Commands then run to their end without a screen.
class SearchReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryBudget::instance().reset();
    // The search texts, the flags and the hook are static members of TEditor, so values left by an
    // earlier test would carry over into this one.
    TEditor::findStr = "";
    TEditor::replaceStr = "";
    TEditor::editorFlags = 0;
    TEditor::EditorDialog = [this](int dialog, void* info) -> std::uint16_t {
      requests.push_back(dialog);
      if (dialog == edFind) {
        auto* rec = static_cast<TFindDialogRec*>(info);
        // The record is filled even when ok is false, so a cancelled dialog also shows that the
        // editor leaves the entered values alone.
        rec->find = find;
        rec->options = options;
        return ok ? cmOK : cmCancel;
      }
      if (dialog == edReplace) {
        auto* rec = static_cast<TReplaceDialogRec*>(info);
        rec->find = find;
        rec->replace = replacement;
        rec->options = options;
        return ok ? cmOK : cmCancel;
      }
      if (dialog == edReplacePrompt) {
        // The found text is the selection while the question is asked, so an entry such as "a@5"
        // gives both the match and its offset in the text as changed so far.
        prompted_at.push_back(editor.text(editor.SelStart, editor.SelEnd) + "@" + std::to_string(editor.SelStart));
        // A script that runs out answers cmCancel, which stops the replacing instead of asking on.
        const std::uint16_t a = answers.empty() ? cmCancel : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
      }
      if (dialog == edReplaceDone) replaced.push_back(*static_cast<const int*>(info));
      return cmCancel;
    };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    TEditor::EditorDialog = defEditorDialog;
    MemoryBudget::instance().reset();
  }
  void command(Command c) {
    TEvent e = TEvent::command(c);
    editor.handleEvent(e);
  }

  TEditor editor{TRect(0, 0, 40, 5), nullptr, nullptr, nullptr};
  std::string find, replacement;
  std::uint16_t options = 0;
  bool ok = true;
  std::deque<std::uint16_t> answers;
  std::vector<int> requests;
  std::vector<std::string> prompted_at;
  std::vector<int> replaced;  // what each edReplaceDone said
};

TEST_F(SearchReplace, FindMarksTheTextAndSearchAgainGoesOn) {
  setMarked(editor, "|Cart cart carton");
  find = "cart";
  options = efCaseSensitive;
  command(cmFind);
  EXPECT_EQ(marked(editor), "Cart {cart}| carton");
  command(cmSearchAgain);
  EXPECT_EQ(marked(editor), "Cart cart {cart}|on");
  command(cmSearchAgain);  // nothing more: said so, and the block stays
  EXPECT_EQ(marked(editor), "Cart cart {cart}|on");
  // Search again uses the remembered text and options without opening the dialog, so edFind
  // appears once for three searches.
  EXPECT_EQ(requests, (std::vector<int>{edFind, edSearchFailed}));

  // Whole words and no case: from the start, only the two words.
  setMarked(editor, "|Cart cart carton");
  options = efWholeWordsOnly;
  command(cmFind);
  EXPECT_EQ(marked(editor), "{Cart}| cart carton");
  command(cmSearchAgain);
  command(cmSearchAgain);
  // The second search again finds nothing, since "cart" in "carton" is no whole word, and the
  // block stays on the last match.
  EXPECT_EQ(marked(editor), "Cart {cart}| carton");

  // A find keeps the replace dialog's choices for its next opening.
  TEditor::editorFlags = efPromptOnReplace | efReplaceAll | efDoReplace;
  setMarked(editor, "|cart");
  command(cmFind);
  EXPECT_EQ(marked(editor), "{cart}|");
  // The dialog's efWholeWordsOnly joins the two kept choices, while efDoReplace is cleared, so
  // that this search marks "cart" and replaces nothing.
  EXPECT_EQ(TEditor::editorFlags, efPromptOnReplace | efReplaceAll | efWholeWordsOnly);

  // A cancelled dialog changes nothing, not even the remembered search.
  ok = false;
  find = "other";
  setMarked(editor, "|cart");
  command(cmFind);
  EXPECT_EQ(marked(editor), "|cart");
  EXPECT_EQ(TEditor::findStr.str(), "cart");
}

TEST_F(SearchReplace, ReplaceFollowsThePromptAnswers) {
  struct Case {
    const char* name;
    std::uint16_t options;
    std::deque<std::uint16_t> answers;
    const char* after;
    std::vector<std::string> prompts;
    std::vector<int> said;  // the count told at the end, when one is
  };
  // In the first case the matches start at 0, 4 and 8. The first Yes makes the text one longer, so
  // the second match is asked about at 5; No leaves it, and the third comes at 9. Two replacements
  // are told. Cancel keeps what was already replaced and leaves the refused match selected. A
  // single replace without a prompt tells no count.
  const Case cases[] = {
      {"all, Yes No Yes",
       efPromptOnReplace | efReplaceAll,
       {cmYes, cmNo, cmYes},
       "bb x a x bb|",
       {"a@0", "a@5", "a@9"},
       {2}},
      {"all, Cancel stops", efPromptOnReplace | efReplaceAll, {cmYes, cmCancel}, "bb x {a}| x a", {"a@0", "a@5"}, {1}},
      {"all without asking", efReplaceAll, {}, "bb x bb x bb|", {}, {3}},
      {"one, Yes", efPromptOnReplace, {cmYes}, "bb| x a x a", {"a@0"}, {1}},
      {"one, No", efPromptOnReplace, {cmNo}, "{a}| x a x a", {"a@0"}, {0}},
      {"one without asking", 0, {}, "bb| x a x a", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMarked(editor, "|a x a x a");
    find = "a";
    replacement = "bb";
    options = c.options;
    answers = c.answers;
    // The cases share one fixture, so the logs must start empty for each.
    prompted_at.clear();
    requests.clear();
    replaced.clear();
    command(cmReplace);
    EXPECT_EQ(marked(editor), c.after);
    EXPECT_EQ(prompted_at, c.prompts);
    EXPECT_EQ(replaced, c.said);
    // Reaching the end of the text after a match was found is not reported as a failed search,
    // even when the answer was No.
    for (int r : requests) EXPECT_NE(r, edSearchFailed);
  }
}

TEST_F(SearchReplace, ReplaceAllEndsEvenWhenTheNewTextHoldsTheOld) {
  setMarked(editor, "|a-a-a");
  find = "a";
  replacement = "aa";
  options = efReplaceAll;
  command(cmReplace);
  // The search goes on behind the inserted text. Starting again inside it would find the new "a"
  // each time and never end.
  EXPECT_EQ(editor.text(), "aa-aa-aa");
  // Undo takes back the whole replace all, redo makes it again.
  command(cmUndo);
  EXPECT_EQ(editor.text(), "a-a-a");
  command(cmRedo);
  EXPECT_EQ(editor.text(), "aa-aa-aa");
}

TEST_F(SearchReplace, NothingToReplaceIsSaidOnce) {
  setMarked(editor, "|x y z");
  find = "a";
  replacement = "b";
  options = efReplaceAll | efPromptOnReplace;
  command(cmReplace);
  // Without a match there is neither a question nor a count of zero, just the failed search.
  EXPECT_EQ(requests, (std::vector<int>{edReplace, edSearchFailed}));
  EXPECT_EQ(editor.text(), "x y z");
}

TEST_F(SearchReplace, ABufferThatCannotGrowStopsReplacing) {
  MemoryBudget::instance().setTextPoolSize(2);  // paragraphs: 32 bytes
  TEditor small(TRect(0, 0, 40, 5), nullptr, nullptr, nullptr, 16, 16);
  ASSERT_TRUE(small.isValid());
  ASSERT_TRUE(small.setText("a a a a a a a a"));  // 15 characters
  small.setCurPtr(0, false);
  // Setting the static search state and calling doSearchReplace directly skips the dialog, so no
  // edReplace shows up in requests.
  TEditor::findStr = "a";
  TEditor::replaceStr = "long";
  TEditor::editorFlags = efDoReplace | efReplaceAll;
  requests.clear();
  small.doSearchReplace();
  // 32 bytes hold 5 replacements (30 characters); the sixth is refused.
  EXPECT_EQ(small.text(), "long long long long long a a a");
  // Each replacement adds three bytes, so the sixth would need 33. The shortage is told first,
  // then the count of those that were made, which stay in the text.
  EXPECT_EQ(requests, (std::vector<int>{edOutOfMemory, edReplaceDone}));
  EXPECT_EQ(replaced, std::vector<int>{5});
}

}  // namespace
}  // namespace tv
