#pragma once
// TProgram and TApplication: the root group covering the screen, with the
// desktop, the status line and the menu bar; the event loop; the modal dialog
// runner; the guarded window insertion; the screen mode; the DOS shell.
//
// There is one program at a time (TProgram::application, and the views'
// host, TViewHost::instance). It owns its driver. Derived applications pass
// their view factories through TProgInit, because the base constructor builds
// the views (a virtual call could not reach the derived class there).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "tv/driver/driver.h"
#include "tv/views/group.h"
#include "tv/views/view_host.h"

namespace tv {

class TDeskTop;
class TMenuBar;
class TStatusLine;
class TWindow;

// Screen-mode bits.
inline constexpr std::uint16_t smBW80 = 0x0002;
inline constexpr std::uint16_t smCO80 = 0x0003;
inline constexpr std::uint16_t smMono = 0x0007;
inline constexpr std::uint16_t smFont8x8 = 0x0100;

struct TProgInit {
  // Each gets the program's whole extent and returns its view (or nothing).
  std::function<std::unique_ptr<TStatusLine>(TRect)> createStatusLine;
  std::function<std::unique_ptr<TMenuBar>(TRect)> createMenuBar;
  std::function<std::unique_ptr<TDeskTop>(TRect)> createDeskTop;
};

class TProgram : public TGroup, public TViewHost {
 public:
  TProgram(std::unique_ptr<Driver> driver, const TProgInit& init);
  ~TProgram() override;

  static TProgram* application;
  static TDeskTop* deskTop;
  static TMenuBar* menuBar;
  static TStatusLine* statusLine;
  static std::uint16_t screenMode;

  // The event loop: runs until endModal (cmQuit that every view agreed to).
  virtual void run();
  // Processes events while the driver has some queued, without waiting
  // (tests step the application with it); modal loops still wait as usual.
  void processPendingEvents();

  // Inserts w into the desktop when it is valid and memory is not low, and
  // returns it; otherwise destroys it (outOfMemory() when memory was low) and
  // returns nullptr.
  TWindow* insertWindow(std::unique_ptr<TWindow> w);
  // Whether v may be used: false (and outOfMemory when memory is low) when not.
  bool validView(TView* v);
  void outOfMemory() override;
  void afterInputAtHand(std::function<void()> report) override;

  void getEvent(TEvent& event) override;
  void putEvent(const TEvent& event) override;
  void handleEvent(TEvent& event) override;
  // Called whenever no event is at hand, before the program waits for the
  // next one, at most idleTimeout() milliseconds (-1, the default: without
  // a time limit, so idle() is not called again until an event came).
  virtual void idle();
  virtual int idleTimeout();

  // Re-establishes the screen in mode (smFont8x8 chooses the dense screen),
  // resizes every view to the screen obtained and redraws.
  virtual void setScreenMode(std::uint16_t mode);
  // Suspends the screen, runs $SHELL (else /bin/sh) and redraws afterwards.
  virtual void dosShell();

  // Repaints every view that asked for it and flushes the screen.
  void refresh();
  TGroup& root() override { return *this; }
  TDeskTop* deskTopView() override { return deskTop; }
  TView* statusLineView() override;
  Driver& driver() override { return *driver_; }
  ColorScheme colorScheme() const override;
  TAttr getColor(ColorRole role) const override;

 protected:
  // Takes the driver's current size: screen buffer, program bounds, and the
  // menu bar (top line), status line (bottom line) and desktop (between them,
  // its windows kept inside) laid out on it; everything is redrawn.
  void initScreen();

 private:
  std::uint16_t executeDialogOn(std::unique_ptr<TView> d, void* data, std::size_t size) override;
  // The next event: a queued one, else the driver's within timeout_ms (after
  // telling the views of a changed command set and, with no input at hand,
  // running the reports owed to it when serve_reports, and repainting). A
  // screen change is served here, in whatever loop is waiting, and yields
  // nothing.
  bool nextEvent(TEvent& event, int timeout_ms, bool serve_reports = true);
  // Whether an event is waiting (a driver event is queued for getEvent).
  bool pollEvent() override;
  void broadcastCommandSetChange();
  // Refusal of a new view: low memory first, then its own validity.
  enum class Admission { admitted, lowMemory, invalid };
  Admission admission(TView* v);
  // Destroys v when refused (then outOfMemory() for low memory).
  template <typename V>
  bool admit(std::unique_ptr<V>& v);
  // A closed window is kept here until the event that closed it is done.
  void retire(std::unique_ptr<TView> v) override;

  std::unique_ptr<Driver> driver_;
  // The rows above and below the desktop, as it was made; kept here because
  // a screen too small for the bars squeezes the desktop to nothing.
  int desk_top_gap_ = 0;
  int desk_bottom_gap_ = 0;
  std::deque<TEvent> pending_;
  std::vector<std::unique_ptr<TView>> retired_;
  std::vector<std::function<void()>> after_input_;
};

class TApplication : public TProgram {
 public:
  TApplication(std::unique_ptr<Driver> driver, const TProgInit& init);
  ~TApplication() override;
  // Serves cmTile, cmCascade and cmDosShell.
  void handleEvent(TEvent& event) override;
  void tile();
  void cascade();
  TRect getTileRect();
};

}  // namespace tv
