#include "tv/menus/menu_tracker.h"

#include <algorithm>
#include <memory>
#include <new>

#include "tv/menus/menu_box.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"
#include "tv/views/group.h"
#include "tv/views/view_host.h"

namespace tv {
namespace {

// The next item after from in direction (+1, -1) that is not a separator,
// wrapping around; from -1 the search starts at the first (or last) item.
// -1 when the menu has nothing but separators.
int nextSelectable(const TMenu& menu, int from, int direction) {
  const int n = static_cast<int>(menu.items.size());
  int i = from;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (!menu.items[static_cast<std::size_t>(i)].isSeparator()) return i;
  }
  return -1;
}

// The item a menu highlights when it opens: the one last chosen there.
int defaultItem(const TMenu& menu) {
  const int d = static_cast<int>(menu.deflt);
  if (d < static_cast<int>(menu.items.size()) && !menu.items[menu.deflt].isSeparator()) return d;
  return nextSelectable(menu, -1, +1);
}

const TMenuItem& itemOf(const TMenuView& v, int index) { return v.menu->items[static_cast<std::size_t>(index)]; }

// While the menus have the keyboard, the view beside them that had the focus
// (the desktop) gives it up, as it does to a modal view, so that no text
// cursor shows below the menus; it takes the focus back when they close.
class FocusAside {
 public:
  explicit FocusAside(TView& menus) : owner_(menus.owner()) {
    if (owner_ == nullptr || owner_->current == nullptr || owner_->current == &menus) return;
    if (!owner_->current->getState(sfFocused)) return;
    view_ = owner_->current;
    view_->setState(sfFocused, false);
  }
  ~FocusAside() {
    if (view_ != nullptr && owner_->current == view_) view_->setState(sfFocused, true);
  }
  FocusAside(const FocusAside&) = delete;
  FocusAside& operator=(const FocusAside&) = delete;

 private:
  TGroup* owner_;
  TView* view_ = nullptr;
};

}  // namespace

MenuTracker::MenuTracker(TMenuView& root) : root_(root) {}

MenuTracker::~MenuTracker() { closeTo(0); }

Command MenuTracker::run(const TEvent* start) {
  levels_.assign(1, &root_);
  done_ = false;
  chosen_ = 0;
  autoOpen_ = false;
  out_of_memory_ = false;
  barSelection_ = start == nullptr;
  {  // the focus is back before the out-of-memory report below
    const FocusAside focus_aside(root_);
    if (start != nullptr) {
      handle(*start);
    } else {
      select(0, defaultItem(*root_.menu));
    }
    showWhetherBarAlone();
    while (!done_) {
      TEvent event;
      root_.getEvent(event);
      handle(event);
      showWhetherBarAlone();
    }
    for (TMenuView* level : levels_) {
      if (level->current >= 0) level->menu->deflt = static_cast<std::size_t>(level->current);
    }
    closeTo(0);
    root_.current = -1;
    root_.holdsKeyboard = false;
    root_.drawView();
  }
  if (out_of_memory_ && TViewHost::instance != nullptr) TViewHost::instance->outOfMemory();
  return chosen_;
}

void MenuTracker::handle(const TEvent& event) {
  switch (event.what) {
    case evKeyDown: handleKey(event); break;
    case evMouseDown:
    case evMouseUp:
    case evMouseMove:
    case evMouseAuto: handleMouse(event); break;
    case evCommand:
      // cmMenu (F10 again) closes the menus; any other command is for the
      // program, which gets it once the menus are closed.
      leave(0);
      if (event.message.command != cmMenu) root_.putEvent(event);
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) {
        for (TMenuView* level : levels_) level->drawView();
      }
      break;
    default: break;
  }
}

void MenuTracker::handleKey(const TEvent& event) {
  const KeyCode key = event.keyDown.keyCode;
  if (top().horizontal() ? handleBarKey(key) : handleBoxKey(key)) return;
  if (handleLetter(event)) return;
  // The status line's keys keep working while the menus are open (F10
  // closes them again); it sees them before the menus' short-cut keys, as
  // it does when they are closed.
  TView* status_line = TViewHost::instance != nullptr ? TViewHost::instance->statusLineView() : nullptr;
  if (status_line != nullptr) {
    TEvent offered = event;
    status_line->handleEvent(offered);
    if (offered.what == evCommand) {
      handle(offered);
      return;
    }
  }
  const TMenuItem* item = root_.hotKey(key);
  if (item != nullptr && item->enabled()) leave(item->command);
}

bool MenuTracker::handleBarKey(KeyCode key) {
  switch (key) {
    case kbLeft: step(0, -1); return true;
    case kbRight: step(0, +1); return true;
    case kbHome: select(0, nextSelectable(*root_.menu, -1, +1)); return true;
    case kbEnd: select(0, nextSelectable(*root_.menu, -1, -1)); return true;
    case kbDown:
    case kbEnter: choose(); return true;
    case kbEsc: leave(0); return true;
    default: return false;
  }
}

bool MenuTracker::handleBoxKey(KeyCode key) {
  const std::size_t level = topLevel();
  // A box straight below the bar hands Left and Right to the bar.
  const bool below_bar = level == 1 && rootIsBar();
  switch (key) {
    case kbUp: step(level, -1); return true;
    case kbDown: step(level, +1); return true;
    case kbHome: select(level, nextSelectable(*top().menu, -1, +1)); return true;
    case kbEnd: select(level, nextSelectable(*top().menu, -1, -1)); return true;
    case kbEnter: choose(); return true;
    case kbEsc:
      // Back to the bar only when the bar was opened for selection (F10);
      // otherwise the keyboard goes back to the window at once.
      if (level == 0 || (below_bar && !barSelection_)) {
        leave(0);
      } else {
        closeTo(level - 1);
        if (level == 1) autoOpen_ = false;
      }
      return true;
    case kbLeft:
      if (below_bar) moveAlongBar(-1);
      else if (level > 0) closeTo(level - 1);
      return true;
    case kbRight:
      if (top().current >= 0 && itemOf(top(), top().current).isSubMenu()) choose();
      else if (rootIsBar()) moveAlongBar(+1);
      return true;
    default: return false;
  }
}

