/*
 * Loads a reply packet's message file into memory and makes summaries or one full message from it.
 * ReadMessageFile gets the bytes, from a .MSG file directly or out of an archive;
 * packet::SkipToMessage then walks them and calls back with each entry, which Summarize cuts into
 * header fields and body. ReadPacketContents keeps all the summaries, ReadMessage only the message
 * at the wanted position. The callbacks cut bodies out of that same buffer, so it must stay
 * unchanged during the walk.
 */
#include "app/cli/packet_contents.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "app/cli/regular_file.h"
#include "mailer/delivery_settings.h"
#include "mailer/listing_format.h"
#include "packet/message_header.h"
#include "packet/message_removal.h"
#include "packet/packet_archive.h"
#include "packet/packet_name.h"
#include "packet/qwk_text.h"
#include "packet/text_helpers.h"

namespace cli {

namespace {

bool EndsWithMsg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  // The parameter is unsigned char because std::toupper is undefined for the negative values a
  // plain char can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == ".MSG";
}

// The message file's name inside the archive at path: its base name with
// ".MSG" in place of its extension.
std::string MemberName(std::string_view path) {
  // "out/DALVEX.REP" gives "DALVEX.MSG". The directory is cut off first, so that a dot in its name
  // is not taken for the extension's; a base name without a dot is kept whole.
  const std::size_t slash = path.rfind('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  base = base.substr(0, base.rfind('.'));
  return std::string(base) + ".MSG";
}

// Returns a copy, so a summary stays valid after the file's bytes are gone.
std::string Text(std::span<const char, packet::kRecordSize> header, packet::HeaderField field) {
  return std::string(packet::TrimRight(packet::FieldText(header, field)));
}

}  // namespace

std::string ListingFirstLine(std::span<const char> body) {
  const std::string_view text(body.data(), body.size());
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from < text.size();) {
    // The last line may lack its end mark: find then gives npos, which min turns into the text's
    // size, and the loop ends after that line.
    const std::size_t end = std::min(text.find(packet::kQwkLineEnd, from), text.size());
    lines.push_back(packet::TrimRight(text.substr(from, end - from)));
    from = end + 1;
  }
  // Only a line that is nothing but the tag counts, trailing spaces aside. Without one the search
  // below starts at the body's first line.
  auto first = std::find(lines.begin(), lines.end(), mailer::kTextTag);
  const bool tagged = first != lines.end();
  first = tagged ? first + 1 : lines.begin();
  for (auto line = first; line != lines.end(); ++line) {
    std::string_view shown = *line;
    // The end tag can follow text on its own line, so it is cut off and what remains may still be
    // the answer. If nothing remains the search stops there, and lines after the tag are not
    // shown. In a body without the text tag, the end tag is treated as ordinary text.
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
  // The text field wins when it reads as a number; the binary field is only the fallback.
  m.conference = conference ? *conference : packet::BinaryField(entry.header, HeaderField::kConfBinary);
  const char status = packet::FieldText(entry.header, HeaderField::kStatus).front();
  m.is_private = status == '*' || status == '+';
  // entry.record is the header's place in the file and entry.records counts the header too: an
  // entry at record 1 with 3 records has its body in records 2 and 3. A count of 0 would wrap
  // round to a huge length, so the walk must not hand one over.
  const std::span<const char> body =
      file.subspan((std::size_t{entry.record} + 1) * packet::kRecordSize,
                   std::size_t{entry.records - 1} * packet::kRecordSize);
  const std::string_view body_text(body.data(), body.size());
  const std::size_t last = body_text.find_last_not_of(' ');
  // The index of the last non-space byte plus one: index 9 gives 10 bytes, and a body of spaces
  // gives 0.
  m.body_bytes = last == std::string_view::npos ? 0 : last + 1;
  m.first_line = ListingFirstLine(body.first(m.body_bytes));
  return m;
}

namespace {

// The message file of packet into bytes; label names it in messages.
packet::Status ReadMessageFile(const std::string& packet, const packet::PackerConfig& config,
                               std::string& label, std::string& bytes) {
  if (EndsWithMsg(packet)) {
    label = packet;
    return ReadRegularFile(packet, bytes);
  }
  const std::string member = MemberName(packet);
  label = member + " in " + packet;
  // The name is checked without its ".MSG" and before the archive is read, so a refused name does
  // not reach ReadReplyMember.
  if (packet::Status named = packet::CheckPacketName(member.substr(0, member.size() - 4)); !named.ok()) {
    return named;
  }
  return packet::ReadReplyMember(config, packet, member, bytes);
}

}  // namespace

std::string DefaultPacket() { return mailer::TDeliverySettings{}.QwkName.str() + ".REP"; }

packet::Status ChoosePacket(const std::vector<std::string>& operands, std::size_t at, std::string& packet) {
  // A named packet is taken as it stands; whether it exists shows only when it is read.
  if (at < operands.size()) {
    packet = operands[at];
    return packet::Status::Ok();
  }
  const std::string wanted = packet = DefaultPacket();
  std::error_code error;
  // Links are not followed, so a link with a missing target still counts as being here.
  if (std::filesystem::exists(std::filesystem::symlink_status(wanted, error))) return packet::Status::Ok();
  std::vector<std::string> found;
  // The error_code forms do not throw; a directory that cannot be read ends the loop with the
  // names found so far.
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.ends_with(".REP")) found.push_back(name);
  }
  // With nothing else to suggest, the missing default stays chosen, and reading it brings the
  // error.
  if (found.empty()) return packet::Status::Ok();
  std::sort(found.begin(), found.end());
  std::string text = "No " + wanted + " here; found ";
  for (std::size_t i = 0; i < found.size(); ++i) text.append(i == 0 ? "" : ", ").append(found[i]);
  return packet::Status::Error(packet::ErrorKind::kIo, wanted, "not found", text + ".");
}

