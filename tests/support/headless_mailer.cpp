/*
 * Puts a mailer with a fixed clock on top of the headless application and scripts the delivery
 * dialog. The expect helpers look at nothing when called: they queue steps with then(), which run
 * in order with the queued keys while a modal view is open. Each step finds the dialog afresh
 * through openDialog() and its views through control().
 */
#include "headless_mailer.h"

#include "mailer/program_mailer.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/core/keys.h"
#include "tv/dialogs/static_text.h"
#include "tv/views/frame.h"

namespace mailer_test {

void HeadlessMailer::SetUp() {
  HeadlessAppTest::SetUp();
  // Replaces the application that the base SetUp made, so that init_ takes effect.
  makeApp({80, 25}, init_);
  mailer = std::make_unique<mailer::TListingMailer>([this](const packet::Status& s) { reports.push_back(s.text); });
  mailer->SetClock(packet_test::FixedTime);
  mailer::SetProgramMailer(mailer.get());
}

void HeadlessMailer::TearDown() {
  // The program's pointer is cleared before the mailer is destroyed, so it is never left dangling.
  mailer::SetProgramMailer(nullptr);
  mailer.reset();
  HeadlessAppTest::TearDown();
}

void HeadlessMailer::expectBoxText(const std::string& title, const std::string& text, tv::KeyCode key) {
  // Title and text are captured by copy, since the step runs later in the script, when the
  // caller's strings may be gone.
  then([title, text] {
    const std::vector<std::string> titles = tv::test::modalTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), title);
    EXPECT_EQ(boxText(), text);
  });
  // Queued after the check, so the box is still open while its title and text are read.
  screen->pushKey(key);
}

std::string HeadlessMailer::boxText() {
  const std::vector<tv::TView*> modal = tv::test::modalViews();
  auto* box = modal.empty() ? nullptr : dynamic_cast<tv::TGroup*>(modal.back());
  if (box == nullptr) return {};
  for (tv::TView* v : box->insertionOrder()) {
    if (auto* text = dynamic_cast<tv::TStaticText*>(v)) return text->getText();
  }
  return {};
}

void HeadlessMailer::expectFocus(Control which, const std::string& what) {
  then([which, what] {
    tv::TDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << what;
    // openDialog() also finds the dialog beneath a box, so this line makes sure that nothing lies
    // over it.
    EXPECT_EQ(tv::test::modalViews().back(), dialog) << what << ": a box is still open";
    EXPECT_EQ(dialog->current, control(which)) << what;
  });
}

void HeadlessMailer::expectFieldText(Control which, const std::string& text) {
  then([which, text] {
    auto* line = dynamic_cast<tv::TInputLine*>(control(which));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->data, text);
  });
}

void HeadlessMailer::expectValue(Control which, std::uint16_t value) {
  then([which, value] {
    auto* cluster = dynamic_cast<tv::TCluster*>(control(which));
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->value, value);
  });
}

void HeadlessMailer::retype(const std::string& text) {
  screen->pushKey(tv::kbCtrlY);
  screen->typeText(text);
}

tv::TDialog* HeadlessMailer::openDialog() {
  const std::vector<tv::TView*> modal = tv::test::modalViews();
  // Goes from the innermost view outwards and passes over message boxes, which are not the dialog
  // with this title.
  for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
    if (auto* dialog = dynamic_cast<tv::TDialog*>(*it); dialog != nullptr && dialog->title == "Where to send Message") {
      return dialog;
    }
  }
  return nullptr;
}

tv::TView* HeadlessMailer::control(Control which) {
  tv::TDialog* dialog = openDialog();
  if (dialog == nullptr) return nullptr;
  // A Control's number is its index in this list, so a view inserted elsewhere in the dialog
  // shifts the numbers after it. An index past the end throws.
  return Controls(*dialog).at(static_cast<std::size_t>(which));
}

std::vector<tv::TView*> HeadlessMailer::Controls(const tv::TDialog& dialog) {
  std::vector<tv::TView*> views;
  for (tv::TView* v : dialog.insertionOrder()) {
    // The frame is among the inserted views; leaving it out makes the count start at kSendWhere.
    if (v != static_cast<tv::TView*>(dialog.frame)) views.push_back(v);
  }
  return views;
}

}  // namespace mailer_test
