#pragma once
// TGroup: a view made of views. It owns its subviews, keeps them in Z-order
// (front first), has one current (selected) subview, and routes events:
//  - key presses and commands (focused events) go in three phases: first the
//    subviews with ofPreProcess, then the current subview, then the subviews
//    with ofPostProcess;
//  - mouse events go to the front-most visible subview under the mouse;
//  - broadcasts go to every subview.
// A modal group runs its own event loop in execView/execute until endModal.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tv/views/view.h"

namespace tv {

// Phases of focused-event routing.
enum class Phase { focused, preProcess, postProcess };

// Selection modes for setCurrent.
enum class SelectMode { normalSelect, enterSelect, leaveSelect };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;  // destroys the subviews

  // Inserts v in front of all subviews (insertBefore: in front of target, or
  // at the back for nullptr) and returns it; the group owns it from then on.
  TView* insert(std::unique_ptr<TView> v);
  TView* insertBefore(std::unique_ptr<TView> v, TView* target);
  template <typename T>
  T* insert(std::unique_ptr<T> v) {
    return static_cast<T*>(insert(std::unique_ptr<TView>(std::move(v))));
  }
  // Takes v out again and gives it back.
  std::unique_ptr<TView> remove(TView* v);
  // Takes v out and destroys it.
  void destroy(TView* v);

  // Z-order, front first.
  TView* first() const;
  TView* last() const;
  const std::vector<TView*>& subviews() const { return order_; }
  TView* firstThat(const std::function<bool(TView*)>& test) const;
  void forEach(const std::function<void(TView*)>& action) const;
  std::size_t indexOf(const TView* v) const;  // front = 0

  // Focus.
  TView* current = nullptr;
  void setCurrent(TView* v, SelectMode mode);
  // Moves the focus to the next (forwards) or previous selectable subview in
  // insertion order (Tab, Shift+Tab); false when a validation refused.
  bool focusNext(bool forwards);
  void selectNext(bool forwards);
  // Whether the current subview lets the focus go (runs its ofValidate test).
  bool canLeaveCurrent();

  void draw() override;
  void redraw();
  void handleEvent(TEvent& event) override;
  void changeBounds(const TRect& bounds) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  bool valid(std::uint16_t command) override;  // every subview must agree
  void resetCursor() override;

  // Runs p as a modal view inside this group until it calls endModal, and
  // returns the command it ended with. p stays owned by the caller.
  std::uint16_t execView(TView* p);
  std::uint16_t execute() override;
  void endModal(std::uint16_t command) override;
  // Called while a modal loop of this group waits for an event.
  virtual void eventError(TEvent& event);

  // Data transfer by layout over the subviews in insertion order.
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

  std::uint16_t getHelpCtx() override;
  Phase phase = Phase::focused;

  // Subviews in insertion order (= Tab order = data-transfer order).
  const std::vector<TView*>& insertionOrder() const { return tab_; }
  // Makes the front-most visible, selectable subview the current one (or none).
  void resetCurrent();

  // The views running in execView, outermost first (the program's own loop
  // included while run() is active). Tests read it to see what is modal.
  static const std::vector<TView*>& modalStack();

 protected:
  // Runs this group's own loop (execute) as the outermost modal view: the
  // program's event loop.
  std::uint16_t executeOutermost();

  std::uint16_t end_state_ = 0;

 private:
  friend class TView;
  // Links v in front of target (nullptr: at the back); ownership is the caller's.
  void insertView(TView* v, TView* target);
  // Takes v out of the lists (not out of owned_) and clears its focus.
  void unlink(TView* v);
  // Moves v in front of target in the Z-order (nullptr: to the back).
  void moveInZ(TView* v, TView* target);
  void drawShadowOf(TView* v);
  static std::vector<TView*>& modalStackRef();

  std::vector<std::unique_ptr<TView>> owned_;  // the subviews this group owns
  std::vector<TView*> tab_;                    // insertion order
  std::vector<TView*> order_;                  // Z-order, front first
};

}  // namespace tv
