#include "listing/guarded_window.h"

#include <new>

#include "tv/program/program.h"

namespace listing {

tv::TWindow* InsertNewWindow(const std::function<std::unique_ptr<tv::TWindow>()>& make) {
  std::unique_ptr<tv::TWindow> window;
  try {
    window = make();
  } catch (const std::bad_alloc&) {
    // The parts made so far are gone again; now there may be room to say so.
    tv::TProgram::application->outOfMemory();
    return nullptr;
  }
  return tv::TProgram::application->insertWindow(std::move(window));
}

}  // namespace listing
