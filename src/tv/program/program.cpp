#include "tv/program/program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "tv/dialogs/message_box.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/views/desktop.h"
#include "tv/views/window.h"

extern char** environ;

namespace tv {
TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
std::uint16_t TProgram::screenMode = smCO80;

TProgram::TProgram(std::unique_ptr<Driver> driver, const TProgInit& init)
    : TGroup(TRect(TPoint{}, driver->size())), driver_(std::move(driver)) {
  // Set before the factories below run, so that views can reach their program while they are being
  // built.
  application = this;
  instance = this;
  curCommandSet = initialCommands();
  commandSetChanged = false;
  screenMode = driver_->hasColors() ? smCO80 : smMono;
  state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
  options = 0;
  screen_.resize(size);

  const TRect r = getExtent();
  if (init.createDeskTop) {
    deskTop = insert(init.createDeskTop(r));
  } else {
    deskTop = insert(std::make_unique<TDeskTop>(TRect(r.a.x, r.a.y + 1, r.b.x, r.b.y - 1)));
  }
  if (deskTop != nullptr) {
    desk_top_gap_ = deskTop->origin.y;
    // On 25 rows the default desktop starts at 1 and is 23 high, so the gap below is 25 - (1 + 23)
    // = 1.
    desk_bottom_gap_ = size.y - (deskTop->origin.y + deskTop->size.y);
  }
  if (init.createStatusLine) statusLine = insert(init.createStatusLine(r));
  if (init.createMenuBar) menuBar = insert(init.createMenuBar(r));
}

TProgram::~TProgram() {
  retired_.clear();
  // Cleared before the views are destroyed, so code running in their destructors finds null and
  // not a pointer to a view already gone.
  menuBar = nullptr;
  statusLine = nullptr;
  deskTop = nullptr;
  // The views go while the program is still there for them to ask.
  while (!subviews().empty()) destroy(subviews().front());
  // Another program created since may have taken these pointers over; then they stay as they are.
  if (application == this) application = nullptr;
  if (instance == this) instance = nullptr;
}

void TProgram::run() { executeOutermost(); }

// Events

void TProgram::broadcastCommandSetChange() {
  if (!commandSetChanged) return;
  // Reset before the broadcast: a handler that changes the commands again sets the flag anew, and
  // the next pass reports it.
  commandSetChanged = false;
  needs_repaint_ = true;
  message(this, evBroadcast, cmCommandSetChanged, nullptr);
}

bool TProgram::nextEvent(TEvent& event, int timeout_ms, bool serve_reports) {
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    return true;
  }
  broadcastCommandSetChange();
  retired_.clear();
  // The status line's keys follow the help context at once.
  if (statusLine != nullptr) statusLine->update();
  // Input already waiting is handled before anything is drawn: the views
  // only ask for a repaint while they handle it, and a burst (keys typed
  // ahead, a paste, mouse moves) is painted once, after its last event. A
  // loop that waits (a modal box among them) has drawn before it waits.
  if (!driver_->inputAtHand()) {
    // A report may run a box, whose own loop comes through here again.
    std::vector<std::function<void()>> reports;
    if (serve_reports) reports.swap(after_input_);
    for (const std::function<void()>& report : reports) report();
    refresh();
  }
  std::optional<TEvent> e = driver_->getEvent(timeout_ms);
  if (!e) return false;
  needs_repaint_ = true;  // whatever the input does may show
  if (e->what == evCommand && e->message.command == cmScreenChanged) {
    initScreen();
    return false;
  }
  event = *e;
  return true;
}

// With no event at hand the program calls idle() and then waits for input,
// without a time limit unless idle work is due later: the driver wakes it
// only for input or for something timed that is due (an Esc delay, a held
// button's repeat), so an idle program makes no system call at all.
void TProgram::getEvent(TEvent& event) {
  if (nextEvent(event, 0)) return;
  idle();
  if (!nextEvent(event, idleTimeout())) event = TEvent{};
}

bool TProgram::pollEvent() {
  if (!pending_.empty()) return true;
  TEvent e;
  // Asked in the middle of an event: no box may open here.
  if (!nextEvent(e, 0, false)) return false;
  pending_.push_back(e);
  return true;
}

void TProgram::putEvent(const TEvent& event) { pending_.push_back(event); }

void TProgram::processPendingEvents() {
  TEvent e;
  while (nextEvent(e, 0)) {
    handleEvent(e);
    if (e.what != evNothing) eventError(e);
  }
  // The nextEvent() that ended the loop may have laid out a changed screen after its own
  // refresh(), so this pass shows it.
  broadcastCommandSetChange();
  refresh();
}

void TProgram::handleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    const char c = getAltChar(event.keyDown.keyCode);
    if (c >= '1' && c <= '9' && deskTop != nullptr &&
        message(deskTop, evBroadcast, cmSelectWindowNum,
                reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'))) != nullptr) {
      clearEvent(event);
    }
  }
  TGroup::handleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    endModal(cmQuit);
    clearEvent(event);
  }
}

void TProgram::idle() {}

int TProgram::idleTimeout() { return -1; }

// Views coming and going

