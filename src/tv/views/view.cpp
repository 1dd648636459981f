/*
 * Gives a view its geometry, clipping, screen output, state flags, event loops and dragging.
 * Positions are stored relative to the owner, so conversions walk the owner_ chain, and output is
 * clipped to the view, its owners and the screen before it reaches the host's buffer. drawView
 * only raises the host's repaint flag; the painting comes later. Bounds worked out by locate and
 * calcBounds are held to sizeLimits, and setState both changes the flags and tells the owner what
 * follows from the change. The set of enabled commands is static, so one change counts for the
 * whole program.
 */
#include "tv/views/view.h"

#include <algorithm>
#include <climits>

#include "tv/views/group.h"
#include "tv/views/view_host.h"

namespace tv {
namespace {

ColorScheme currentScheme() {
  return TViewHost::instance != nullptr ? TViewHost::instance->colorScheme() : ColorScheme::color;
}

// The lower bound is applied last and wins when the two conflict: clampTo(5, 10, 8) gives 10. A
// view whose minimum exceeds its owner's size therefore keeps its minimum.
int clampTo(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

TCommandSet TView::curCommandSet = TView::initialCommands();
bool TView::commandSetChanged = false;

TCommandSet TView::initialCommands() {
  TCommandSet s = TCommandSet::all();
  for (Command c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.disableCmd(c);
  return s;
}

TView::TView(const TRect& bounds) { setBounds(bounds); }

// A view destroyed while still inserted has its owner unlink it; one that was never inserted, or
// was removed before, has nobody to tell.
TView::~TView() {
  if (owner_ != nullptr) owner_->unlink(this);
}

// Geometry

TRect TView::getBounds() const { return {origin, origin + size}; }
TRect TView::getExtent() const { return {0, 0, size.x, size.y}; }

TRect TView::getClipRect() const {
  TRect r = globalClip();
  // Subtracting the view's global origin turns the screen clip into local coordinates: a view at
  // (10, 5) whose clip starts at (12, 5) gets a local clip starting at (2, 0).
  const TPoint g = makeGlobal({0, 0});
  return r.move(-g.x, -g.y);
}

TRect TView::globalClip() const {
  const TPoint g = makeGlobal({0, 0});
  TRect r(g, g + size);
  // Each owner can only narrow the rectangle, so a view that sticks out of its window is cut at
  // the window's edge, even where the screen has room.
  for (const TGroup* o = owner_; o != nullptr; o = o->owner_) {
    const TPoint og = o->makeGlobal({0, 0});
    r.intersect(TRect(og, og + o->size));
  }
  if (TViewHost::instance != nullptr) {
    const TPoint s = TViewHost::instance->screen_.size();
    r.intersect(TRect(0, 0, s.x, s.y));
  }
  return r;
}

void TView::changeBounds(const TRect& bounds) {
  setBounds(bounds);
  drawView();
}

// Only computes the new bounds; applying them is up to the caller. delta is the change of the
// owner's size, and the owner must already have its new size, because the relative mode derives
// the old one from it.
void TView::calcBounds(TRect& bounds, TPoint delta) {
  bounds = getBounds();
  const TPoint s = owner_ != nullptr ? owner_->size : TPoint{};
  auto grow = [&](int& i, int owner_size, int d) {
    // owner_size - d is the owner's old size, and half of it is added for rounding. With i = 20
    // and an owner grown from 80 to 120, (20 * 120 + 40) / 80 gives 30. An old size of zero would
    // divide by zero, so that case falls back to adding d.
    if ((growMode & gfGrowRel) != 0 && owner_size != d) {
      i = (i * owner_size + ((owner_size - d) >> 1)) / (owner_size - d);
    } else {
      i += d;
    }
  };
  if ((growMode & gfGrowLoX) != 0) grow(bounds.a.x, s.x, delta.x);
  if ((growMode & gfGrowHiX) != 0) grow(bounds.b.x, s.x, delta.x);
  if ((growMode & gfGrowLoY) != 0) grow(bounds.a.y, s.y, delta.y);
  if ((growMode & gfGrowHiY) != 0) grow(bounds.b.y, s.y, delta.y);
  TPoint min_size, max_size;
  sizeLimits(min_size, max_size);
  // Clamping moves only the far edge, so the corner at a stays where the growth put it.
  bounds.b.x = bounds.a.x + clampTo(bounds.width(), min_size.x, max_size.x);
  bounds.b.y = bounds.a.y + clampTo(bounds.height(), min_size.y, max_size.y);
}

void TView::sizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  max = owner_ != nullptr ? owner_->size : TPoint{INT_MAX, INT_MAX};
}

// Takes a copy of the bounds because it corrects them. changeBounds is virtual and asks for a
// repaint, so it is skipped when the clamped result equals the present bounds.
void TView::locate(TRect bounds) {
  TPoint min_size, max_size;
  sizeLimits(min_size, max_size);
  bounds.b.x = bounds.a.x + clampTo(bounds.width(), min_size.x, max_size.x);
  bounds.b.y = bounds.a.y + clampTo(bounds.height(), min_size.y, max_size.y);
  if (bounds != getBounds()) changeBounds(bounds);
}

void TView::moveTo(int x, int y) { locate(TRect(x, y, x + size.x, y + size.y)); }
// Here x and y are the new width and height, not a corner.
void TView::growTo(int x, int y) { locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y)); }

void TView::setBounds(const TRect& bounds) {
  origin = bounds.a;
  size = bounds.b - bounds.a;
}

// The walk starts with the view's own origin: local (1, 1) in a view at (2, 3), inside a
// root-level window at (10, 5), becomes (13, 9).
TPoint TView::makeGlobal(TPoint local) const {
  for (const TView* v = this; v != nullptr; v = v->owner_) local += v->origin;
  return local;
}

TPoint TView::makeLocal(TPoint global) const {
  for (const TView* v = this; v != nullptr; v = v->owner_) global -= v->origin;
  return global;
}

bool TView::mouseInView(TPoint global) const { return getExtent().contains(makeLocal(global)); }

bool TView::containsMouse(const TEvent& event) const { return getState(sfVisible) && mouseInView(event.mouse.where); }

// Drawing

void TView::draw() { writeChar(0, 0, ' ', getColor(ColorRole::textNormal), size.x); }

// Sets a flag and paints nothing, so many calls before the next repaint cost one repaint, and a
// hidden or uninserted view causes none.
void TView::drawView() {
  if (TViewHost::instance != nullptr && exposed()) TViewHost::instance->needs_repaint_ = true;
}

bool TView::exposed() const {
  if (size.x <= 0 || size.y <= 0) return false;
  const TView* v = this;
  // The loop stops at the topmost view without testing it. That view must then be the host's root
  // and visible, so a group not yet inserted counts as unexposed along with its contents.
  for (; v->owner_ != nullptr; v = v->owner_) {
    if (!v->getState(sfVisible)) return false;
  }
  return TViewHost::instance != nullptr && v == &TViewHost::instance->root() && v->getState(sfVisible);
}

// The last step of all the write calls. The row is tested against the clip here, while the column
// limits go to put along with the cells.
void TView::writeCells(int x, int y, const TCell* cells, int count) {
  TViewHost* host = TViewHost::instance;
  if (host == nullptr || count <= 0) return;
  // Writes outside the program's repaint leave the screen to the next one.
  host->needs_repaint_ = host->needs_repaint_ || !host->painting_;
  const TRect clip = globalClip();
  const TPoint g = makeGlobal({x, y});
  if (g.y < clip.a.y || g.y >= clip.b.y) return;
  host->screen_.put(g.x, g.y, cells, count, clip.a.x, clip.b.x);
}

// Changes attributes directly in the screen buffer and, unlike writeCells, does not ask for a
// repaint.
void TView::shadeArea(const TRect& r, TAttr attr) {
  TViewHost* host = TViewHost::instance;
  if (host == nullptr) return;
  TRect clip = globalClip();
  const TPoint g = makeGlobal({0, 0});
  TRect area = r;
  clip.intersect(area.move(g.x, g.y));
  for (int y = clip.a.y; y < clip.b.y; ++y) {
    for (int x = clip.a.x; x < clip.b.x; ++x) host->screen_.at(x, y).attr = attr;
  }
}

void TView::writeBuf(int x, int y, int w, int h, const TCell* cells) {
  // cells holds the rows one after another, w cells each. The cast makes the row offset a
  // ptrdiff_t product, so it does not overflow int for a large buffer.
  for (int j = 0; j < h; ++j) writeCells(x, y + j, cells + static_cast<std::ptrdiff_t>(j) * w, w);
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
  // A draw buffer holds one row of at most kMaxWidth cells, so a wider request is shortened; the
  // same row is repeated h times.
  const int count = std::min(w, TDrawBuffer::kMaxWidth);
  for (int j = 0; j < h; ++j) writeCells(x, y + j, buffer.data(count), count);
}

void TView::writeChar(int x, int y, char32_t ch, TAttr attr, int count) {
  TDrawBuffer b;
  const int n = b.moveChar(0, ch, attr, count);
  writeCells(x, y, b.data(n), n);
}

void TView::writeStr(int x, int y, std::string_view text, TAttr attr) {
  TDrawBuffer b;
  const int n = b.moveStr(0, text, attr);
  writeCells(x, y, b.data(n), n);
}

TAttr TView::getColor(ColorRole role) const {
  // The question climbs until an override answers it, as TWindow's does with its own palette. Only
  // a view with no owner reaches the application family.
  if (owner_ != nullptr) return owner_->getColor(role);
  return schemeColor(currentScheme(), PaletteFamily::application, role);
}

// Cursor

void TView::setCursor(int x, int y) {
  cursor = {x, y};
  drawView();
}
void TView::showCursor() { setState(sfCursorVis, true); }
void TView::hideCursor() { setState(sfCursorVis, false); }
void TView::normalCursor() { setState(sfCursorIns, false); }
void TView::blockCursor() { setState(sfCursorIns, true); }

void TView::resetCursor() {
  TViewHost* host = TViewHost::instance;
  if (host == nullptr) return;
  // All three flags are needed at once: a focused view that never called showCursor has no cursor
  // on the screen.
  bool shown = (state & (sfVisible | sfCursorVis | sfFocused)) == (sfVisible | sfCursorVis | sfFocused) && exposed() &&
               getExtent().contains(cursor);
  const TPoint where = makeGlobal(cursor);
  if (shown && !globalClip().contains(where)) shown = false;
  // Hidden behind a view in front of this one or of any owner.
  for (const TView* v = this; shown && v->owner_ != nullptr; v = v->owner_) {
    const TPoint p = v->owner_->makeLocal(where);
    for (TView* sibling : v->owner_->subviews()) {
      // Subviews are listed front to back, so only the siblings before v can cover it. The outer
      // loop repeats this for each owner, since a window in front of the owner hides the cursor
      // too.
      if (sibling == v) break;
      if (sibling->getState(sfVisible) && sibling->getBounds().contains(p)) {
        shown = false;
        break;
      }
    }
  }
  if (!shown) {
    host->driver().setCursor({0, 0}, CursorShape::hidden);
  } else {
    host->driver().setCursor(where, getState(sfCursorIns) ? CursorShape::block : CursorShape::underline);
  }
}

// State

void TView::setState(std::uint16_t state_flag, bool enable) {
  const std::uint16_t before = state;
  if (enable) {
    state |= state_flag;
  } else {
    state &= static_cast<std::uint16_t>(~state_flag);
  }
  // Without an owner, or when no bit changed, the flag is stored and nobody is told. This also
  // keeps repeated calls from sending a second focus broadcast.
  if (owner_ == nullptr || before == state) return;
  // Compares the whole argument, so a combination of flags takes the default branch and skips the
  // selection and focus handling.
  switch (state_flag) {
    case sfVisible:
      // The owner is asked to redraw because a view just hidden is no longer exposed, and its own
      // drawView would do nothing.
      if (owner_->getState(sfVisible)) owner_->drawView();
      if ((options & ofSelectable) != 0) {
        // Hiding the current view makes the owner choose another. Showing one makes it current
        // only if there is none, or if it is a top-select view already in front.
        if (!enable && owner_->current == this) {
          owner_->resetCurrent();
        } else if (enable &&
                   (owner_->current == nullptr || ((options & ofTopSelect) != 0 && owner_->first() == this))) {
          owner_->setCurrent(this, SelectMode::normalSelect);
        }
      }
      break;
    case sfFocused:
      drawView();
      message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
      break;
    default: drawView(); break;
  }
}

void TView::show() {
  if (!getState(sfVisible)) setState(sfVisible, true);
}

void TView::hide() {
  if (getState(sfVisible)) setState(sfVisible, false);
}

bool TView::focus() {
  if ((state & (sfSelected | sfModal)) != 0 || owner_ == nullptr) return true;
  // Owners are focused first, from the outside in, and a refusal at any level stops the change
  // there. After that the owner's current view may object through valid, if it has ofValidate.
  if (!owner_->focus()) return false;
  TView* cur = owner_->current;
  if (cur != nullptr && (cur->options & ofValidate) != 0 && !cur->valid(cmReleasedFocus)) return false;
  select();
  return true;
}

void TView::select() {
  if ((options & ofSelectable) == 0 || owner_ == nullptr) return;
  // The view comes to the front before it becomes current, so the Z-order already fits when
  // setCurrent runs.
  if ((options & ofTopSelect) != 0) makeFirst();
  if (getState(sfVisible)) owner_->setCurrent(this, SelectMode::normalSelect);
}

void TView::makeFirst() {
  if (owner_ != nullptr) putInFrontOf(owner_->first());
}

void TView::putInFrontOf(TView* target) {
  if (owner_ == nullptr || target == this) return;
  owner_->moveInZ(this, target);
  owner_->drawView();
  // For a view that comes to the top when selected, a new Z-order can mean a new current view, so
  // the owner decides again.
  if ((options & (ofSelectable | ofTopSelect)) == (ofSelectable | ofTopSelect)) owner_->resetCurrent();
}

// Events

void TView::handleEvent(TEvent& event) {
  if (event.what == evMouseDown && (state & (sfSelected | sfDisabled)) == 0 && (options & ofSelectable) != 0) {
    // focus() runs in either case. Unless ofFirstClick is set, the click that focuses a view is
    // used up by that and does nothing else; a refused focus swallows the click as well.
    if (!focus() || (options & ofFirstClick) == 0) clearEvent(event);
  }
}

void TView::getEvent(TEvent& event) {
  if (owner_ != nullptr) {
    owner_->getEvent(event);
  } else {
    event.what = evNothing;
  }
}

void TView::putEvent(const TEvent& event) {
  if (owner_ != nullptr) owner_->putEvent(event);
}

bool TView::eventAvail() { return TViewHost::instance != nullptr && TViewHost::instance->pollEvent(); }

bool TView::mouseEvent(TEvent& event, std::uint16_t mask) {
  // Events outside the mask are dropped, not queued again. A button release ends the wait even if
  // the mask lacks it, and gives false, which is what ends the drag loops.
  do {
    getEvent(event);
  } while ((event.what & (mask | evMouseUp)) == 0);
  return event.what != evMouseUp;
}

void TView::keyEvent(TEvent& event) {
  do {
    getEvent(event);
  } while (event.what != evKeyDown);
}

std::uint16_t TView::execute() { return cmCancel; }

void TView::endModal(std::uint16_t command) {
  // Hands the command to the top modal view, whose override has to end the loop. The test against
  // this keeps the default from calling itself forever.
  TView* top = TopView();
  if (top != nullptr && top != this) top->endModal(command);
}

bool TView::valid(std::uint16_t) { return true; }

// Commands

bool TView::commandEnabled(Command command) { return command > 255 || curCommandSet.has(command); }

void TView::enableCommand(Command command) {
  // Commands above 255 are outside the set and always count as enabled, so there is nothing to
  // switch on.
  if (command > 255 || curCommandSet.has(command)) return;
  curCommandSet.enableCmd(command);
  commandSetChanged = true;
}

void TView::disableCommand(Command command) {
  if (!curCommandSet.has(command)) return;
  curCommandSet.disableCmd(command);
  commandSetChanged = true;
}

void TView::enableCommands(const TCommandSet& commands) {
  // Works on a copy and lets setCommands compare, so enabling what is already enabled does not
  // mark the set as changed.
  TCommandSet s = curCommandSet;
  s.enableCmd(commands);
  setCommands(s);
}

void TView::disableCommands(const TCommandSet& commands) {
  TCommandSet s = curCommandSet;
  s.disableCmd(commands);
  setCommands(s);
}

void TView::getCommands(TCommandSet& commands) { commands = curCommandSet; }

void TView::setCommands(const TCommandSet& commands) {
  if (commands == curCommandSet) return;
  curCommandSet = commands;
  commandSetChanged = true;
}

// Data

std::size_t TView::dataSize() { return 0; }
void TView::getData(void*) {}
void TView::setData(const void*) {}

std::uint16_t TView::getHelpCtx() { return helpCtx; }

// Dragging

void TView::moveGrow(TPoint p, TPoint s, const TRect& limits, TPoint min_size, TPoint max_size, std::uint8_t mode) {
  // The size is settled first because the position limits below depend on it.
  s.x = clampTo(s.x, min_size.x, max_size.x);
  s.y = clampTo(s.y, min_size.y, max_size.y);
  // At least one cell stays inside the limits: with limits 0 to 80 and a width of 20, p.x may run
  // from -19 to 79.
  p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
  p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
  // The optional limits keep whole edges inside. The high ones come last and win, so a view wider
  // than the limits keeps its right edge inside and overhangs on the left.
  if ((mode & dmLimitLoX) != 0) p.x = std::max(p.x, limits.a.x);
  if ((mode & dmLimitLoY) != 0) p.y = std::max(p.y, limits.a.y);
  if ((mode & dmLimitHiX) != 0) p.x = std::min(p.x, limits.b.x - s.x);
  if ((mode & dmLimitHiY) != 0) p.y = std::min(p.y, limits.b.y - s.y);
  locate(TRect(p.x, p.y, p.x + s.x, p.y + s.y));
}

void TView::dragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint min_size, TPoint max_size) {
  setState(sfDragging, true);
  auto ownerLocal = [this](TPoint global) { return owner_ != nullptr ? owner_->makeLocal(global) : global; };
  if (event.what == evMouseDown) {
    if ((mode & dmDragMove) != 0) {
      // The distance from the pointer to the origin is fixed at the press, so the view does not
      // jump. Origin (10, 5) pressed at (14, 5) gives (-4, 0), and a pointer at (20, 8) then puts
      // the origin at (16, 8).
      const TPoint offset = origin - ownerLocal(event.mouse.where);
      do {
        moveGrow(ownerLocal(event.mouse.where) + offset, size, limits, min_size, max_size, mode);
      } while (mouseEvent(event, evMouseMove));
    } else if ((mode & dmDragGrow) != 0) {
      const TPoint offset = size - ownerLocal(event.mouse.where);
      do {
        moveGrow(origin, ownerLocal(event.mouse.where) + offset, limits, min_size, max_size, mode);
      } while (mouseEvent(event, evMouseMove));
    }
  } else {
    // Keys move the view at once, so the starting bounds are kept for Esc to restore.
    const TRect saved = getBounds();
    KeyCode key = 0;
    do {
      // Read again for every key, because moveGrow may have allowed less than the last step asked
      // for.
      TPoint p = origin;
      TPoint s = size;
      keyEvent(event);
      key = event.keyDown.keyCode;
      // Shift turns the arrow keys from moving to growing; the other keys only move, with or
      // without it.
      const bool grow = (event.keyDown.controlKeyState & kbShift) != 0;
      const bool may_move = (mode & dmDragMove) != 0;
      const bool may_grow = (mode & dmDragGrow) != 0;
      auto step = [&](int dx, int dy) {
        if (grow && may_grow) {
          s += {dx, dy};
        } else if (!grow && may_move) {
          p += {dx, dy};
        }
      };
      switch (key) {
        case kbLeft: step(-1, 0); break;
        case kbRight: step(1, 0); break;
        case kbUp: step(0, -1); break;
        case kbDown: step(0, 1); break;
        case kbCtrlLeft:
          if (may_move) p.x -= 8;
          break;
        case kbCtrlRight:
          if (may_move) p.x += 8;
          break;
        case kbHome:
          if (may_move) p.x = limits.a.x;
          break;
        case kbEnd:
          if (may_move) p.x = limits.b.x - s.x;
          break;
        case kbPgUp:
          if (may_move) p.y = limits.a.y;
          break;
        case kbPgDn:
          if (may_move) p.y = limits.b.y - s.y;
          break;
        default: break;
      }
      moveGrow(p, s, limits, min_size, max_size, mode);
    } while (key != kbEnter && key != kbEsc);
    if (key == kbEsc) locate(saved);
  }
  setState(sfDragging, false);
}

