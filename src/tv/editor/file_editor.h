#pragma once
// TFileEditor: an editor on a file. Its name is kept expanded to a full path
// (when not empty) in a counted string of kMaxPathLen characters, whole; loading refuses an
// unreadable file, anything but a regular file (opened without waiting on a
// FIFO or a device) and one longer than the buffer may grow. Saving is the
// durable save of a user's file (fs/user_file.h): the file keeps its links,
// inode where it has other names, mode, owner and group, and the previous
// content is kept as a ".BAK" backup; a read-only file is refused with the
// offer to save under another name, and a file another program changed since
// it was read or saved asks before it is written over. A save that fails
// leaves the previous file as it was and keeps the text and its modified mark
// in the editor. Failures are reported with the system's reason (see
// currentFileFailure).
// The editor's codec turns the file's bytes into its text and back; the
// limits count the text's characters, not the file's bytes.
//
// A changed text asks before its window closes or the program quits (never
// the clipboard's): Yes saves (asking for a name when there is none), No
// drops the changes, Cancel stops the closing.

#include <string>
#include <string_view>

#include "fs/file_facts.h"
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

  // Reports request through EditorDialog with failure as the
  // currentFileFailure of the call.
  std::uint16_t reportFailure(int request, const files::FsResult& failure, bool unreadable = false);
  // Whether the file is as it was read or last saved, or may be written over.
  bool mayWriteOver();

  const TFileCodec* codec_;
  files::FileFacts facts_;  // of the file as it was read or last saved
  bool facts_known_ = false;
  std::any format_;        // how the file is written, from the codec
  bool loaded_ = true;     // false after a failed load
  bool name_fits_ = true;  // the full path fitted into fileName
};

// What the file editor knows of a failure it reports (edReadError,
// edWriteError, edCreateError, edWriteRefused, edNoBackup), for the length of
// its EditorDialog call; empty at any other time.
struct TFileFailure {
  std::string reason;       // the system's reason ("No space left on device"), or empty
  bool notRegular = false;  // the file is a FIFO, a device or a folder
  bool unreadable = false;  // the file itself may not be read (for a backup to be copied from it)
};
const TFileFailure& currentFileFailure();

// The backup's name: path with the extension of its last part replaced by ".BAK".
std::string backupFileName(std::string_view path);

}  // namespace tv
