#pragma once
// TViewHost: what the views, and the menus, dialogs and editor built on them,
// need of the program that runs them, without depending on the program: the
// root of the views, the desktop and the status line, the driver, the colour
// scheme, the modal dialog runner, the low-memory report, and the picture the
// views paint on. The program implements it; there is one at a time,
// TViewHost::instance, and none before a program starts or after it ends
// (views then draw nowhere, and no dialog runs).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "tv/core/cells.h"
#include "tv/core/colors.h"
#include "tv/driver/driver.h"

namespace tv {

class TDeskTop;
class TGroup;
class TView;

class TViewHost {
 public:
  static inline TViewHost* instance = nullptr;

  // The group at the root of the views; it covers the screen.
  virtual TGroup& root() = 0;
  // The desktop that holds the windows and in which dialogs run, or nullptr.
  virtual TDeskTop* deskTopView() = 0;
  // The status line, or nullptr.
  virtual TView* statusLineView() = 0;
  virtual Driver& driver() = 0;
  virtual ColorScheme colorScheme() const = 0;
  // Tells the user that memory ran short for what was asked.
  virtual void outOfMemory() = 0;
  // Runs report once the input already waiting is handled, before the screen
  // is drawn: an edit refused again and again in a burst of input (keys
  // typed ahead, a paste) shows its box once, after the burst.
  virtual void afterInputAtHand(std::function<void()> report) = 0;

  // Runs dialog modally on the desktop. When a record is given, the dialog
  // is filled from it first and, unless it ended with cmCancel, written back
  // into it; a record whose size is not the dialog's dataSize() is refused
  // with std::invalid_argument before anything is shown. The dialog is
  // destroyed in every case. A dialog refused for low memory (or an invalid
  // one) gives outOfMemory() and cmCancel.
  std::uint16_t executeDialog(std::unique_ptr<TView> dialog) { return executeDialogOn(std::move(dialog), nullptr, 0); }
  template <class Record>
  requires std::is_trivially_copyable_v<Record> std::uint16_t executeDialog(std::unique_ptr<TView> dialog,
                                                                            Record* record) {
    return executeDialogOn(std::move(dialog), record, sizeof(Record));
  }

 protected:
  TViewHost() = default;
  ~TViewHost() = default;
  TViewHost(const TViewHost&) = delete;
  TViewHost& operator=(const TViewHost&) = delete;

  // The picture the views write into. A write outside the program's repaint
  // (painting_ false) asks for one, as drawView does: the program then
  // paints every view back to front.
  TScreenBuffer screen_;
  bool needs_repaint_ = true;
  bool painting_ = false;

 private:
  friend class TView;
  friend class TWindow;
  // executeDialog with a record of size bytes (none when record is null).
  virtual std::uint16_t executeDialogOn(std::unique_ptr<TView> dialog, void* record, std::size_t size) = 0;
  // Whether an event is waiting (TView::eventAvail).
  virtual bool pollEvent() = 0;
  // Keeps a closed window until the event that closed it is done.
  virtual void retire(std::unique_ptr<TView> window) = 0;
};

}  // namespace tv