bool MenuTracker::handleLetter(const TEvent& event) {
  const char alt = getAltChar(event.keyDown.keyCode);
  if (alt != 0) {
    // Alt+letter always means the bar's titles.
    if (!rootIsBar()) return false;
    const int index = root_.findItem(alt);
    if (index < 0) return false;
    closeTo(0);
    pick(0, index);
    return true;
  }
  const std::uint8_t ch = event.keyDown.charCode();
  if (ch <= ' ' || ch >= 0x7F) return false;
  const int index = top().findItem(static_cast<char>(ch));
  if (index < 0) return false;
  pick(topLevel(), index);
  return true;
}

void MenuTracker::handleMouse(const TEvent& event) {
  std::size_t level = 0;
  int index = -1;
  const bool over = hit(event.mouse.where, level, index);
  switch (event.what) {
    case evMouseDown:
      // A press outside the menus, or on the bar beside its titles, leaves
      // them; so does a press on the title whose box is open.
      if (!over || (level == 0 && rootIsBar() && (index < 0 || (index == root_.current && levels_.size() > 1)))) {
        leave(0);
        return;
      }
      hover(level, index);
      break;
    case evMouseMove:
    case evMouseAuto:
      if (event.mouse.buttons != 0 && over) hover(level, index);
      break;
    case evMouseUp:
      if (!over) {
        leave(0);
      } else if (index >= 0) {
        const TMenuItem& item = itemOf(*levels_[level], index);
        if (!item.isSubMenu() && item.enabled()) leave(item.command);
      }
      break;
    default: break;
  }
}

bool MenuTracker::rootIsBar() const { return root_.horizontal(); }

void MenuTracker::select(std::size_t level, int index) {
  closeTo(level);
  TMenuView& v = *levels_[level];
  v.current = index;
  v.drawView();
  if (level == 0 && rootIsBar() && autoOpen_ && index >= 0 && itemOf(v, index).isSubMenu()) {
    openSubMenu();
  }
}

void MenuTracker::step(std::size_t level, int direction) {
  const TMenuView& v = *levels_[level];
  select(level, nextSelectable(*v.menu, v.current, direction));
}

void MenuTracker::moveAlongBar(int direction) {
  closeTo(0);
  autoOpen_ = true;
  step(0, direction);
}

void MenuTracker::pick(std::size_t level, int index) {
  const TMenuItem& item = itemOf(*levels_[level], index);
  if (level == 0 && rootIsBar()) autoOpen_ = true;
  if (levels_[level]->current != index || levels_.size() == level + 1) select(level, index);
  if (!item.isSubMenu()) {
    if (item.enabled()) leave(item.command);
  } else if (levels_.size() == level + 1) {
    openSubMenu();
  }
}

void MenuTracker::hover(std::size_t level, int index) {
  if (index < 0) return;
  const TMenuView& v = *levels_[level];
  const TMenuItem& item = itemOf(v, index);
  // The highlighted item with its box already open: nothing changes.
  if (v.current == index && (levels_.size() > level + 1 || !item.isSubMenu())) return;
  if (level == 0 && rootIsBar()) autoOpen_ = true;
  select(level, index);
  if (item.isSubMenu() && levels_.size() == level + 1) openSubMenu();
}

void MenuTracker::choose() {
  const TMenuView& v = top();
  if (v.current >= 0) pick(topLevel(), v.current);
}

void MenuTracker::openSubMenu() {
  TMenuView& parent = top();
  TGroup* owner = root_.owner();
  if (owner == nullptr || parent.current < 0) return;
  TMenu* sub = itemOf(parent, parent.current).subMenu.get();
  const TPoint box_size = TMenuBox::sizeFor(*sub);
  TPoint at = parent.subMenuOrigin(parent.current);
  // Keep the box on the owner (the screen), moving it left or up if need be.
  at.x = std::max(0, std::min(at.x, owner->size.x - box_size.x));
  at.y = std::max(0, std::min(at.y, owner->size.y - box_size.y));
  try {
    auto box = std::make_unique<TMenuBox>(TRect(at, at + box_size), sub, &parent);
    box->current = defaultItem(*sub);
    levels_.push_back(owner->insert(std::move(box)));
  } catch (const std::bad_alloc&) {
    // The program reports it once the menus are closed.
    out_of_memory_ = true;
    leave(0);
  }
}

void MenuTracker::closeTo(std::size_t level) {
  TGroup* owner = root_.owner();
  while (levels_.size() > level + 1) {
    TMenuView* box = levels_.back();
    levels_.pop_back();
    owner->destroy(box);
  }
}

bool MenuTracker::hit(TPoint where, std::size_t& level, int& index) const {
  for (std::size_t k = levels_.size(); k-- > 0;) {
    const TMenuView& v = *levels_[k];
    if (v.mouseInView(where)) {
      level = k;
      index = v.itemAt(v.makeLocal(where));
      return true;
    }
  }
  return false;
}

void MenuTracker::showWhetherBarAlone() {
  const bool alone = !done_ && rootIsBar() && levels_.size() == 1;
  if (root_.holdsKeyboard == alone) return;
  root_.holdsKeyboard = alone;
  root_.drawView();
}

void MenuTracker::leave(Command chosen) {
  done_ = true;
  chosen_ = chosen;
}

}  // namespace tv
