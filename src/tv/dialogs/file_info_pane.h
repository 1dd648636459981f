#pragma once
// TFileInfoPane: two lines under the file dialog's list: the directory and
// wildcard being shown, then the name, size (or "Directory") and date of
// the focused entry. It follows cmFileFocused and carries no data.

#include <optional>
#include <string>

#include "tv/dialogs/dir_listing.h"
#include "tv/views/view.h"

namespace tv {

class TFileInfoPane : public TView {
 public:
  explicit TFileInfoPane(const TRect& bounds);

  void draw() override;
  void handleEvent(TEvent& event) override;

  void setPath(std::string path);  // directory and wildcard
  const std::string& path() const { return path_; }
  const std::optional<DirEntry>& entry() const { return entry_; }

  // The entry's line as drawn: name, then size or "Directory", then date and time.
  static std::string describe(const DirEntry& entry, int width);

 private:
  std::string path_;
  std::optional<DirEntry> entry_;
};

}  // namespace tv
