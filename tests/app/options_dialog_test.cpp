// Options | Options...: the editor settings in a dialog, for the run and
// for the profile.

#include <string>

#include "app/options_dialog.h"
#include "app_fixture.h"
#include "listing/listing_commands.h"
#include "tv/views/group.h"

namespace app::test {
namespace {

using namespace tv;

class OptionsDialogTest : public ListingAppTest {
 protected:
  void SetUp() override {
    ListingAppTest::SetUp();
    profile = dir + "profile.ini";
  }
  // Alt+T O opens the dialog with the focus on the margin.
  void open() { keys({kbAltT, 'o'}); }
  // Empties the focused input line and types text.
  void retype(const std::string& text) {
    keys({kbEnd});
    for (int i = 0; i < 3; ++i) keys({kbBack});
    screen->typeText(text);
  }
};

// Records every broadcast of the new settings that reaches the desktop.
class OptionsListener : public TView {
 public:
  OptionsListener() : TView(TRect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
  void handleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == listing::cmEditorOptionsChanged) {
      heard = *static_cast<const mailer::EditorSettings*>(event.message.infoPtr);
    }
  }
  mailer::EditorSettings heard{.right_margin = 0};
};

TEST_F(OptionsDialogTest, OkTakesTheSettingsForTheRunAndTheProfile) {
  start();
  auto* listener = TProgram::deskTop->insert(std::make_unique<OptionsListener>());
  EXPECT_EQ(app->Mailer().Editor, mailer::EditorSettings{});
  open();
  then([&] {
    EXPECT_EQ(topModal(), "Options");
    EXPECT_TRUE(screen->contains("Right margin:  76 ")) << shown();
    EXPECT_TRUE(screen->contains("[X] Wrap as you type")) << shown();
    EXPECT_TRUE(screen->contains("[ ] Wrapped display")) << shown();
  });
  retype("64");
  keys({kbAltD, kbAltW, kbEnter});
  run();
  const mailer::EditorSettings expected{.right_margin = 64, .wrap_as_you_type = false, .wrapped_display = true};
  EXPECT_EQ(app->Mailer().Editor, expected);
  EXPECT_EQ(listener->heard, expected);
  const std::string saved = packet_test::ReadFile(profile);
  EXPECT_NE(saved.find("[editor]\nright_margin = 64\n"), std::string::npos) << saved;
  // The user ID no dialog has confirmed is not saved with them.
  EXPECT_EQ(saved.find("user_id"), std::string::npos) << saved;

  // The next run starts from them, with nothing to report of the profile.
  app.reset();
  start();
  EXPECT_TRUE(app->Mailer().ProfileProblems().empty());
  EXPECT_EQ(app->Mailer().Editor, expected);
}

TEST_F(OptionsDialogTest, CancelAndAMarginOutOfRangeChangeNothing) {
  start();
  open();
  retype("300");
  keys({kbEnter});
  then([&] {
    EXPECT_EQ(topModal(), "Error");
    EXPECT_TRUE(screen->contains("Value not in the range 20 to 250")) << shown();
  });
  keys({kbEnter});  // the error box
  then([&] { EXPECT_EQ(topModal(), "Options"); });
  keys({kbEsc});
  run();
  EXPECT_EQ(app->Mailer().Editor, mailer::EditorSettings{});
  EXPECT_FALSE(std::filesystem::exists(profile));
  // The record and the settings carry the same values both ways.
  for (const mailer::EditorSettings& s :
       {mailer::EditorSettings{},
        mailer::EditorSettings{.right_margin = 250, .wrap_as_you_type = false, .wrapped_display = true}}) {
    EXPECT_EQ(EditorSettingsOf(OptionsRecordOf(s)), s);
  }
}

}  // namespace
}  // namespace app::test
