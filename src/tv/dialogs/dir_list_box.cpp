/*
 * Builds the directory tree as two parallel lists, the drawn lines handed to the list box and the
 * full paths kept in paths_, and reports focus moves and choices to the dialog. An item number
 * indexes both, so whatever adds a line must add its path too.
 */
#include "tv/dialogs/dir_list_box.h"

#include "text/control_escape.h"
#include "tv/dialogs/dir_listing.h"
#include "tv/views/group.h"

namespace tv {

namespace {

// Code page 437 tree lines.
const std::string kBranchDown = "└─┬";  // a level on the way down
const std::string kLastLeaf = "└──";
const std::string kLeaf = "├──";

}  // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* v_scroll_bar) : TListBox(bounds, 1, v_scroll_bar) {}

void TDirListBox::newDirectory(const std::string& dir) {
  std::vector<std::string> texts{"/"};
  paths_ = {"/"};
  std::string path = "/";
  int level = 0;
  // One line per directory on the way down, each indented two further; the
  // names show their control characters escaped.
  for (std::size_t start = 1; start < dir.size();) {
    // For "/home/ann/" this yields "/home" at level 0 and "/home/ann" at level 1, indented two
    // columns; path then ends in "/", ready for the sub-directory names.
    const std::size_t slash = dir.find('/', start);
    const std::string name = dir.substr(start, slash - start);
    path += name;
    texts.push_back(std::string(static_cast<std::size_t>(level * 2), ' ') + kBranchDown + text::EscapeControls(name));
    paths_.push_back(path);
    path += '/';
    ++level;
    start = slash == std::string::npos ? dir.size() : slash + 1;
  }
  // Taken before the sub-directories are added, this is the line of dir itself: 2 for
  // "/home/ann/", 0 for the root.
  const int current = static_cast<int>(texts.size()) - 1;
  const std::vector<std::string> subs = subDirectories(dir);
  for (std::size_t i = 0; i < subs.size(); ++i) {
    const std::string& mark = i + 1 == subs.size() ? kLastLeaf : kLeaf;
    texts.push_back(std::string(static_cast<std::size_t>(level * 2), ' ') + mark + text::EscapeControls(subs[i]));
    paths_.push_back(path + subs[i]);
  }
  newList(std::move(texts));
  focusItem(current);
}

void TDirListBox::focusItem(int item) {
  TListBox::focusItem(item);
  if (getState(sfSelected)) message(owner(), evBroadcast, cmDirFocused, this);
}

void TDirListBox::selectItem(int) {
  TEvent e = TEvent::command(cmDirChdir, this);
  putEvent(e);
}

}  // namespace tv
