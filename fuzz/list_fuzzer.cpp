// The message-file walk with the list's printers, on any bytes. Besides the
// sanitizers' findings, three things must hold: the listing does not depend
// on how the file's bytes arrive, the streaming walk agrees with the send's
// walk over the whole file, and the JSON document is valid UTF-8.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/cli/list_command.h"
#include "contents/packet_contents.h"
#include "packet/byte_source.h"
#include "packet/message_reader.h"
#include "packet/message_walker.h"
#include "text/codepage.h"
#include "tv/core/output.h"

namespace {

struct Listed {
  std::string text;
  contents::PacketContents contents;
};

Listed List(std::string_view file, std::size_t piece, bool json) {
  Listed listed;
  tv::Output out;
  listed.contents = cli::PrintListing("FUZZ.MSG", json, out, [&](const contents::SummaryVisitor& each) {
    packet::MemorySource source(file, piece);
    packet::MessageReader reader(source, "FUZZ.MSG");
    return contents::ReadMessages(reader, each);
  });
  listed.text = out.text();
  return listed;
}

bool ValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const text::Utf8Char c = text::decodeUtf8(text);
    if (c.status != text::Utf8Char::Status::ok) return false;
    text.remove_prefix(c.length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the pieces; the rest is the message file.
  const std::size_t piece = std::size_t{data[0]} % 200 + 1;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const bool json : {false, true}) {
    const Listed whole = List(file, file.size() + 1, json);
    const Listed pieces = List(file, piece, json);
    if (pieces.text != whole.text) std::abort();
    if (json && !ValidUtf8(whole.text)) std::abort();
    const packet::WalkResult walk = packet::SkipToMessage(file, "FUZZ.MSG");
    if (walk.messages != whole.contents.count || walk.status.text != whole.contents.status.text) {
      std::abort();
    }
  }
  return 0;
}
