// Composing in a real terminal: a listing begun from the program's
// template, a sentence typed key by key past the right margin (its last
// word moves to a new line), Ctrl+J, the Options dialog, and the preview.

#include <gtest/gtest.h>

#include <string>

#include "packet_test_support.h"
#include "program_steps.h"
#include "tmux_session.h"

namespace {

TEST(ComposeInTerminal, TemplateWrapJustifyOptionsAndPreview) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  packet_test::ScratchDir dir;
  e2e::TmuxSession session({TARVIK_BINARY}, dir.path(), {"PATH=" + std::string(packet_test::kSystemPath)});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(e2e::PastTheWelcome(session)) << session.ScreenText();

  session.Keys({"M-f"});
  ASSERT_TRUE(session.WaitFor("New from template")) << session.ScreenText();
  session.Keys({"t"});
  ASSERT_TRUE(session.WaitFor("[The job in a few words, for example: Bookkeeper, part-time]")) << session.ScreenText();
  ASSERT_TRUE(session.WaitFor("Who should apply:")) << session.ScreenText();

  // Typed one key at a time, as a person types: past the 76th column the
  // word goes to a line of its own.
  session.Keys({"C-PageDown", "Enter"});
  const std::string sentence = "We need a cook for the evening shift in a busy harbour kitchen, four nights a week";
  for (const char c : sentence) session.Type(std::string(1, c));
  ASSERT_TRUE(session.WaitFor("a week")) << session.ScreenText();
  bool wrapped = false;
  for (const std::string& row : session.Screen()) wrapped = wrapped || row.find("\u2551a week") != std::string::npos;
  EXPECT_TRUE(wrapped) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor("in a busy harbour kitchen, four nights")) << session.ScreenText();

  // A narrower margin, then Ctrl+J refills the paragraph to it.
  session.Keys({"M-t"});
  ASSERT_TRUE(session.WaitFor("Toggle video mode")) << session.ScreenText();
  session.Keys({"o"});
  ASSERT_TRUE(session.WaitFor("Right margin:")) << session.ScreenText();
  session.Keys({"End", "BSpace", "BSpace"});
  session.Type("40");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Right margin:", std::chrono::seconds(10), false)) << session.ScreenText();
  session.Keys({"C-j"});
  ASSERT_TRUE(session.WaitFor("We need a cook for the evening shift in")) << session.ScreenText();
  ASSERT_TRUE(session.WaitFor("a busy harbour kitchen, four nights a")) << session.ScreenText();

  // The preview shows the message as the board receives it.
  session.Keys({"M-l"});
  ASSERT_TRUE(session.WaitFor("Preview message")) << session.ScreenText();
  session.Keys({"v"});
  ASSERT_TRUE(session.WaitFor("Preview of the message")) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor("#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database")) << session.ScreenText();
  EXPECT_TRUE(session.WaitFor("Conference: 3, public")) << session.ScreenText();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Preview of the message", std::chrono::seconds(10), false)) << session.ScreenText();

  session.Keys({"M-x"});
  ASSERT_TRUE(session.WaitFor("Save untitled file?")) << session.ScreenText();
  session.Keys({"n"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenText();
}

}  // namespace
