#include "tv/core/output.h"

#include <unistd.h>

#include <cerrno>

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
  if (fd_ >= 0 && (buffer_.size() >= kBlockSize ||
                   (flushing_ == Flushing::EachLine && text.find('\n') != std::string_view::npos))) {
    flush();
  }
  return *this;
}

bool Output::flush() {
  if (fd_ < 0) return true;
  std::size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0) {
      error_ = EIO;  // a descriptor that takes nothing would take nothing forever
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  buffer_.clear();
  return error_ == 0;
}

}  // namespace tv
