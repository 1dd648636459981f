// The spelling check of a listing window on a headless screen: the dialog's
// answers, what each does to the text and its undo steps, where the dialog
// stands, and the question before a send.

#include "listing/spell_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless_mailer.h"
#include "listing/listing_commands.h"
#include "listing/listing_editor.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "listing/spelling_dialog.h"
#include "packet_test_support.h"
#include "spelling/personal_words.h"
#include "status_line_with_f9.h"
#include "tv/core/keys.h"
#include "tv/views/desktop.h"

namespace listing {
namespace {

namespace fs = std::filesystem;

const std::string kListing =
    "Line cook wanted in Brisbaine.\r\n"
    "You will recieve training and recieve meals.\r\n"
    "Good pay for a Tarvikish cook, tomorow.\r\n";

class SpellCheckTest : public mailer_test::HeadlessMailer {
 protected:
  SpellCheckTest() : HeadlessMailer(listing_test::StatusLineWithF9()) {}

  void SetUp() override {
    HeadlessMailer::SetUp();
    checker_ = std::make_unique<spelling::Checker>(
        spelling::CheckerSetup{language_, spelling::PersonalWordsPath(), {std::string(spelling::kSystemDictionaries)}});
    SetProgramChecker(checker_.get());
  }
  void TearDown() override {
    SetProgramChecker(nullptr);
    HeadlessMailer::TearDown();
  }

  TListingEditor* Open(const std::string& text) {
    packet_test::WriteFile("offer.job", text);
    TListingWindow* window = OpenListingWindow("offer.job", true);
    EXPECT_NE(window, nullptr);
    return window != nullptr ? static_cast<TListingEditor*>(window->editor) : nullptr;
  }
  // Runs the check with the keys given in the dialog for each word asked.
  void Check(TListingEditor& editor) {
    tv::TEvent event{};
    event.what = tv::evCommand;
    event.message.command = cmCheckSpelling;
    editor.handleEvent(event);
  }
  // Expects the spelling dialog to ask about word, then answers with key.
  void Answer(const std::string& word, tv::KeyCode key, const std::string& typed = {}) {
    then([this, word] {
      ASSERT_EQ(topModal(), "Spelling") << shown();
      EXPECT_NE(shown().find(word), std::string::npos) << shown();
    });
    if (!typed.empty()) retype(typed);
    screen->pushKey(key);
  }