// The modal chain and the Z-order

TView* TView::TopView() {
  // While any modal view runs, the top of the stack answers for every view, whether or not this
  // one lies inside it. The flag search serves only when the stack is empty.
  const auto& stack = TGroup::modalStack();
  if (!stack.empty()) return stack.back();
  for (TView* v = this; v != nullptr; v = v->owner_) {
    if (v->getState(sfModal)) return v;
  }
  return nullptr;
}

TView* TView::nextView() const {
  if (owner_ == nullptr) return nullptr;
  const auto& order = owner_->subviews();
  const auto it = std::find(order.begin(), order.end(), this);
  return it == order.end() || it + 1 == order.end() ? nullptr : *(it + 1);
}

TView* TView::prevView() const {
  if (owner_ == nullptr) return nullptr;
  const auto& order = owner_->subviews();
  const auto it = std::find(order.begin(), order.end(), this);
  return it == order.end() || it == order.begin() ? nullptr : *(it - 1);
}

void TView::awaken() {}

void* message(TView* receiver, std::uint16_t what, Command command, void* info_ptr) {
  if (receiver == nullptr) return nullptr;
  // The event is local and bypasses the queue, so the receiver has finished with it by the time
  // this returns.
  TEvent e;
  e.what = what;
  e.message = {command, info_ptr};
  receiver->handleEvent(e);
  return e.what == evNothing ? e.message.infoPtr : nullptr;
}

}  // namespace tv
