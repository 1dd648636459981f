#include "tv/menus/status_line.h"

namespace tv {
namespace {

// Each shown entry takes its text and a space either side.
int entryWidth(const TStatusItem& item) { return cstrLen(item.text) + 2; }

// Calls shown(index, column) for each entry the line shows, left to right:
// entries without a text take no room, and an entry that does not fit whole
// is left out with all after it.
template <typename Shown>
void forEachShown(const std::vector<TStatusItem>& entries, int width, Shown shown) {
  int x = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].text.empty()) continue;
    if (x + entryWidth(entries[i]) > width) break;
    shown(i, x);
    x += entryWidth(entries[i]);
  }
}

const std::vector<TStatusItem> kNoItems;

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs) : TView(bounds), defs_(std::move(defs)) {
  options |= ofPreProcess;
  eventMask |= evBroadcast;
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

const std::vector<TStatusItem>& TStatusLine::items() const {
  for (const TStatusDef& def : defs_) {
    if (context_ >= def.min && context_ <= def.max) return def.items;
  }
  return kNoItems;
}

void TStatusLine::draw() {
  TDrawBuffer b;
  b.moveChar(0, ' ', getColor(ColorRole::statusNormal), size.x);
  const std::vector<TStatusItem>& entries = items();
  forEachShown(entries, size.x, [&](std::size_t i, int x) {
    const TStatusItem& item = entries[i];
    const bool enabled = commandEnabled(item.command);
    const bool selected = static_cast<int>(i) == selected_;
    TAttr normal, hot;
    if (!enabled) {
      normal = hot = getColor(selected ? ColorRole::statusSelectedDisabled : ColorRole::statusDisabled);
    } else if (selected) {
      normal = getColor(ColorRole::statusSelected);
      hot = getColor(ColorRole::statusSelectedShortcut);
    } else {
      normal = getColor(ColorRole::statusNormal);
      hot = getColor(ColorRole::statusShortcut);
    }
    b.moveChar(x, ' ', normal, entryWidth(item));
    b.moveCStr(x + 1, item.text, normal, hot);
  });
  writeLine(0, 0, size.x, 1, b);
}

int TStatusLine::itemAt(TPoint local) const {
  if (local.y != 0) return -1;
  const std::vector<TStatusItem>& entries = items();
  int under = -1;
  forEachShown(entries, size.x, [&](std::size_t i, int x) {
    if (local.x >= x && local.x < x + entryWidth(entries[i])) under = static_cast<int>(i);
  });
  return under;
}

void TStatusLine::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  switch (event.what) {
    case evKeyDown:
      for (const TStatusItem& item : items()) {
        if (item.keyCode == event.keyDown.keyCode && commandEnabled(item.command)) {
          // The key press becomes the command and goes on to the focused views.
          event = TEvent::command(item.command);
          return;
        }
      }
      break;
    case evMouseDown:
      if (containsMouse(event)) trackMouse(event);
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) drawView();
      break;
    default: break;
  }
}

void TStatusLine::trackMouse(TEvent& event) {
  const auto follow = [&](TPoint where) {
    const int under = itemAt(makeLocal(where));
    if (under != selected_) {
      selected_ = under;
      drawView();
    }
  };
  follow(event.mouse.where);
  TEvent e;
  do {
    getEvent(e);
    if (e.what & evMouse) follow(e.mouse.where);
    if (e.what == evCommand) {
      // The screen changed or the like: the tracking ends without a choice,
      // and the program gets the command.
      putEvent(e);
      selected_ = -1;
    }
  } while (e.what != evMouseUp && e.what != evCommand);
  const int released_on = selected_;
  selected_ = -1;
  drawView();
  clearEvent(event);
  if (released_on >= 0) {
    const Command command = items()[static_cast<std::size_t>(released_on)].command;
    if (commandEnabled(command)) putEvent(TEvent::command(command));
  }
}

void TStatusLine::update() {
  TView* top = TopView();
  const std::uint16_t context = top != nullptr ? top->getHelpCtx() : hcNoContext;
  if (context != context_) {
    context_ = context;
    drawView();
  }
}

}  // namespace tv