  std::string language_ = "en_US";
  std::unique_ptr<spelling::Checker> checker_;
};

TEST_F(SpellCheckTest, EachAnswerDoesItsPartAndEachReplacementIsOneUndoStep) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  Answer("Brisbaine", tv::kbEnter);            // Replace with the first suggestion
  Answer("recieve", tv::kbAltA);               // Replace all
  Answer("Tarvikish", tv::kbAltD);             // Add
  Answer("tomorow", tv::kbEnter, "tomorrow");  // a typed correction
  expectBoxText("Information", "Spelling checked: 4 words changed.");
  Check(*editor);
  EXPECT_EQ(editor->text(),
            "Line cook wanted in Brisbane.\r\n"
            "You will receive training and receive meals.\r\n"
            "Good pay for a Tarvikish cook, tomorrow.\r\n");
  EXPECT_FALSE(editor->hasSelection());
  EXPECT_EQ(packet_test::ReadFile(spelling::PersonalWordsPath()), "Tarvikish\n");
  // Four replacements, four steps, the last one first.
  ASSERT_TRUE(editor->undo());
  EXPECT_NE(editor->text().find("tomorow."), std::string::npos);
  ASSERT_TRUE(editor->undo());
  EXPECT_NE(editor->text().find("receive training and recieve"), std::string::npos);
  ASSERT_TRUE(editor->undo());
  ASSERT_TRUE(editor->undo());
  EXPECT_EQ(editor->text(), kListing);
}

TEST_F(SpellCheckTest, AChosenSuggestionReplacesAndAWordWithoutAnyStaysInTheLine) {
  TListingEditor* editor = Open("Cook in Brisbaine qqxzqqxz.\r\n");
  ASSERT_NE(editor, nullptr);
  Answer("Brisbaine", tv::kbAltU);      // to the list
  screen->pushKeys({tv::kbDown, ' '});  // the second suggestion, chosen
  then([this] {
    EXPECT_NE(shown().find("qqxzqqxz"), std::string::npos) << shown();
    EXPECT_NE(shown().find("(no suggestions)"), std::string::npos) << shown();
  });
  screen->pushKey(tv::kbAltU);
  screen->pushKey(' ');             // the note is no suggestion
  Answer("qqxzqqxz", tv::kbEnter);  // the line holds the word itself: nothing changes
  expectBoxText("Information", "Spelling checked: 1 word changed.");
  Check(*editor);
  EXPECT_EQ(editor->text(), "Cook in Braininess qqxzqqxz.\r\n");
}

TEST_F(SpellCheckTest, StartsAtTheCursorWrapsOnceAndSkipsAsAsked) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  // The cursor inside "Tarvikish": the check starts at that word.
  editor->setCurPtr(static_cast<std::uint16_t>(kListing.find("rvikish")), false);
  Answer("Tarvikish", tv::kbAltS);  // Skip
  Answer("tomorow", tv::kbAltL);    // Skip all
  Answer("Brisbaine", tv::kbAltS);  // wrapped to the start
  Answer("recieve", tv::kbAltS);
  Answer("recieve", tv::kbAltS);
  expectBoxText("Information", "Spelling checked: 0 words changed.");
  Check(*editor);
  EXPECT_EQ(editor->text(), kListing);
  EXPECT_FALSE(editor->modified);
  EXPECT_TRUE(checker_->Known("tomorow")) << "skipped for the rest of the run";
}

TEST_F(SpellCheckTest, CancelKeepsWhatWasDoneAndABlockIsCheckedAlone) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  Answer("Brisbaine", tv::kbEnter);
  Answer("recieve", tv::kbEsc);
  Check(*editor);
  EXPECT_TRUE(editor->text().starts_with("Line cook wanted in Brisbane.\r\nYou will recieve"));
  EXPECT_TRUE(tv::test::modalViews().empty()) << "no box after Cancel";

  // The second line alone.
  const auto line2 = static_cast<std::uint16_t>(editor->text().find("You"));
  editor->setSelect(line2, static_cast<std::uint16_t>(editor->text().find("\r\nGood")), false);
  Answer("recieve", tv::kbAltS);
  Answer("recieve", tv::kbAltS);
  expectBoxText("Information", "Spelling checked: 0 words changed.");
  Check(*editor);

  editor->setSelect(0, 9, false);  // "Line cook"
  expectBoxText("Information", "Spelling checked: no unknown words.");
  Check(*editor);
}

TEST_F(SpellCheckTest, TheDialogLeavesTheWordInSight) {
  // A word on every line of a long text, the window zoomed to the desktop.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Line " + std::string(i == 30 ? "recieve" : "fine") + " here.\r\n";
  TListingEditor* editor = Open(text);
  ASSERT_NE(editor, nullptr);
  static_cast<tv::TWindow*>(editor->owner())->zoom();
  then([&] {
    const tv::TRect dialog = tv::test::modalViews().back()->getBounds();
    const tv::TDeskTop* desk = tv::TProgram::deskTop;
    const int row = desk->makeLocal(editor->makeGlobal(editor->cursor)).y;
    EXPECT_TRUE(row < dialog.a.y || row >= dialog.b.y) << shown();
    EXPECT_EQ(editor->text(editor->SelStart, editor->SelEnd), "recieve");
  });
  screen->pushKey(tv::kbEsc);
  Check(*editor);

  struct Case {
    int row;
    int top;  // -1: nowhere
  };
  for (const Case c : {Case{2, 8}, Case{7, 8}, Case{8, -1}, Case{14, -1}, Case{15, 0}, Case{22, 0}}) {
    SCOPED_TRACE(c.row);
    const std::optional<tv::TRect> r = SpellingDialogBounds({80, 23}, c.row);
    EXPECT_EQ(r ? r->a.y : -1, c.top);
  }
}

