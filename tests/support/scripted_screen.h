#pragma once
// What every headless fixture does with its screen: script a check at a
// point of the run, name the modal views, and show the screen in a failure
// message.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tv/driver/headless_driver.h"

namespace tv {
class TView;
}

namespace tv::test {

// The modal views, outermost first (the program's own loop among them), and
// the titles of those that are windows.
std::vector<TView*> modalViews();
std::vector<std::string> modalTitles();

class ScriptedScreen {
 public:
  // Takes driver as the screen, whose report of a used-up script then also
  // names the modal views.
  void attach(HeadlessDriver& driver);
  // Runs f when the program reaches this point of the script (a dialog is
  // open then, so views have their screen positions); f may push more.
  void then(std::function<void()> f) { screen->pushCheck(std::move(f)); }
  // The title of the innermost modal view ("" for the program itself).
  static std::string topModal();
  // The screen as text, after a line end, for failure messages.
  std::string shown() const;

  HeadlessDriver* screen = nullptr;
};

}  // namespace tv::test
