#pragma once
// The headless application that the tests of every layer run on: an 80 x 25
// (or any) screen, outOfMemory() counted instead of shown, the commands that
// reach the application unhandled recorded, and helpers that script keys and
// mouse actions and look at the screen while a modal view is open. The memory
// budget, the history lists and the editor's hooks are reset around each test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/scripted_screen.h"
#include "tv/core/commands.h"
#include "tv/core/geometry.h"
#include "tv/driver/headless_driver.h"
#include "tv/program/program.h"
#include "tv/views/desktop.h"

namespace tv::test {

class TestApp : public TApplication {
 public:
  using TApplication::TApplication;
  // Commands that nothing else took are recorded (and taken).
  void handleEvent(TEvent& event) override;
  void outOfMemory() override { ++out_of_memory; }

  int out_of_memory = 0;
  std::vector<Command> commands;
};

class HeadlessAppTest : public ::testing::Test, public ScriptedScreen {
 public:
  // A fresh application (also when called again within a test).
  void SetUp() override;
  void TearDown() override;

  // Replaces the application by one of size with init's menu bar, status
  // line and desktop.
  void makeApp(TPoint size = {80, 25}, const TProgInit& init = {});

  // The screen cell of local point p of v: where it is, or, for a view in a
  // dialog not yet running, where it will be once the dialog runs on the
  // desktop (centred as its options say).
  static TPoint at(const TView* v, TPoint p = {});
  void click(const TView* v, TPoint p = {}) { screen->pushClick(at(v, p)); }
  // Expects an open box of title showing each of texts, and closes it with Enter.
  void expectBox(const std::string& title, std::vector<std::string> texts);
  // Expects no box over the one modal dialog at this point of the script.
  void expectNoBox();
  // Expects the view that v (a variable filled in later) points to to have
  // the focus in its owner at this point of the script.
  template <typename T>
  void expectFocus(T* const& v, const char* what) {
    then([&v, what] {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->owner()->current, v) << what;
    });
  }
  // Repaints and flushes, so that the screen shows the views as they are.
  void show() { app->refresh(); }
  std::unique_ptr<TestApp> app;
};

}  // namespace tv::test
