/*
 * Reads a reply packet into message summaries, or one message in full. A PacketReader opens the
 * packet and its MessageReader steps through the messages; FromHeader takes the header's facts,
 * and ReadBody passes the body's pieces to BodyScan, which measures them and finds the first
 * listing line through FirstLineFinder. Closing the reader gives the final status, so messages and
 * a failure can be reported together. SummaryOf takes the same path for records already in memory.
 */
#include "contents/packet_contents.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "mailer/delivery_settings.h"
#include "mailer/listing_format.h"
#include "packet/message_header.h"
#include "packet/message_removal.h"
#include "packet/packet_reader.h"
#include "packet/qwk_text.h"
#include "packet/text_helpers.h"

namespace contents {

namespace {

// The most bytes kept of one line, so that a body without line ends cannot fill memory; the rest
// of a longer line is skipped up to its line end.
constexpr std::size_t kLineKept = 65535;

// The result is a view into header, so it has to be copied before the reader moves on; the
// assignments in FromHeader do that.
std::string_view Text(std::span<const char, packet::kRecordSize> header, packet::HeaderField field) {
  return packet::TrimRight(packet::FieldText(header, field));
}

// The header's facts into m (whose strings keep their room from message to
// message); the body's come from its pieces.
void FromHeader(const packet::MessageEntry& entry, MessageSummary& m) {
  using packet::HeaderField;
  m.number = entry.logical_number;
  m.date = Text(entry.header, HeaderField::kDate);
  m.time = Text(entry.header, HeaderField::kTime);
  m.from = Text(entry.header, HeaderField::kFrom);
  m.to = Text(entry.header, HeaderField::kTo);
  const auto conference = packet::NumberField(entry.header, HeaderField::kConference);
  // The text field wins when it reads as a number; otherwise the binary field gives the
  // conference.
  m.conference = conference ? *conference : packet::BinaryField(entry.header, HeaderField::kConfBinary);
  const char status = packet::FieldText(entry.header, HeaderField::kStatus).front();
  m.is_private = status == '*' || status == '+';
  m.body_bytes = 0;
}

// A body given in pieces: its length without the spaces that fill its last
// record, and its first listing line.
class BodyScan {
 public:
  void Add(std::span<const char> piece) {
    first_line_.Add(piece);
    const std::string_view text(piece.data(), piece.size());
    // Spaces count once something else follows them. The pieces "AB  " and "C   " give 2 and then
    // 4 + 0 + 1 = 5; a piece of spaces alone leaves the length as it was.
    if (const std::size_t last = text.find_last_not_of(' '); last != std::string_view::npos) {
      body_bytes_ = static_cast<std::size_t>(offset_ + last + 1);
    }
    offset_ += piece.size();
  }
  void Into(MessageSummary& m) {
    m.body_bytes = body_bytes_;
    m.first_line = first_line_.Result();
  }

