#include "app/cli/packet_contents.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/cli/regular_file.h"
#include "mailer/listing_format.h"
#include "packet/message_header.h"
#include "packet/packet_archive.h"
#include "packet/packet_name.h"
#include "packet/qwk_text.h"
#include "packet/text_helpers.h"

namespace cli {

namespace {

bool EndsWithMsg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == ".MSG";
}

// The message file's name inside the archive at path: its base name with
// ".MSG" in place of its extension.
std::string MemberName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  base = base.substr(0, base.rfind('.'));
  return std::string(base) + ".MSG";
}

std::string Text(std::span<const char, packet::kRecordSize> header, packet::HeaderField field) {
  return std::string(packet::TrimRight(packet::FieldText(header, field)));
}

}  // namespace

std::string ListingFirstLine(std::span<const char> body) {
  const std::string_view text(body.data(), body.size());
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find(packet::kQwkLineEnd, from), text.size());
    lines.push_back(packet::TrimRight(text.substr(from, end - from)));
    from = end + 1;
  }
  auto first = std::find(lines.begin(), lines.end(), mailer::kTextTag);
  const bool tagged = first != lines.end();
  first = tagged ? first + 1 : lines.begin();
  for (auto line = first; line != lines.end(); ++line) {
    std::string_view shown = *line;
    const bool at_end = tagged && shown.ends_with(mailer::kEndTag);
    if (at_end) shown = packet::TrimRight(shown.substr(0, shown.size() - mailer::kEndTag.size()));
    if (!shown.empty()) return std::string(shown);
    if (at_end) break;
  }
  return {};
}

MessageSummary Summarize(const packet::MessageEntry& entry, std::span<const char> file) {
  using packet::HeaderField;
  MessageSummary m;
  m.number = entry.logical_number;
  m.date = Text(entry.header, HeaderField::kDate);
  m.time = Text(entry.header, HeaderField::kTime);
  m.from = Text(entry.header, HeaderField::kFrom);
  m.to = Text(entry.header, HeaderField::kTo);
  const auto conference = packet::NumberField(entry.header, HeaderField::kConference);
  m.conference = conference ? *conference : packet::BinaryField(entry.header, HeaderField::kConfBinary);
  const char status = packet::FieldText(entry.header, HeaderField::kStatus).front();
  m.is_private = status == '*' || status == '+';
  const std::span<const char> body =
      file.subspan((std::size_t{entry.record} + 1) * packet::kRecordSize,
                   std::size_t{entry.records - 1} * packet::kRecordSize);
  const std::string_view body_text(body.data(), body.size());
  const std::size_t last = body_text.find_last_not_of(' ');
  m.body_bytes = last == std::string_view::npos ? 0 : last + 1;
  m.first_line = ListingFirstLine(body.first(m.body_bytes));
  return m;
}

PacketContents ReadPacketContents(const std::string& packet, const packet::PackerConfig& config) {
  PacketContents contents;
  std::string bytes;
  if (EndsWithMsg(packet)) {
    contents.label = packet;
    contents.status = ReadRegularFile(packet, bytes);
    if (!contents.status.ok()) return contents;
  } else {
    const std::string member = MemberName(packet);
    contents.label = member + " in " + packet;
    if (packet::Status named = packet::CheckPacketName(member.substr(0, member.size() - 4));
        !named.ok()) {
      contents.status = std::move(named);
      return contents;
    }
    contents.status = packet::ReadReplyMember(config, packet, member, bytes);
    if (!contents.status.ok()) return contents;
  }
  contents.read = true;
  const packet::WalkResult walk =
      packet::SkipToMessage(bytes, contents.label, [&](const packet::MessageEntry& entry) {
        contents.messages.push_back(Summarize(entry, bytes));
      });
  contents.status = walk.status;
  return contents;
}

}  // namespace cli
