/*
 * Gathers text in a buffer and hands it to the descriptor in blocks or lines; without a descriptor
 * the buffer just grows.
 */
#include "tv/core/output.h"

#include "fs/whole_io.h"
#include "text/control_escape.h"

namespace tv {

namespace {

// Large enough that a long listing goes out in few writes.
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

Output::Output(int fd, Flushing flushing) : fd_(fd), flushing_(flushing) {}

Output::~Output() { flush(); }

Output& Output::operator<<(std::string_view text) {
  if (tied_ != nullptr) tied_->flush();
  if (error_ != 0) return *this;
  if (escape_controls_) {
    buffer_.append(text::EscapeControls(text));
  } else {
    buffer_.append(text);
  }
  // Only the new text is searched for a line end.
  if (fd_ >= 0 && (buffer_.size() >= kBlockSize ||
                   (flushing_ == Flushing::EachLine && text.find('\n') != std::string_view::npos))) {
    flush();
  }
  return *this;
}

bool Output::flush() {
  if (fd_ < 0) return true;
  // After a failure nothing more is written, but the buffer is still emptied.
  if (error_ == 0) error_ = files::WriteWhole(fd_, buffer_);
  buffer_.clear();
  return error_ == 0;
}

}  // namespace tv
