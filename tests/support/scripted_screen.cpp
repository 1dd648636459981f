#include "support/scripted_screen.h"

#include <vector>

namespace tv::test {

std::string ScriptedScreen::topModal() {
  const std::vector<std::string> titles = HeadlessDriver::modalTitles();
  return titles.empty() ? std::string() : titles.back();
}

std::string ScriptedScreen::shown() const {
  // Not "\n" + text: GCC 12 warns falsely (-Wrestrict) on that at -O3.
  return screen->screenText().insert(0, 1, '\n');
}

}  // namespace tv::test
