/*
 * Finds one message in a reply packet and writes it to out, either as plain text or as one JSON
 * object. RunShow chooses the packet, reads the message and only then prints, so a failure leaves
 * out untouched and becomes one line on err. Both forms pass the body through BodyText, so they
 * agree on line ends and characters.
 */
#include "app/cli/show_command.h"

#include "app/cli/json_text.h"
#include "contents/packet_contents.h"
#include "packet/packer_config.h"
#include "packet/qwk_text.h"
#include "text/codepage.h"

namespace cli {

namespace {

const char* Boolean(bool b) { return b ? "true" : "false"; }

void PrintJson(const std::string& packet, const contents::MessageDetail& m, tv::Output& out) {
  const contents::MessageSummary& s = m.summary;
  // Text from the message is turned into UTF-8 before JsonString quotes it; the status byte is
  // first made a one-character string so that it can go the same way.
  out << "{\n  \"packet\": " << JsonString(packet) << ",\n  \"number\": " << s.number
      << ",\n  \"status\": " << JsonString(text::cp437ToUtf8(std::string(1, m.status)))
      << ",\n  \"conference\": " << s.conference << ",\n  \"public\": " << Boolean(!s.is_private)
      << ",\n  \"date\": " << JsonString(text::cp437ToUtf8(s.date))
      << ",\n  \"time\": " << JsonString(text::cp437ToUtf8(s.time))
      << ",\n  \"to\": " << JsonString(text::cp437ToUtf8(s.to))
      << ",\n  \"from\": " << JsonString(text::cp437ToUtf8(s.from))
      << ",\n  \"subject\": " << JsonString(text::cp437ToUtf8(m.subject)) << ",\n  \"reference\": " << m.reference
      << ",\n  \"blocks\": " << m.records << ",\n  \"killed\": " << Boolean(m.killed)
      << ",\n  \"network_tag\": " << Boolean(m.network_tag) << ",\n  \"body_bytes\": " << s.body_bytes
      << ",\n  \"body\": " << JsonString(BodyText(m.body)) << "\n}\n";
}

}  // namespace

std::string BodyText(std::string_view body) {
  std::string text;
  text.reserve(body.size() + body.size() / 4);
  for (std::size_t from = 0; from < body.size();) {
    // With no further line end find gives npos, which min brings down to the body's size. The
    // bytes A B 0xE3 0xE3 C thus become AB, a blank line and C, with nothing added after C.
    const std::size_t end = std::min(body.find(packet::kQwkLineEnd, from), body.size());
    text += text::cp437ToUtf8(body.substr(from, end - from));
    if (end < body.size()) text += '\n';
    from = end + 1;
  }
  return text;
}

int RunShow(std::uint32_t number, const ParsedArguments& args, tv::Output& out, tv::Output& err) {
  packet::PackerConfig config;
  packet::InitPackerConfig(config);  // a missing unzip is told when the archive is read
  std::string packet;
  contents::MessageDetail message;
  // Index 1 skips N, which is operand 0.
  packet::Status s = contents::ChoosePacket(args.operands, 1, packet);
  if (s.ok()) s = contents::ReadMessage(packet, config, number, message);
  if (!s.ok()) {
    err << "tarvik: " << s.text << '\n';
    return 1;
  }
  if (args.Has("--json")) {
    PrintJson(packet, message, out);
  } else {
    out << BodyText(message.body);
  }
  return 0;
}

}  // namespace cli
