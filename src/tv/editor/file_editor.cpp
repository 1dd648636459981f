/*
 * Loads a file into the editor's buffer and saves it back through a codec. The constructor expands
 * the name, then reads, checks and decodes the file; the format learnt there is kept for the next
 * save. Saving writes a temporary file first and then swaps names, and modified is cleared only
 * after the last rename. name_fits_ links setFileName to both paths: a name that was cut is
 * neither opened nor written. Closing or quitting goes through valid, which can itself start a
 * save.
 */
#include "tv/editor/file_editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "tv/dialogs/file_path.h"
#include "tv/views/group.h"

namespace tv {

bool TFileEditor::backupFiles = true;

namespace {

// Writes all of data to fd; false on any error.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      // A signal that interrupts the call before anything was written is no error, so the same
      // bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // One write may take only part of the data. If 3000 of 5000 bytes went out, the next turn
    // starts at byte 3000 with 2000 left.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The mode a new file gets from the process's umask.
mode_t newFileMode() {
  // The mask can be read only by setting it, so it is set to 0 for a moment and put back at once.
  // A mask of 022 gives the mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string backupFileName(std::string_view path) {
  return std::string(path.substr(0, path.size() - extensionPart(path).size())) + ".BAK";
}

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
                         TIndicator* indicator, std::string_view file_name, const TFileCodec& codec,
                         std::size_t first_size, std::size_t grow_step)
    : TEditor(bounds, h_scroll_bar, v_scroll_bar, indicator, first_size, grow_step),
      codec_(&codec),
      format_(codec.newFileFormat()) {
  // Without a name loaded_ stays true, so an untitled editor is valid, and format_ already holds
  // the codec's format for new files.
  if (file_name.empty()) return;
  setFileName(file_name);
  if (isValid()) loaded_ = loadFile();
  update();
}

bool TFileEditor::setFileName(std::string_view name) {
  const std::string full = expandPath(name, currentDirectory());
  fileName = full;
  // A path cut to fit would name another file: such a name is never opened.
  name_fits_ = full.size() <= TFileName::kCapacity;
  return name_fits_;
}

bool TFileEditor::loadFile() {
  std::string name = fileName.str();
  const int fd = name_fits_ ? ::open(name.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) {
    EditorDialog(edReadError, &name);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    EditorDialog(edReadError, &name);
    return false;
  }
  // Read one byte more than the longest file that may fit, to see one that
  // is too long; the file's size is only the first guess (it may grow).
  const std::size_t limit = codec_->maxFileSize(kMaxBufSize);
  // The extra byte lets a file of unchanged size reach its end without a resize. For 100 bytes the
  // string has 101: the first read can bring 100, and the next returns 0 and ends the loop.
  std::string content(std::min(static_cast<std::size_t>(st.st_size), limit) + 1, '\0');
  std::size_t got = 0;
  bool read_error = false;
  while (true) {
    if (got == content.size()) {
      // The string is full. If it already holds more than limit, the file is too long and reading
      // stops; otherwise it doubles, up to limit + 1.
      if (got > limit) break;
      content.resize(std::min(2 * content.size(), limit + 1));
    }
    const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_error = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (read_error) {
    EditorDialog(edReadError, &name);
    return false;
  }
  content.resize(got);
  TFileCodec::Decoded decoded;
  if (got <= limit) decoded = codec_->decode(content);
  if (got > limit || decoded.text.size() > kMaxBufSize || !setText(decoded.text)) {
    EditorDialog(edOutOfMemory, nullptr);
    return false;
  }
  // The format and the notice are taken over only once the text is in the buffer, so a failed load
  // leaves the former ones in place.
  format_ = std::move(decoded.format);
  readNotice = std::move(decoded.notice);
  return true;
}

bool TFileEditor::save() { return fileName.empty() ? saveAs() : saveFile(); }

bool TFileEditor::saveAs() {
  TFileName name = fileName;
  if (EditorDialog(edSaveAs, &name) == cmCancel) return false;
  // The result needs no check here, since saveFile looks at name_fits_ and reports a name that was
  // cut.
  setFileName(name.view());
  if (owner() != nullptr) message(owner(), evBroadcast, cmUpdateTitle, nullptr);
  return saveFile();
}

bool TFileEditor::saveFile() {
  std::string name = fileName.str();
  struct stat st {};
  const bool exists = ::stat(name.c_str(), &st) == 0;
  if (!name_fits_ || (exists && !S_ISREG(st.st_mode))) {
    EditorDialog(edCreateError, &name);
    return false;
  }
  // The text goes to a new file beside the old one first, so that a failure
  // at any point leaves the old file as it was.
  std::string temp = directoryPart(name) + "." + namePart(name) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    EditorDialog(edCreateError, &name);
    return false;
  }
  const std::string bytes = codec_->encode(text(), format_);
  // mkstemp creates the file for its owner alone, so the old file's permission bits, or those of a
  // new file, are set before the text is written.
  const bool written = ::fchmod(fd, exists ? (st.st_mode & 07777) : newFileMode()) == 0 &&
                       writeAll(fd, bytes.data(), bytes.size());
  // close stands first so that the descriptor is released even after a failed write; its own error
  // counts as a failed write too.
  if (::close(fd) != 0 || !written) {
    ::unlink(temp.c_str());
    EditorDialog(edWriteError, &name);
    return false;
  }
  const std::string backup = backupFileName(name);
  // A file that already bears the backup's name is not renamed onto itself. backed_up records that
  // the old file was moved away and has to be moved back if the next rename fails.
  const bool backed_up = backupFiles && exists && backup != name && std::rename(name.c_str(), backup.c_str()) == 0;
  if (std::rename(temp.c_str(), name.c_str()) != 0) {
    ::unlink(temp.c_str());
    if (backed_up) std::rename(backup.c_str(), name.c_str());
    EditorDialog(edWriteError, &name);
    return false;
  }
  modified = false;
  update();
  return true;
}

void TFileEditor::handleEvent(TEvent& event) {
  TEditor::handleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmSave: save(); break;
    case cmSaveAs: saveAs(); break;
    default: return;
  }
  clearEvent(event);
}

void TFileEditor::updateCommands() {
  TEditor::updateCommands();
  if (!getState(sfActive)) return;
  TCommandSet s;
  s += cmSave;
  s += cmSaveAs;
  enableCommands(s);
}

bool TFileEditor::valid(std::uint16_t command) {
  if (command == cmValid) return TEditor::valid(command) && loaded_;
  if ((command != cmClose && command != cmQuit) || !modified || isClipboard()) return true;
  std::string name = fileName.str();
  const std::uint16_t answer =
      fileName.empty() ? EditorDialog(edSaveUntitled, nullptr) : EditorDialog(edSaveModify, &name);
  switch (answer) {
    // A save that fails or is cancelled gives false, so the window stays open with its text.
    case cmYes: return save();
    case cmNo: modified = false; return true;
    default: return false;
  }
}

}  // namespace tv
