#pragma once
// A headless application for running dialogs with scripted keys and mouse
// actions, and small helpers to place the mouse on a view while the dialog
// is open.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tv/controls/history_list.h"
#include "tv/driver/headless_driver.h"
#include "tv/views/desktop.h"
#include "tv/views/program.h"

namespace tv::test {

class DialogFixture : public ::testing::Test {
 protected:
  DialogFixture() {
    auto driver = std::make_unique<HeadlessDriver>(TPoint{80, 25});
    screen = driver.get();
    app = std::make_unique<TApplication>(std::move(driver), TProgInit{});
    clearHistory();
  }
  ~DialogFixture() override { clearHistory(); }

  // Runs f when the program reaches this point of the script (the dialog is
  // open then, so views have their screen positions); f may push more.
  void then(std::function<void()> f) { screen->pushCheck(std::move(f)); }
  // The screen cell of local point p of v: where it is, or, for a view in a
  // dialog not yet running, where it will be once the dialog runs on the
  // desktop (centred as its options say).
  static TPoint at(const TView* v, TPoint p = {}) {
    const TView* top = v;
    TPoint local = p;
    for (; top->owner() != nullptr; top = top->owner()) local += top->origin;
    if (top == TProgram::application) return v->makeGlobal(p);
    const TView* desk = TProgram::deskTop;
    TPoint o = top->origin;
    if ((top->options & ofCenterX) != 0) o.x = (desk->size.x - top->size.x) / 2;
    if ((top->options & ofCenterY) != 0) o.y = (desk->size.y - top->size.y) / 2;
    return local + o + desk->origin;
  }
  void click(const TView* v, TPoint p = {}) { screen->pushClick(at(v, p)); }
  // Expects an open box of title showing each of texts, and closes it with Enter.
  void expectBox(const std::string& title, std::vector<std::string> texts) {
    then([this, title, texts] {
      const std::vector<std::string> titles = HeadlessDriver::modalTitles();
      ASSERT_FALSE(titles.empty());
      EXPECT_EQ(titles.back(), title);
      for (const std::string& text : texts) {
        EXPECT_TRUE(screen->contains(text)) << "missing \"" << text << "\" on\n" << screen->screenText();
      }
    });
    screen->pushKey(kbEnter);
  }
  // Expects the view that v (a variable filled in later) points to to have
  // the focus in its owner at this point of the script.
  template <typename T>
  void expectFocus(T* const& v, const char* what) {
    then([&v, what] {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->owner()->current, v) << what;
    });
  }
  void expectNoBox() {
    then([] { EXPECT_EQ(HeadlessDriver::modalTitles().size(), 1u) << "a box is open"; });
  }

  std::unique_ptr<TApplication> app;
  HeadlessDriver* screen = nullptr;
};

}  // namespace tv::test
