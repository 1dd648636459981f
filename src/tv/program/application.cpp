/*
 * Carries out the tile, cascade and shell commands that the base program's handling leaves over.
 */
#include "tv/program/program.h"

#include "tv/views/desktop.h"

namespace tv {

TApplication::TApplication(std::unique_ptr<Driver> driver, const TProgInit& init) : TProgram(std::move(driver), init) {}

TApplication::~TApplication() = default;

// The base goes first, so a view that clears the command keeps it from here. Other commands return
// before clearEvent and stay visible to the caller.
void TApplication::handleEvent(TEvent& event) {
  TProgram::handleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmTile: tile(); break;
    case cmCascade: cascade(); break;
    case cmDosShell: dosShell(); break;
    default: return;
  }
  clearEvent(event);
}

TRect TApplication::getTileRect() { return deskTop != nullptr ? deskTop->getExtent() : TRect(); }

void TApplication::tile() {
  if (deskTop != nullptr) deskTop->tile(getTileRect());
}

void TApplication::cascade() {
  if (deskTop != nullptr) deskTop->cascade(getTileRect());
}

}  // namespace tv
