/*
 * Reads TGroup's stack of modal views and turns it into titles for the tests and for the driver's
 * report.
 */
#include "support/scripted_screen.h"

#include "tv/views/group.h"
#include "tv/views/window.h"

namespace tv::test {

std::vector<TView*> modalViews() { return TGroup::modalStack(); }

std::vector<std::string> modalTitles() {
  std::vector<std::string> titles;
  for (TView* v : TGroup::modalStack()) {
    // Views that are no window are passed over, so there can be fewer titles than modal views.
    if (auto* w = dynamic_cast<TWindow*>(v)) titles.push_back(w->getTitle(255));
  }
  return titles;
}

void ScriptedScreen::attach(HeadlessDriver& driver) {
  screen = &driver;
  // The titles are looked up when the driver asks, not now.
  driver.describeProgramWith([] {
    std::string modal = "modal:";
    for (const std::string& title : modalTitles()) modal.append(" \"").append(title).append("\"");
    return modal;
  });
}

std::string ScriptedScreen::topModal() {
  const std::vector<std::string> titles = modalTitles();
  return titles.empty() ? std::string() : titles.back();
}

std::string ScriptedScreen::shown() const {
  // Not "\n" + text: GCC 12 warns falsely (-Wrestrict) on that at -O3.
  return screen->screenText().insert(0, 1, '\n');
}

}  // namespace tv::test