class MissingDictionaryTest : public SpellCheckTest {
 protected:
  MissingDictionaryTest() { language_ = "xx_XX"; }
};

TEST_F(MissingDictionaryTest, IsABoxNamingThePackage) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  expectBoxText("Error", "No xx_XX dictionary is installed. Install the Debian package hunspell-xx.");
  Check(*editor);
  EXPECT_EQ(editor->text(), kListing);
}

TEST_F(SpellCheckTest, BeforeTheSendUnknownWordsAreAskedAbout) {
  EXPECT_EQ(UnknownWordsQuestion({"recieve", "Brisbaine"}),
            "2 words are not in the dictionary: recieve, Brisbaine. Check them first?");
  EXPECT_EQ(UnknownWordsQuestion({"a", "b", "c", "d", "e", "f"}),
            "6 words are not in the dictionary: a, b, c, d, e, .... Check them first?");
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  // Yes opens the check; the send waits for the next F9.
  expectBoxText("Confirm",
                "4 words are not in the dictionary: Brisbaine, recieve, Tarvikish, tomorow. Check them first?",
                tv::kbAltY);
  Answer("Brisbaine", tv::kbEnter);
  Answer("recieve", tv::kbEsc);
  EXPECT_FALSE(SendDespiteSpelling(*editor, editor->text(), *checker_));
  // No goes on to the send.
  expectBoxText("Confirm", "3 words are not in the dictionary: recieve, Tarvikish, tomorow. Check them first?",
                tv::kbAltN);
  EXPECT_TRUE(SendDespiteSpelling(*editor, editor->text(), *checker_));
  EXPECT_TRUE(SendDespiteSpelling(*editor, "All good words here.", *checker_));
}

TEST_F(SpellCheckTest, F9AsksFirstOnlyWhenTheProfileSaysSo) {
  TListingEditor* editor = Open(kListing);
  ASSERT_NE(editor, nullptr);
  // Off by default: F9 goes to the delivery dialog at once.
  screen->pushKey(tv::kbF9);
  then([this] { EXPECT_EQ(topModal(), "Where to send Message") << shown(); });
  screen->pushKey(tv::kbEsc);
  app->processPendingEvents();

  mailer->Spelling.check_before_send = true;
  screen->pushKey(tv::kbF9);
  expectBoxText("Confirm",
                "4 words are not in the dictionary: Brisbaine, recieve, Tarvikish, tomorow. Check them first?",
                tv::kbAltN);
  then([this] { EXPECT_EQ(topModal(), "Where to send Message") << shown(); });
  screen->pushKey(tv::kbEsc);
  app->processPendingEvents();

  // A marked block is what the send takes, and so what is looked at.
  editor->setSelect(0, 20, false);  // "Line cook wanted in "
  screen->pushKey(tv::kbF9);
  then([this] { EXPECT_EQ(topModal(), "Where to send Message") << shown(); });
  screen->pushKey(tv::kbEsc);
  app->processPendingEvents();
  EXPECT_EQ(editor->text(), kListing);
}

TEST_F(SpellCheckTest, AWordListThatCannotBeReadIsToldAtTheFirstCheckOnly) {
  fs::create_directories(spelling::PersonalWordsPath());  // a folder where the list should be
  TListingEditor* editor = Open("All good words here.\r\n");
  ASSERT_NE(editor, nullptr);
  expectBoxText("Warning",
                "The personal word list was not read: " + spelling::PersonalWordsPath() + ": not a regular file");
  expectBoxText("Information", "Spelling checked: no unknown words.");
  Check(*editor);
  expectBoxText("Information", "Spelling checked: no unknown words.");
  Check(*editor);
}

}  // namespace
}  // namespace listing
