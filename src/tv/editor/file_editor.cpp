#include "tv/editor/file_editor.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "fs/regular_open.h"
#include "fs/user_file.h"
#include "tv/dialogs/file_path.h"
#include "tv/views/group.h"

namespace tv {

bool TFileEditor::backupFiles = true;

namespace {

TFileFailure current_failure;

// The failure's reason in the editor's words: a backup's name taken by a
// folder is said as such.
TFileFailure failureOf(const files::FsResult& result) {
  TFileFailure failure;
  failure.notRegular = result.kind == files::FsResult::Kind::kNotRegular;
  if (result.kind == files::FsResult::Kind::kSystem && result.error == EISDIR && !result.path.empty()) {
    failure.reason = namePart(result.path) + " is a folder";
  } else if (!failure.notRegular) {
    failure.reason = result.reason();
  }
  return failure;
}

}  // namespace

const TFileFailure& currentFileFailure() { return current_failure; }

std::string backupFileName(std::string_view path) {
  return std::string(path.substr(0, path.size() - extensionPart(path).size())) + ".BAK";
}

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar, TIndicator* indicator,
                         std::string_view file_name, const TFileCodec& codec, std::size_t first_size,
                         std::size_t grow_step)
    : TEditor(bounds, h_scroll_bar, v_scroll_bar, indicator, first_size, grow_step),
      codec_(&codec),
      format_(codec.newFileFormat()) {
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
  int fd = -1;
  files::FileFacts facts;
  const files::FsResult opened = name_fits_ ? files::OpenRegularForReading(name, files::AtEnd::kFollowLink, fd, facts)
                                            : files::FsResult::System(ENAMETOOLONG, name);
  if (!opened.ok()) {
    // "Error reading file" is itself the sentence for a name that names no
    // file (Open never creates one); every other cause is said after it.
    const bool missing = opened.kind == files::FsResult::Kind::kSystem && opened.error == ENOENT;
    reportFailure(edReadError, missing ? files::FsResult::Ok() : opened);
    return false;
  }
  // Read one byte more than the longest file that may fit, to see one that
  // is too long; the file's size is only the first guess (it may grow).
  const std::size_t limit = codec_->maxFileSize(kMaxBufSize);
  std::string content(std::min(static_cast<std::size_t>(facts.size), limit) + 1, '\0');
  std::size_t got = 0;
  int read_error = 0;
  while (true) {
    if (got == content.size()) {
      if (got > limit) break;
      content.resize(std::min(2 * content.size(), limit + 1));
    }
    const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (read_error != 0) {
    reportFailure(edReadError, files::FsResult::System(read_error, name));
    return false;
  }
  content.resize(got);
  TFileCodec::Decoded decoded;
  if (got <= limit) decoded = codec_->decode(content);
  // A file that fits but whose text does not (it grew in the decoding) is
  // told so, rather than as a lack of memory.
  if (got <= kMaxBufSize && decoded.text.size() > kMaxBufSize) {
    TTextTooLong too_long{name, decoded.text.size()};
    EditorDialog(edTextTooLong, &too_long);
    return false;
  }
  if (got > limit || decoded.text.size() > kMaxBufSize || !setText(decoded.text)) {
    EditorDialog(edOutOfMemory, nullptr);
    return false;
  }
  format_ = std::move(decoded.format);
  readNotice = std::move(decoded.notice);
  facts_ = facts;
  facts_known_ = true;
  return true;
}

bool TFileEditor::save() { return fileName.empty() ? saveAs() : saveFile(); }

bool TFileEditor::saveAs() {
  TFileName name = fileName;
  if (EditorDialog(edSaveAs, &name) == cmCancel) return false;
  setFileName(name.view());
  // Another file: what was known of the old one says nothing of it.
  facts_known_ = false;
  if (owner() != nullptr) message(owner(), evBroadcast, cmUpdateTitle, nullptr);
  return saveFile();
}

std::uint16_t TFileEditor::reportFailure(int request, const files::FsResult& failure, bool unreadable) {
  std::string name = fileName.str();
  current_failure = failureOf(failure);
  current_failure.unreadable = unreadable;
  const std::uint16_t answer = EditorDialog(request, &name);
  current_failure = {};
  return answer;
}

bool TFileEditor::mayWriteOver() {
  if (!facts_known_) return true;
  files::FileFacts now;
  // A file that is gone takes nothing with it when it is written again.
  if (!files::FactsOfPath(fileName.str(), now).ok() || now.sameVersion(facts_)) return true;
  std::string name = fileName.str();
  return EditorDialog(edChangedElsewhere, &name) == cmYes;
}

bool TFileEditor::saveFile() {
  std::string name = fileName.str();
  if (!name_fits_) {
    EditorDialog(edCreateError, &name);
    return false;
  }
  if (!mayWriteOver()) return false;
  // The user's characters are never changed without a word: a file whose
  // character set lacks one is written in one that has it, or not at all.
  if (std::string why = codec_->unwritable(text(), format_); !why.empty()) {
    TNotWritable not_writable{name, std::move(why)};
    if (EditorDialog(edNotWritable, &not_writable) != cmYes) return false;
    format_ = codec_->widened(format_);
  }
  const std::string bytes = codec_->encode(text(), format_);
  const std::string backup = backupFiles ? backupFileName(name) : std::string();
  const files::SaveOutcome outcome = files::SaveUserFile(name, bytes, backup);
  if (!outcome.result.ok()) {
    if (outcome.readOnly) {
      if (reportFailure(edWriteRefused, outcome.result) == cmYes) return saveAs();
      return false;
    }
    const bool created = outcome.fileMade && outcome.result.kind != files::FsResult::Kind::kNotRegular;
    reportFailure(created ? edWriteError : edCreateError, outcome.result);
    return false;
  }
  facts_ = outcome.facts;
  facts_known_ = true;
  modified = false;
  update();
  if (!outcome.backupProblem.ok()) reportFailure(edNoBackup, outcome.backupProblem, outcome.backupUnreadable);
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
