/*
 * Keeps subviews in three lists and routes drawing, events, focus and modal loops through them.
 * owned_ holds their lifetimes, order_ the front-to-back order for drawing and mouse hits, and
 * tab_ the insertion order for Tab, focused events and data transfer. A view that execView links
 * for a run is in order_ and tab_ but not in owned_. Handlers may add, remove or destroy subviews,
 * so event routing walks copies of the lists and checks membership again, or stops after one
 * delivery. Focus moves through setCurrent, which keeps sfSelected and sfFocused in step with
 * current; unlink is the exception.
 */
#include "tv/views/group.h"

#include <algorithm>

#include "tv/views/view_host.h"

namespace tv {
namespace {

constexpr std::uint16_t kFocusedEvents = evKeyboard | evCommand;

bool selectableNow(const TView* v) {
  return (v->options & ofSelectable) != 0 && v->getState(sfVisible) && !v->getState(sfDisabled);
}

// Compares addresses and never reads through v, so it may be asked about a view that has been
// destroyed.
template <typename T>
bool contains(const std::vector<T*>& list, const TView* v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable | ofBuffered;
  eventMask = 0xFFFF;
}

// The links are cut and the lists emptied before a subview is destroyed, so none of them can reach
// back into a group that is half taken down.
TGroup::~TGroup() {
  current = nullptr;
  for (TView* v : tab_) v->owner_ = nullptr;
  tab_.clear();
  order_.clear();
  // The last inserted first: later views may refer to earlier ones.
  while (!owned_.empty()) owned_.pop_back();
}

// One stack shared by all groups, created at the first call.
std::vector<TView*>& TGroup::modalStackRef() {
  static std::vector<TView*> stack;
  return stack;
}

const std::vector<TView*>& TGroup::modalStack() { return modalStackRef(); }

// Insertion and removal

TView* TGroup::insert(std::unique_ptr<TView> v) { return insertBefore(std::move(v), first()); }

// Ownership is taken before linking, and awaken() comes last, when the view has its owner and its
// place.
TView* TGroup::insertBefore(std::unique_ptr<TView> v, TView* target) {
  if (!v) return nullptr;
  TView* raw = v.get();
  owned_.push_back(std::move(v));
  insertView(raw, target);
  raw->awaken();
  return raw;
}

void TGroup::insertView(TView* v, TView* target) {
  v->owner_ = this;
  if ((v->options & ofCenterX) != 0) v->origin.x = (size.x - v->size.x) / 2;
  if ((v->options & ofCenterY) != 0) v->origin.y = (size.y - v->size.y) / 2;
  // A target that is not in the list also yields end(), so v then goes to the back.
  const auto at = target == nullptr ? order_.end() : std::find(order_.begin(), order_.end(), target);
  order_.insert(at, v);
  // Tab order ignores target: a new view is last there wherever it stands in front-to-back order.
  tab_.push_back(v);
  if (getState(sfActive)) v->setState(sfActive, true);
  // Windows (top-select views) become current when they arrive; inside a
  // dialog the first selectable control keeps the focus.
  if (selectableNow(v) && ((v->options & ofTopSelect) != 0 || current == nullptr)) {
    setCurrent(v, SelectMode::normalSelect);
  }
  drawView();
}

// A linked view the group does not own is unlinked too, but the result is then null.
std::unique_ptr<TView> TGroup::remove(TView* v) {
  std::unique_ptr<TView> result;
  const auto it = std::find_if(owned_.begin(), owned_.end(), [v](const auto& p) { return p.get() == v; });
  if (it != owned_.end()) {
    result = std::move(*it);
    owned_.erase(it);
  }
  if (v != nullptr && v->owner_ == this) {
    if (current == v) {
      // The order matters: v is told that it loses the focus while still linked, and is unlinked
      // before resetCurrent so that it cannot be chosen again.
      setCurrent(nullptr, SelectMode::normalSelect);
      unlink(v);
      resetCurrent();
    } else {
      unlink(v);
    }
  }
  return result;
}

void TGroup::unlink(TView* v) {
  if (current == v) {
    // Reached from a view's destructor: its state is no longer worth telling.
    current = nullptr;
    // The bits are cleared directly because setState is virtual and the derived part of v is
    // already gone in its destructor.
    v->state &= static_cast<std::uint16_t>(~(sfSelected | sfFocused));
  }
  std::erase(tab_, v);
  std::erase(order_, v);
  v->owner_ = nullptr;
  drawView();
}

void TGroup::destroy(TView* v) { remove(v).reset(); }

void TGroup::moveInZ(TView* v, TView* target) {
  if (!contains(order_, v)) return;
  // Erased before the target is looked up, as erasing would invalidate the position found. Tab
  // order stays as it is.
  std::erase(order_, v);
  const auto at = target == nullptr ? order_.end() : std::find(order_.begin(), order_.end(), target);
  order_.insert(at, v);
}

// Z-order

TView* TGroup::first() const { return order_.empty() ? nullptr : order_.front(); }
TView* TGroup::last() const { return order_.empty() ? nullptr : order_.back(); }

TView* TGroup::firstThat(const std::function<bool(TView*)>& test) const {
  for (TView* v : std::vector<TView*>(order_)) {
    if (test(v)) return v;
  }
  return nullptr;
}

void TGroup::forEach(const std::function<void(TView*)>& action) const {
  // The copy lets action change the group, and the membership check skips views that an earlier
  // call took out.
  for (TView* v : std::vector<TView*>(order_)) {
    if (contains(order_, v)) action(v);
  }
}

// Gives the number of subviews when v is not among them.
std::size_t TGroup::indexOf(const TView* v) const {
  return static_cast<std::size_t>(std::find(order_.begin(), order_.end(), v) - order_.begin());
}

// Focus

void TGroup::setCurrent(TView* v, SelectMode mode) {
  if (current == v) return;
  TView* old = current;
  // Changed before either view is told, so code run from their setState already sees the new
  // current.
  current = v;
  if (old != nullptr) {
    if (getState(sfFocused)) old->setState(sfFocused, false);
    // enterSelect leaves the old view marked as selected while a modal view runs; leaveSelect
    // later returns to it without setting the mark again.
    if (mode != SelectMode::enterSelect) old->setState(sfSelected, false);
  }
  if (v != nullptr) {
    if (mode != SelectMode::leaveSelect) v->setState(sfSelected, true);
    if (getState(sfFocused)) v->setState(sfFocused, true);
  }
}

void TGroup::resetCurrent() {
  TView* next = nullptr;
  for (TView* v : order_) {
    if (selectableNow(v)) {
      next = v;
      break;
    }
  }
  setCurrent(next, SelectMode::normalSelect);
}

namespace {

// The next selectable view after current in the cyclic insertion order.
TView* nextInTabOrder(const std::vector<TView*>& tab, TView* current, bool forwards) {
  const int n = static_cast<int>(tab.size());
  if (n == 0) return nullptr;
  int start = static_cast<int>(std::find(tab.begin(), tab.end(), current) - tab.begin());
  // With no current in the list, start is placed so that the first step lands on the first view
  // forwards or the last one backwards: with 3 views, 2 + 1 wraps to 0 and 0 - 1 wraps to 2.
  if (start == n) start = forwards ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // Adding n mends the negative remainder: from 0 backwards with n = 3, -1 % 3 is -1, and -1 + 3
    // gives 2. Step n comes back to the start, so a sole selectable view finds itself.
    const int i = ((start + (forwards ? step : -step)) % n + n) % n;
    if (selectableNow(tab[static_cast<std::size_t>(i)])) return tab[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

}  // namespace

bool TGroup::focusNext(bool forwards) {
  TView* next = nextInTabOrder(tab_, current, forwards);
  // Having nowhere else to go counts as success; false is kept for a refused move.
  if (next == nullptr || next == current) return true;
  return next->focus();
}

void TGroup::selectNext(bool forwards) {
  TView* next = nextInTabOrder(tab_, current, forwards);
  if (next != nullptr) next->select();
}

bool TGroup::canLeaveCurrent() {
  return current == nullptr || (current->options & ofValidate) == 0 || current->valid(cmReleasedFocus);
}

// Drawing

void TGroup::draw() {
  // Back to front, so nearer views cover farther ones and a shadow falls on what is already drawn
  // behind its view.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    TView* v = *it;
    if (!v->getState(sfVisible)) continue;
    v->draw();
    if (v->getState(sfShadow)) drawShadowOf(v);
  }
}

void TGroup::drawShadowOf(TView* v) {
  const TRect r = v->getBounds();
  const TAttr attr = getColor(ColorRole::shadow);
  // For a view from (10,5) to (30,15) this shades columns 30 and 31 in rows 6 to 15, and the next
  // call columns 12 to 29 in row 15. The strips do not overlap, so no cell is shaded twice.
  shadeArea(TRect(r.b.x, r.a.y + 1, r.b.x + 2, r.b.y + 1), attr);
  shadeArea(TRect(r.a.x + 2, r.b.y, r.b.x, r.b.y + 1), attr);
}

void TGroup::redraw() { drawView(); }

void TGroup::resetCursor() {
  if (current != nullptr) {
    current->resetCursor();
  } else if (TViewHost::instance != nullptr) {
    TViewHost::instance->driver().setCursor({0, 0}, CursorShape::hidden);
  }
}

// Events

void TGroup::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  auto deliver = [&](TView* v) {
    // An earlier handler may have consumed the event or removed v, hence the check at each
    // delivery. Disabled views still receive broadcasts.
    if (v == nullptr || event.what == evNothing || !contains(tab_, v)) return;
    if (v->getState(sfDisabled) && (event.what & (evMouse | kFocusedEvents)) != 0) return;
    if ((event.what & v->eventMask) == 0) return;
    v->handleEvent(event);
  };
  if ((event.what & kFocusedEvents) != 0) {
    // A subview may be offered the same event in more than one pass while it stays uncleared;
    // phase tells it which pass is running.
    const std::vector<TView*> views = tab_;
    phase = Phase::preProcess;
    for (TView* v : views) {
      if ((v->options & ofPreProcess) != 0 && contains(tab_, v)) deliver(v);
    }
    phase = Phase::focused;
    deliver(current);
    phase = Phase::postProcess;
    for (TView* v : views) {
      if (contains(tab_, v) && (v->options & ofPostProcess) != 0) deliver(v);
    }
    phase = Phase::focused;
  } else if ((event.what & evMouse) != 0) {
    phase = Phase::focused;
    for (TView* v : order_) {
      if (v->containsMouse(event)) {
        deliver(v);
        // The search ends at the view hit even if it is disabled or masks the event out, so
        // nothing behind it gets the click. It also must end here, since the handler may have
        // reordered order_.
        break;
      }
    }
  } else if (event.what == evBroadcast) {
    phase = Phase::focused;
    for (TView* v : std::vector<TView*>(order_)) {
      deliver(v);
      if (event.what == evNothing) break;
    }
  }
}

void TGroup::changeBounds(const TRect& bounds) {
  // Taken before setBounds replaces size: from 80x25 to 100x30 it is (20,5). A pure move gives
  // zero and leaves the subviews alone, as their positions are relative to the group.
  const TPoint delta = (bounds.b - bounds.a) - size;
  setBounds(bounds);
  if (delta != TPoint{}) {
    for (TView* v : std::vector<TView*>(tab_)) {
      TRect r;
      v->calcBounds(r, delta);
      v->changeBounds(r);
    }
  }
  drawView();
}

void TGroup::setState(std::uint16_t state_flag, bool enable) {
  TView::setState(state_flag, enable);
  if ((state_flag & (sfActive | sfDragging)) != 0) {
    // Active and dragging reach all subviews, the focus just the current one; other flags stay
    // with the group.
    for (TView* v : std::vector<TView*>(tab_)) v->setState(state_flag & (sfActive | sfDragging), enable);
  }
  if ((state_flag & sfFocused) != 0 && current != nullptr) current->setState(sfFocused, enable);
}

bool TGroup::valid(std::uint16_t command) {
  // Releasing the focus concerns the current subview alone; for other commands the first refusal
  // ends the questioning.
  if (command == cmReleasedFocus) return canLeaveCurrent();
  for (TView* v : std::vector<TView*>(tab_)) {
    if (!v->valid(command)) return false;
  }
  return true;
}

// Modal loops

std::uint16_t TGroup::execView(TView* p) {
  if (p == nullptr) return cmCancel;
  TView* const save_current = current;
  TCommandSet save_commands;
  // Saved so that commands enabled or disabled during the run are put back afterwards.
  getCommands(save_commands);
  const bool borrowed = p->owner() == nullptr;
  if (borrowed) {
    // Linked for the run only; p stays the caller's.
    p->owner_ = this;
    if ((p->options & ofCenterX) != 0) p->origin.x = (size.x - p->size.x) / 2;
    if ((p->options & ofCenterY) != 0) p->origin.y = (size.y - p->size.y) / 2;
    order_.insert(order_.begin(), p);
    tab_.push_back(p);
  }
  setCurrent(p, SelectMode::enterSelect);
  p->setState(sfModal, true);
  modalStackRef().push_back(p);

  // Undoes all of the above also when an exception leaves the loop.
  struct Restore {
    TGroup* group;
    TView* p;
    TView* save_current;
    TCommandSet commands;
    bool borrowed;
    ~Restore() {
      auto& stack = modalStackRef();
      if (!stack.empty() && stack.back() == p) stack.pop_back();
      p->setState(sfModal, false);
      // The saved view may have been removed during the run; then nothing is current until
      // resetCurrent below picks a view. The focus moves away from p before p is unlinked.
      group->setCurrent(contains(group->tab_, save_current) ? save_current : nullptr, SelectMode::leaveSelect);
      if (borrowed) group->remove(p);
      if (group->current == nullptr) group->resetCurrent();
      setCommands(commands);
    }
  } restore{this, p, save_current, save_commands, borrowed};

  return p->execute();
}

std::uint16_t TGroup::executeOutermost() {
  auto& stack = modalStackRef();
  stack.push_back(this);
  struct Pop {
    std::vector<TView*>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{stack};
  return execute();
}

std::uint16_t TGroup::execute() {
  do {
    // Zero means still running, so a loop cannot be ended with command 0. When valid() refuses,
    // the mark is reset and the loop goes on.
    end_state_ = 0;
    do {
      TEvent e;
      getEvent(e);
      handleEvent(e);
      if (e.what != evNothing) eventError(e);
    } while (end_state_ == 0);
  } while (!valid(end_state_));
  return end_state_;
}

void TGroup::endModal(std::uint16_t command) {
  if (getState(sfModal)) {
    // Just a mark: the loop ends once the handling of the present event has returned.
    end_state_ = command;
  } else {
    TView::endModal(command);
  }
}

void TGroup::eventError(TEvent& event) {
  // Climbs from owner to owner; at a group without one the unhandled event is dropped.
  if (owner() != nullptr) owner()->eventError(event);
}

// Data transfer

std::size_t TGroup::dataSize() {
  std::size_t n = 0;
  for (TView* v : tab_) n += v->dataSize();
  return n;
}

// Records are packed in insertion order without padding, so rec needs dataSize() bytes, and
// inserting controls in another order changes the layout. setData must walk the same way.
void TGroup::getData(void* rec) {
  auto* bytes = static_cast<unsigned char*>(rec);
  for (TView* v : tab_) {
    v->getData(bytes);
    bytes += v->dataSize();
  }
}

void TGroup::setData(const void* rec) {
  const auto* bytes = static_cast<const unsigned char*>(rec);
  for (TView* v : tab_) {
    v->setData(bytes);
    bytes += v->dataSize();
  }
}

std::uint16_t TGroup::getHelpCtx() {
  // The current subview is asked first, so the innermost view with a context of its own wins.
  const std::uint16_t h = current != nullptr ? current->getHelpCtx() : hcNoContext;
  return h != hcNoContext ? h : TView::getHelpCtx();
}

}  // namespace tv
