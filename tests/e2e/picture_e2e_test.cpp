// What the terminal shows after the program's updates is what it shows after
// a full redraw: in tmux, after each of a series of edits (characters typed
// and deleted, lines joined, scrolling, a search, a replace-all), the pane,
// colours included, equals the pane after the terminal's size went to 81
// columns and back (which makes the program draw every cell afresh).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packet_test_support.h"
#include "program_steps.h"
#include "tmux_session.h"

namespace {

// The pane as the program's updates left it equals the pane after its size
// went to 81 columns and back.
void ExpectThePictureOfAFullRedraw(e2e::TmuxSession& session) {
  const std::string updated = session.SettledPicture();
  session.Resize(81, 25);
  session.SettledPicture();
  session.Resize(80, 25);
  EXPECT_EQ(updated, session.SettledPicture());
}

TEST(PictureInTerminal, UpdatesShowWhatAFullRedrawShows) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  packet_test::ScratchDir dir;
  std::string text;
  for (int line = 0; line < 200; ++line) {
    std::string words =
        "Line " + std::to_string(line) + (line % 8 == 7 ? " needle" : " of a job offer") + " with words to fill it";
    words.resize(60, '.');
    text += words + "\n";
  }
  packet_test::WriteFile("a.job", text);
  e2e::TmuxSession session({TARVIK_BINARY}, dir.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  ASSERT_TRUE(e2e::OpenWithF3(session, "a.job", "Line 0 of a job offer")) << session.ScreenText();

  struct Step {
    const char* what;
    std::vector<std::string> keys;
  } steps[] = {
      {"typing at a line's start", {"Down", "Down", "x"}},
      {"a Backspace joining two lines", {"BSpace", "BSpace"}},
      {"typing at a line's end", {"Down", "End", "y", "BSpace"}},
      {"scrolling by a line", {"C-c", "Up", "Up", "Up", "C-w"}},
      {"PgDn", {"PageDown"}},
      {"a line split", {"Home", "Enter"}},
      {"a search", {"C-q", "f", "needle", "Enter"}},
      {"a replace-all", {"C-q", "a", "needle", "Tab", "pin", "M-p", "M-r", "Enter"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const std::string& key : step.keys) {
      if (key.size() > 1 && key != "needle" && key != "pin") {
        session.Keys({key});
      } else {
        session.Type(key);
      }
    }
    ExpectThePictureOfAFullRedraw(session);
  }
}

// The same with long lines shown wrapped and words wrapped as they are
// typed: rows shifted sideways inside the window's frame, rows joined and
// split, a line whose last row is full, a page down, a burst of lines.
TEST(PictureInTerminal, WrappedUpdatesShowWhatAFullRedrawShows) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  packet_test::ScratchDir dir;
  std::string text;
  for (int line = 0; line < 60; ++line) {  // two rows each, in 78 columns and in 79
    std::string words;
    while (words.size() < 150) words += "Line " + std::to_string(line) + " of a long job offer with words ";
    words.resize(150);
    text += words + "\n";
  }
  packet_test::WriteFile("a.job", text);
  std::filesystem::create_directories("config/tarvik");
  packet_test::WriteFile("config/tarvik/profile.ini",
                         "[editor]\nright_margin = 76\nwrap_as_you_type = yes\nwrapped_display = yes\n");
  e2e::TmuxSession session(
      {TARVIK_BINARY}, dir.path(),
      {"PATH=" + std::string(packet_test::kSystemPath), "XDG_CONFIG_HOME=" + dir.path() + "/config"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();
  ASSERT_TRUE(e2e::OpenWithF3(session, "a.job", "Line 0 of a long job offer")) << session.ScreenText();
  // The first line's second row begins at the window's left edge.
  ASSERT_NE(session.ScreenText().find("\u2551" + text.substr(78, 30)), std::string::npos) << session.ScreenText();

  struct Step {
    const char* what;
    std::vector<std::string> keys;  // tmux key names
    std::string typed;              // then typed, in one burst
  } steps[] = {
      {"typing in a row's middle", {"Down", "Right", "Right", "Right", "Right"}, "x"},
      {"a Backspace", {"BSpace"}, ""},
      {"a Backspace at a row's start", {"Home", "BSpace"}, ""},
      {"a Delete at a row's end", {"End", "DC", "DC"}, ""},
      {"a line whose last row is full", {"Down", "Down", "End", "End", "Enter"}, std::string(78, 'z')},
      {"a character typed after it", {}, "y"},
      {"and taken back", {"BSpace"}, ""},
      {"PgDn", {"PageDown"}, ""},
      {"a burst of lines without paste markers", {}, "Pasted words in a line\rand another one\r"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const std::string& key : step.keys) session.Keys({key});
    if (!step.typed.empty()) session.Type(step.typed);
    ExpectThePictureOfAFullRedraw(session);
  }
}

}  // namespace