TProgram::Admission TProgram::admission(TView* v) {
  if (MemoryBudget::instance().lowMemory()) return Admission::lowMemory;
  return v->valid(cmValid) ? Admission::admitted : Admission::invalid;
}

// Unlike admit(), leaves a refused view to its owner.
bool TProgram::validView(TView* v) {
  if (v == nullptr) return false;
  const Admission a = admission(v);
  if (a == Admission::lowMemory) outOfMemory();
  return a == Admission::admitted;
}

void TProgram::outOfMemory() {}

void TProgram::afterInputAtHand(std::function<void()> report) { after_input_.push_back(std::move(report)); }

template <typename V>
bool TProgram::admit(std::unique_ptr<V>& v) {
  if (!v) return false;
  const Admission a = admission(v.get());
  if (a == Admission::admitted) return true;
  v.reset();  // destroyed before the report, which may need the room
  if (a == Admission::lowMemory) outOfMemory();
  return false;
}

TWindow* TProgram::insertWindow(std::unique_ptr<TWindow> w) {
  if (!admit(w)) return nullptr;
  // The view now in focus must agree to release it; if it refuses, w is destroyed on return
  // without a memory report.
  if (deskTop == nullptr || !deskTop->valid(cmReleasedFocus)) return nullptr;
  return deskTop->insert(std::move(w));
}

std::uint16_t TProgram::executeDialogOn(std::unique_ptr<TView> d, void* data, std::size_t size) {
  // A record of another layout would be read and written past its end.
  if (d != nullptr && data != nullptr && size != d->dataSize()) {
    std::string what = "executeDialog: a record of ";
    what.append(std::to_string(size)).append(" bytes for a dialog whose data has ");
    what.append(std::to_string(d->dataSize()));
    throw std::invalid_argument(what);
  }
  if (!admit(d)) return cmCancel;
  std::uint16_t result = cmCancel;
  try {
    if (data != nullptr) d->setData(data);
    TGroup* host = deskTop != nullptr ? static_cast<TGroup*>(deskTop) : this;
    result = host->execView(d.get());
    // A cancelled dialog leaves the caller's record as it was.
    if (result != cmCancel && data != nullptr) d->getData(data);
  } catch (const std::bad_alloc&) {
    // A view the dialog wanted could not be had: it counts as cancelled.
    d.reset();
    outOfMemory();
    return cmCancel;
  }
  return result;
}

void TProgram::retire(std::unique_ptr<TView> v) {
  if (v) retired_.push_back(std::move(v));
}

// Screen

void TProgram::initScreen() {
  const TPoint s = driver_->size();
  screen_.resize(s);
  driver_->invalidate();
  changeBounds(TRect(TPoint{}, s));
  if (menuBar != nullptr) {
    TView* bar = menuBar;
    bar->locate(TRect(0, 0, s.x, bar->size.y));
  }
  if (statusLine != nullptr) {
    TView* line = statusLine;
    line->locate(TRect(0, s.y - line->size.y, s.x, s.y));
  }
  // On 30 rows with gaps of 1, the desktop runs from y = 1 up to but not including 29.
  if (deskTop != nullptr) deskTop->locate(TRect(0, desk_top_gap_, s.x, s.y - desk_bottom_gap_));
  needs_repaint_ = true;
}

void TProgram::setScreenMode(std::uint16_t mode) {
  driver_->requestScreenMode((mode & smFont8x8) != 0);
  screenMode = mode;
  // Lays out by the size the driver now reports, whatever mode was asked for.
  initScreen();
}

TView* TProgram::statusLineView() { return statusLine; }

ColorScheme TProgram::colorScheme() const {
  const std::uint16_t kind = screenMode & 0x00FF;
  return driver_->hasColors() && kind != smMono && kind != smBW80 ? ColorScheme::color : ColorScheme::monochrome;
}

TAttr TProgram::getColor(ColorRole role) const { return schemeColor(colorScheme(), PaletteFamily::application, role); }

void TProgram::refresh() {
  if (needs_repaint_) {
    painting_ = true;
    screen_.fill(TCell{' ', 0x07});
    draw();
    painting_ = false;
    needs_repaint_ = false;
  }
  // Done even when nothing was repainted, so a cursor change needs no full redraw.
  resetCursor();
  driver_->flush(screen_);
}

void TProgram::dosShell() {
  const char* env_shell = std::getenv("SHELL");
  // A SHELL that is set but empty counts as unset.
  const std::string shell = env_shell != nullptr && *env_shell != '\0' ? env_shell : "/bin/sh";
  driver_->suspend();
  char* argv[] = {const_cast<char*>(shell.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, shell.c_str(), nullptr, nullptr, argv, environ);
  if (spawned == 0) {
    int status = 0;
    // A signal can interrupt the wait while the shell still runs, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  driver_->resume();
  driver_->invalidate();
  // The terminal may have changed size meanwhile.
  if (driver_->size() != screen_.size()) initScreen();
  needs_repaint_ = true;
  // Reported only now, because the message box needs the resumed screen.
  if (spawned != 0) messageBox(formatMessage("Cannot run %s.", shell), mfError | mfOKButton);
}

}  // namespace tv
