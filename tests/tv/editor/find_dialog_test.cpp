/*
 * Runs the find and replace dialogs on a headless screen, with the keys queued before
 * executeDialog starts and the record compared after it returns. The visible texts can be checked
 * only while the dialog is open, so expectTexts hands that check to then() ahead of the keys.
 */
#include "tv/editor/find_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/headless_app.h"
#include "tv/dialogs/dialog.h"

namespace tv {
namespace {

class FindDialogTest : public test::HeadlessAppTest {
 protected:
  void expectTexts(std::initializer_list<const char*> texts) {
    // The texts are copied into the lambda because the initializer list's array is gone once this
    // call has returned.
    then([this, v = std::vector<std::string>(texts.begin(), texts.end())] {
      for (const std::string& t : v) EXPECT_TRUE(screen->contains(t)) << t << " missing on\n" << screen->screenText();
    });
  }
};

TEST_F(FindDialogTest, FindTransfersTextAndOptions) {
  TFindDialogRec rec;
  rec.find = "old";
  rec.options = efWholeWordsOnly;
  auto d = createFindDialog();
  EXPECT_EQ(d->dataSize(), sizeof(TFindDialogRec));
  expectTexts({"Find", "Text to find", "[ ] Case sensitive", "[X] Whole words only", "old"});
  screen->typeText("new words");  // replaces the selected text
  // Each key flips one box: case sensitivity goes on and whole words goes off, leaving only
  // efCaseSensitive.
  screen->pushKey(kbAltC);
  screen->pushKey(kbAltW);
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmOK);
  EXPECT_EQ(rec.find.str(), "new words");
  EXPECT_EQ(std::uint16_t{rec.options}, efCaseSensitive);
}

TEST_F(FindDialogTest, ReplaceTransfersBothTextsAndFourOptions) {
  TReplaceDialogRec rec;
  rec.find = "cat";
  rec.replace = "dog";
  rec.options = efPromptOnReplace;
  auto d = createReplaceDialog();
  EXPECT_EQ(d->dataSize(), sizeof(TReplaceDialogRec));
  expectTexts({"Replace", "Text to find", "New text", "[ ] Case sensitive", "[ ] Whole words only",
               "[X] Prompt on replace", "[ ] Replace all", "cat", "dog"});
  // Alt+N moves to the second field, so typing replaces "dog" and leaves "cat" alone.
  screen->pushKey(kbAltN);
  screen->typeText("cow");
  screen->pushKeys({kbAltP, kbAltR});
  screen->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(std::move(d), &rec), cmOK);
  EXPECT_EQ(rec.find.str(), "cat");
  EXPECT_EQ(rec.replace.str(), "cow");
  EXPECT_EQ(std::uint16_t{rec.options}, efReplaceAll);
}

TEST_F(FindDialogTest, CancelKeepsTheRecord) {
  TFindDialogRec rec;
  rec.find = "keep";
  screen->typeText("lost");
  screen->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(createFindDialog(), &rec), cmCancel);
  EXPECT_EQ(rec.find.str(), "keep");
}

}  // namespace
}  // namespace tv
