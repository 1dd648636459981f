/*
 * Draws the path being shown and one entry's details, keeping its own copy of both so that a
 * redraw needs nothing from the list. setPath and a cmFileFocused broadcast each replace one part
 * and redraw.
 */
#include "tv/dialogs/file_info_pane.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "text/control_escape.h"
#include "tv/core/characters.h"
#include "tv/dialogs/file_list.h"

namespace tv {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kDetailsWidth = 32;  // "  123456789  Dec 31, 2024  23:59"

}  // namespace

// Without this bit broadcasts such as cmFileFocused would not reach the pane.
TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { eventMask |= evBroadcast; }

void TFileInfoPane::setPath(std::string path) {
  path_ = std::move(path);
  drawView();
}

std::string TFileInfoPane::describe(const DirEntry& entry, int width) {
  // The file dialog's pane is 47 columns wide, so draw passes 45 and 13 remain for the name; a
  // very narrow pane still gets 1.
  const int name_width = std::max(width - kDetailsWidth, 1);
  // The name, its control characters escaped, cut to its columns and padded to them.
  const std::string name = text::EscapeControls(entry.name);
  std::string line = name.substr(0, prefixFitting(name, name_width));
  // Padding counts columns, not bytes, so the details stay aligned when a character takes several
  // bytes.
  line.append(static_cast<std::size_t>(name_width - textWidth(line)), ' ');
  char details[64];
  std::tm when{};
  const std::time_t t = entry.modified;
  localtime_r(&t, &when);
  const std::string size = entry.directory ? "Directory" : std::to_string(entry.size);
  // The fields add up to kDetailsWidth: 11 + 2 + 3 + 1 + 2 + 2 + 4 + 2 + 5 = 32. A change of
  // format needs that constant changed too.
  std::snprintf(details, sizeof details, "%11s  %s %2d, %4d  %02d:%02d", size.c_str(),
                kMonths[std::clamp(when.tm_mon, 0, 11)], when.tm_mday, when.tm_year + 1900, when.tm_hour, when.tm_min);
  return line + details;
}

void TFileInfoPane::draw() {
  const TAttr color = getColor(ColorRole::infoPane);
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    if (y == 0) {
      // The end of a long path is the part that tells.
      const std::string path = text::EscapeControls(path_);
      b.moveStr(1, std::string_view(path).substr(suffixFitting(path, std::max(size.x - 2, 0))), color);
    } else if (y == 1 && entry_) {
      b.moveStr(1, describe(*entry_, size.x - 2), color);
    }
    writeLine(0, y, size.x, 1, b);
  }
}

void TFileInfoPane::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmFileFocused) {
    const auto* entry = static_cast<const DirEntry*>(event.message.infoPtr);
    // A copy, because the pointer holds only until the list is read again; null empties the second
    // line.
    entry_ = entry != nullptr ? std::optional<DirEntry>(*entry) : std::nullopt;
    drawView();
  }
}

}  // namespace tv
