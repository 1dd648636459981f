#pragma once
// TFileEditor: an editor on a file. Its name is kept expanded to a full path
// (when not empty) in a counted string of kMaxPathLen characters, whole; loading refuses an
// unreadable file and one longer than the buffer may grow; saving keeps the
// previous file as a ".BAK" backup. A save that fails leaves the previous
// file as it was and keeps the text and its modified mark in the editor.
// The editor's codec turns the file's bytes into its text and back; the
// limits count the text's characters, not the file's bytes.
//
// A changed text asks before its window closes or the program quits (never
// the clipboard's): Yes saves (asking for a name when there is none), No
// drops the changes, Cancel stops the closing.

#include <string>
#include <string_view>

#include "tv/core/counted_string.h"
#include "tv/dialogs/file_path.h"
#include "tv/editor/editor.h"
#include "tv/editor/file_codec.h"

namespace tv {

using TFileName = CountedString<kMaxPathLen>;

class TFileEditor : public TEditor {
 public:
  // Expands file_name and loads the file when the name is not empty; a
  // failure is reported through EditorDialog and makes the editor invalid.
  // codec (not owned) must outlive the editor.
  TFileEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar, TIndicator* indicator,
              std::string_view file_name, const TFileCodec& codec = TFileCodec::plain(),
              std::size_t first_size = kBufFirstSize, std::size_t grow_step = kBufGrowStep);

  // Whether Save keeps the previous file under the name with ".BAK".
  static bool backupFiles;

  void handleEvent(TEvent& event) override;
  void updateCommands() override;
  bool valid(std::uint16_t command) override;

  // Each reports its failures through EditorDialog and returns false.
  bool loadFile();
  bool save();    // saveAs when the name is empty, else saveFile
  bool saveAs();  // asks for a name, then saves under it
  bool saveFile();

  TFileName fileName;
  // What the codec had to tell of the last load (code page 437), for the
  // one who opened the editor to show; empty when nothing.
  std::string readNotice;

 private:
  // Sets fileName to name expanded; false when the full path does not fit.
  bool setFileName(std::string_view name);

  const TFileCodec* codec_;
  std::any format_;        // how the file is written, from the codec
  bool loaded_ = true;     // false after a failed load
  bool name_fits_ = true;  // the full path fitted into fileName
};

// The backup's name: path with the extension of its last part replaced by ".BAK".
std::string backupFileName(std::string_view path);

}  // namespace tv
