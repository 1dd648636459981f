#pragma once
// TFileCodec: how a file editor's text (UTF-8, CR LF line ends)
// is kept in its file. The plain codec takes a file's bytes as they are; a
// program may give its editors one that reads other encodings and line ends
// and writes the text back as the file had it. What it learnt of a file is
// its format, which the editor keeps without looking into it and hands back
// when it saves.

#include <any>
#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

class TFileCodec {
 public:
  struct Decoded {
    std::string text;
    std::any format;     // handed back to encode
    std::string notice;  // what the user should be told of the reading, or empty
  };

  virtual ~TFileCodec() = default;

  virtual Decoded decode(std::string_view bytes) const;
  // The file's bytes for text in the format that decode gave (or
  // newFileFormat's for a file that was not read).
  virtual std::string encode(std::string_view text, const std::any& format) const;
  // The format of a file the editor creates.
  virtual std::any newFileFormat() const;
  // Why encode could not keep every character of text in format (a file in
  // a character set that lacks one), as a sentence naming the character, or
  // empty. The default codec keeps every byte.
  virtual std::string unwritable(std::string_view text, const std::any& format) const;
  // The format, like format but for its character set, that keeps every
  // character: the save writes that instead when the user agrees.
  virtual std::any widened(const std::any& format) const;
  // The longest file whose text may fit into max_text characters.
  virtual std::size_t maxFileSize(std::size_t max_text) const;

  // The codec that keeps bytes as they are.
  static const TFileCodec& plain();
};

}  // namespace tv
