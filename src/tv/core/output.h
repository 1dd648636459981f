#pragma once
// Text output without C++ streams: an Output gathers what is put into it and
// writes it to a file descriptor with write(2) when its buffer fills, at a
// line's end when it writes each line, and at flush() or its end. One that
// is given no descriptor keeps everything in memory (text()), for tests.
//
// A write that fails is remembered (error()); what follows is dropped, so
// that the program can tell at its end that its output did not arrive.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace tv {

class Output {
 public:
  enum class Flushing { WhenFull, EachLine };

  // Keeps everything in memory.
  Output() = default;
  Output(int fd, Flushing flushing);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text);
  Output& operator<<(char c) { return *this << std::string_view(&c, 1); }
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) Output& operator<<(Number n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

  // Before anything is put into this output, tied's text is written out, so
  // that messages on standard error follow the standard output before them.
  void Tie(Output* tied) { tied_ = tied; }
  // From now on the control characters of what is put in (but line ends and
  // tabs) are written escaped (text/control_escape.h): an output of messages
  // to a terminal, whose texts may hold names and lines from files.
  void EscapeControls() { escape_controls_ = true; }

  // Writes out what is gathered; false when a write has failed.
  bool flush();
  // The errno of the first write that failed, or 0.
  int error() const { return error_; }
  // Everything put into an output kept in memory.
  const std::string& text() const { return buffer_; }

 private:
  int fd_ = -1;
  Flushing flushing_ = Flushing::WhenFull;
  Output* tied_ = nullptr;
  int error_ = 0;
  bool escape_controls_ = false;
  std::string buffer_;
};

}  // namespace tv
