#include "app/cli/list_command.h"

#include <string>

#include "app/cli/json_text.h"
#include "app/cli/packet_contents.h"
#include "packet/packer_config.h"
#include "tv/core/codepage.h"

namespace cli {

namespace {

// A code page 437 text padded with spaces to width characters, in UTF-8.
std::string Column(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return tv::cp437ToUtf8(padded);
}

std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " message" : " messages"); }

void PrintLines(const std::string& packet, const PacketContents& contents, tv::Output& out) {
  out << Right("#", 4) << "  " << Column("Date", 8) << ' ' << Column("Time", 5) << "  "
      << Column("From", 25) << "  " << Column("To", 25) << "  " << Right("Conf", 4) << "  "
      << Column("Kind", 7) << "  " << Right("Bytes", 5) << "  First line\n";
  for (const MessageSummary& m : contents.messages) {
    out << Right(std::to_string(m.number), 4) << "  " << Column(m.date, 8) << ' ' << Column(m.time, 5)
        << "  " << Column(m.from, 25) << "  " << Column(m.to, 25) << "  "
        << Right(std::to_string(m.conference), 4) << "  " << Column(m.is_private ? "private" : "public", 7)
        << "  " << Right(std::to_string(m.body_bytes), 5) << "  " << tv::cp437ToUtf8(m.first_line)
        << '\n';
  }
  if (contents.status.ok()) out << Count(contents.messages.size()) << " in " << packet << '\n';
}

void PrintJson(const std::string& packet, const PacketContents& contents, tv::Output& out) {
  out << "{\n  \"packet\": " << JsonString(packet) << ",\n  \"messages\": [";
  const char* separator = "\n";
  for (const MessageSummary& m : contents.messages) {
    out << separator << "    {\"number\": " << m.number
        << ", \"date\": " << JsonString(tv::cp437ToUtf8(m.date))
        << ", \"time\": " << JsonString(tv::cp437ToUtf8(m.time))
        << ", \"from\": " << JsonString(tv::cp437ToUtf8(m.from))
        << ", \"to\": " << JsonString(tv::cp437ToUtf8(m.to)) << ", \"conference\": " << m.conference
        << ", \"public\": " << (m.is_private ? "false" : "true") << ", \"body_bytes\": " << m.body_bytes
        << ", \"first_line\": " << JsonString(tv::cp437ToUtf8(m.first_line)) << "}";
    separator = ",\n";
  }
  out << (contents.messages.empty() ? "]" : "\n  ]") << ",\n  \"count\": " << contents.messages.size();
  if (!contents.status.ok()) out << ",\n  \"error\": " << JsonString(contents.status.text);
  out << "\n}\n";
}

}  // namespace

int RunList(const ParsedArguments& args, tv::Output& out, tv::Output& err) {
  std::string packet;
  if (const packet::Status chosen = ChoosePacket(args.operands, 0, packet); !chosen.ok()) {
    err << "tarvik: " << chosen.text << '\n';
    return 1;
  }
  packet::PackerConfig config;
  packet::InitPackerConfig(config);  // a missing unzip is told when the archive is read
  const PacketContents contents = ReadPacketContents(packet, config);
  if (contents.read) {
    if (args.Has("--json")) {
      PrintJson(packet, contents, out);
    } else {
      PrintLines(packet, contents, out);
    }
  }
  if (contents.status.ok()) return 0;
  err << "tarvik: " << contents.status.text << '\n';
  return 1;
}

}  // namespace cli