 private:
  FirstLineFinder first_line_;
  std::uint64_t offset_ = 0;
  std::size_t body_bytes_ = 0;
};

// The body of the reader's current message, piece by piece: its length
// without the spaces that fill its last record and its first listing line
// into m, and each piece to keep when given. false when it is cut short.
bool ReadBody(packet::MessageReader& reader, MessageSummary& m, std::string* keep = nullptr) {
  BodyScan scan;
  std::span<const char> piece;
  while (reader.ReadBody(piece)) {
    scan.Add(piece);
    if (keep != nullptr) keep->append(piece.data(), piece.size());
  }
  // The loop ends at the body's end and on an error alike, and the status tells them apart. After
  // an error m has no length or first line from this body, though keep may hold part of it.
  if (!reader.status().ok()) return false;
  scan.Into(m);
  // The pieces were kept with their filling; the length just measured cuts it off.
  if (keep != nullptr) keep->resize(m.body_bytes);
  return true;
}

}  // namespace

// Takes the finished line through three states. Until the text tag is seen, the first line that is
// not blank is remembered as a fallback; after the tag, the first line with text is the answer;
// once found, nothing changes it. Trailing spaces go first, so that a padded tag still matches.
void FirstLineFinder::EndLine() {
  const std::string_view line = packet::TrimRight(line_);
  switch (tag_) {
    case Tag::kNotSeen:
      if (line == mailer::kTextTag) {
        tag_ = Tag::kSeeking;
      } else if (!untagged_found_ && !line.empty()) {
        untagged_ = line;
        untagged_found_ = true;
      }
      break;
    case Tag::kSeeking: {
      std::string_view shown = line;
      const bool at_end = shown.ends_with(mailer::kEndTag);
      if (at_end) shown = packet::TrimRight(shown.substr(0, shown.size() - mailer::kEndTag.size()));
      // An end tag stops the search even with nothing before it, so an empty text gives an empty
      // first line instead of a line from whatever follows the tag.
      if (!shown.empty() || at_end) {
        tagged_ = shown;
        tag_ = Tag::kFound;
      }
      break;
    }
    case Tag::kFound: break;
  }
  line_.clear();
}

// A line may run across pieces: line_ holds the unfinished part until a later piece brings its
// end. Once the answer is found, later pieces are passed over.
void FirstLineFinder::Add(std::span<const char> piece) {
  std::string_view text(piece.data(), piece.size());
  while (!text.empty() && tag_ != Tag::kFound) {
    const std::size_t end = text.find(packet::kQwkLineEnd);
    const std::string_view part = text.substr(0, end);
    // With 65530 bytes held and a part of 10, five more are taken. The min keeps the subtraction
    // from going below zero.
    line_.append(part.substr(0, kLineKept - std::min(kLineKept, line_.size())));
    if (end == std::string_view::npos) break;
    EndLine();
    text.remove_prefix(end + 1);
  }
}

// Meant for after the last piece, since it ends the pending line. If the text tag was seen,
// tagged_ is returned even when no text followed it, not the fallback.
std::string FirstLineFinder::Result() {
  if (!line_.empty()) EndLine();  // the last line needs no line end
  return tag_ == Tag::kNotSeen ? untagged_ : tagged_;
}

MessageSummary SummaryOf(const packet::MessageEntry& entry, std::span<const char> body_records) {
  MessageSummary m;
  FromHeader(entry, m);
  BodyScan scan;
  scan.Add(body_records);
  scan.Into(m);
  return m;
}

std::string ListingFirstLine(std::span<const char> body) {
  FirstLineFinder finder;
  finder.Add(body);
  return finder.Result();
}

// One summary is reused for all messages, so a visitor that keeps it has to copy it. It is called
// after the whole body was read, which means a broken message is neither counted nor shown.
PacketContents ReadMessages(packet::MessageReader& reader, const SummaryVisitor& each) {
  PacketContents contents;
  contents.read = true;
  MessageSummary m;
  while (reader.Next()) {
    FromHeader(reader.entry(), m);
    if (!ReadBody(reader, m)) break;  // a body cut short is no message
    ++contents.count;
    each(m);
  }
  contents.status = reader.status();
  return contents;
}

std::string DefaultPacket() { return mailer::TDeliverySettings{}.QwkName.str() + ".REP"; }

packet::Status ChoosePacket(const std::vector<std::string>& operands, std::size_t at, std::string& packet) {
  if (at < operands.size()) {
    packet = operands[at];
    return packet::Status::Ok();
  }
  // packet gets the default name even when an error follows. If no other packet is found the
  // result is still Ok, and the missing file is left for the opening to report.
  const std::string wanted = packet = DefaultPacket();
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(wanted, error))) return packet::Status::Ok();
  std::vector<std::string> found;
  // Errors go into error instead of being thrown, and one ends the loop with the names found so
  // far.
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.ends_with(".REP")) found.push_back(name);
  }
  if (found.empty()) return packet::Status::Ok();
  // Directory order is unspecified; sorting keeps the message the same from run to run, as in
  // "found A.REP, B.REP."
  std::sort(found.begin(), found.end());
  std::string text = "No " + wanted + " here; found ";
  for (std::size_t i = 0; i < found.size(); ++i) text.append(i == 0 ? "" : ", ").append(found[i]);
  return packet::Status::Error(packet::ErrorKind::kIo, wanted, "not found", text + ".");
}

PacketContents ReadPacketContents(const std::string& packet, const packet::PackerConfig& config,
                                  const SummaryVisitor& each) {
  packet::PacketReader reader;
  PacketContents contents;
  if (packet::Status s = reader.Open(config, packet); !s.ok()) {
    contents.label = reader.label();
    contents.status = std::move(s);
    return contents;
  }
  contents = ReadMessages(reader.messages(), each);
  // Set after the walk, because the assignment above replaced the whole of contents.
  contents.label = reader.label();
  contents.status = reader.Close();
  // An archive that unzip could not read gave nothing to read.
  contents.read = contents.count > 0 || contents.status.kind != packet::ErrorKind::kArchiverFailed;
  return contents;
}

packet::Status ReadMessage(const std::string& packet, const packet::PackerConfig& config, std::uint32_t number,
                           MessageDetail& detail) {
  using packet::HeaderField;
  detail = {};
  packet::PacketReader reader;
  if (packet::Status s = reader.Open(config, packet); !s.ok()) return s;
  packet::MessageReader& messages = reader.messages();
  while (messages.Next()) {
    if (messages.entry().logical_number != number) continue;  // its body is passed over
    const packet::MessageEntry& entry = messages.entry();
    FromHeader(entry, detail.summary);
    detail.subject = Text(entry.header, HeaderField::kSubject);
    detail.status = packet::FieldText(entry.header, HeaderField::kStatus).front();
    detail.reference = packet::NumberField(entry.header, HeaderField::kRefNumber).value_or(0);
    detail.records = entry.records;
    detail.killed = packet::FieldText(entry.header, HeaderField::kActive).front() == packet::kKilledFlag;
    detail.network_tag = packet::FieldText(entry.header, HeaderField::kNetworkTag).front() == '*';
    // A body cut short leaves the loop, and the closing below then reports why.
    if (!ReadBody(messages, detail.summary, &detail.body)) break;
    // What follows the message does not keep it from being shown.
    if (packet::Status s = reader.Close(); s.kind == packet::ErrorKind::kArchiverFailed) {
      detail = {};
      return s;
    }
    return packet::Status::Ok();
  }
  // Taken before the reader is closed, to tell how many messages there were when the number is not
  // among them.
  const std::uint32_t seen = messages.messages();
  if (packet::Status s = reader.Close(); !s.ok()) {
    detail = {};
    return s;
  }
  return packet::NoSuchMessage(packet, seen, number);
}

}  // namespace contents