PacketContents ReadPacketContents(const std::string& packet, const packet::PackerConfig& config) {
  PacketContents contents;
  std::string bytes;
  contents.status = ReadMessageFile(packet, config, contents.label, bytes);
  if (!contents.status.ok()) return contents;
  // Set before the walk, so that damage found later leaves read true, with the earlier messages
  // kept and the status telling the damage.
  contents.read = true;
  const packet::WalkResult walk =
      packet::SkipToMessage(bytes, contents.label, [&](const packet::MessageEntry& entry) {
        contents.messages.push_back(Summarize(entry, bytes));
      });
  contents.status = walk.status;
  return contents;
}

packet::Status ReadMessage(const std::string& packet, const packet::PackerConfig& config,
                           std::uint32_t number, MessageDetail& detail) {
  using packet::HeaderField;
  detail = {};
  std::string label, bytes;
  if (packet::Status s = ReadMessageFile(packet, config, label, bytes); !s.ok()) return s;
  std::uint32_t seen = 0;
  bool found = false;
  const packet::WalkResult walk = packet::SkipToMessage(bytes, label, [&](const packet::MessageEntry& entry) {
    // number is the position in the file, not the header's logical number, so 0 matches nothing.
    // Counting goes on past a match, and without one seen is the total that NoSuchMessage gets.
    if (++seen != number) return;
    found = true;
    detail.summary = Summarize(entry, bytes);
    detail.subject = Text(entry.header, HeaderField::kSubject);
    detail.status = packet::FieldText(entry.header, HeaderField::kStatus).front();
    detail.reference = packet::NumberField(entry.header, HeaderField::kRefNumber).value_or(0);
    detail.records = entry.records;
    detail.killed = packet::FieldText(entry.header, HeaderField::kActive).front() == packet::kKilledFlag;
    detail.network_tag = packet::FieldText(entry.header, HeaderField::kNetworkTag).front() == '*';
    detail.body = bytes.substr((std::size_t{entry.record} + 1) * packet::kRecordSize, detail.summary.body_bytes);
  });
  // Checked before the walk's status, so damage behind the wanted message does not keep it from
  // being shown.
  if (found) return packet::Status::Ok();
  if (!walk.status.ok()) return walk.status;
  return packet::NoSuchMessage(packet, seen, number);
}

}  // namespace cli
