#include "mailer/listing_sender.h"

#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>

#include "mailer/cp437_form_validator.h"
#include "mailer/delivery_fields.h"
#include "mailer/delivery_validators.h"
#include "mailer/listing_format.h"
#include "packet/message_header.h"
#include "packet/phone_number.h"
#include "packet/qwk_text.h"
#include "packet/text_helpers.h"
#include "text/codepage.h"
#include "tv/core/characters.h"
#include "tv/core/memory_budget.h"
#include "tv/validators/range_validator.h"

namespace mailer {

namespace {

constexpr char kPassword[] = "            ";  // 12 spaces

// The conference as the delivery dialog leaves it: a number from 1 to 9000,
// read as the dialog's range validator reads it (so "+5" is 5).
bool ConferenceNumber(std::string_view text, std::uint16_t& conference) {
  const std::optional<std::int64_t> value = tv::TRangeValidator::parseNumber(text);
  // The range test must precede the cast: 70000, cut to 16 bits, would pass as conference 4464. On
  // failure conference keeps its old value.
  if (!value || *value < kFirstConference || *value > kLastConference) return false;
  conference = static_cast<std::uint16_t>(*value);
  return true;
}

// Appends n bytes at out, encoded for the QWK body as they go. The encoding
// maps each byte on its own, so encoding piece by piece gives what encoding
// the whole body afterwards would, and the listing is read and written once.
char* Append(char* out, const char* text, std::size_t n) {
  packet::EncodeQwkInto(out, text, n);
  // The result is the next free byte, so calls can be chained. Room is not checked here; the
  // buffer must have been sized for everything beforehand.
  return out + n;
}

char* Append(char* out, std::string_view text) { return Append(out, text.data(), text.size()); }

// A piece of the listing ends at its first zero byte.
char* AppendPiece(char* out, const char* text, std::uint16_t length) {
  if (length == 0) return out;
  const void* zero = std::memchr(text, '\0', length);
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
  return Append(out, text, n);
}

// The listing's two pieces of UTF-8 as the message carries them, each
// piece ending at its first zero byte.
WireText ListingToWire(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2) {
  std::string text;
  text.reserve(std::size_t{Len1} + Len2);
  for (const std::string_view piece :
       {std::string_view(Text1, Text1 != nullptr ? Len1 : 0), std::string_view(Text2, Text2 != nullptr ? Len2 : 0)}) {
    text.append(piece.substr(0, piece.find('\0')));
  }
  return ToWire(text);
}

// Ok, or the dialog's refusal of the first text setting that holds a
// character code page 437 lacks. The dialog, the profile and the command
// line take no such value, and a setting set otherwise is refused all the
// same: its stand-in could be longer than the room the packet has for it.
packet::Status CheckSettingForms(const TDeliverySettings& settings) {
  for (const TextField* field : kTextFields) {
    const std::string_view text = field->get(settings);
    TCp437FormValidator form(FieldName(*field), nullptr);
    if (!form.IsValid(text)) {
      return packet::Status::Error(packet::ErrorKind::kBadSetting, {}, std::string(text), form.ErrorMessage().text);
    }
  }
  return packet::Status::Ok();
}

// A setting as the packet carries it: in code page 437, within the
// setting's capacity (which the buffer's room counts on). A send has
// checked the settings' characters (CheckSettingForms), each of which is one
// byte there; another would go as its stand-in.
template <std::size_t N, std::size_t Bytes>
std::string WireForm(const tv::CountedString<N, Bytes>& setting) {
  std::string bytes;
  text::Cp437Writer().append(bytes, setting.view());
  if (bytes.size() > N) bytes.resize(N);
  return bytes;
}

}  // namespace

packet::Status CheckListingLength(std::size_t length) {
  if (length <= kMaxListingLength) return packet::Status::Ok();
  return packet::Status::Error(packet::ErrorKind::kTooLong, {}, {},
                               "The listing has " + std::to_string(length) + " characters; at most " +
                                   std::to_string(kMaxListingLength) + " fit in one message. Nothing was sent.");
}

std::size_t SentLength(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2) {
  return ListingToWire(Text1, Len1, Text2, Len2).bytes.size();
}

WireText ToWire(std::string_view text) {
  WireText wire;
  text::Cp437Writer writer;
  wire.bytes.reserve(text.size());
  writer.append(wire.bytes, text, &wire.stand_in_spans);
  wire.characters = text::characterCount(text);
  wire.stand_ins = StandInSentence(writer);
  return wire;
}

packet::Status CheckWireLength(const WireText& wire) {
  if (wire.bytes.size() <= kMaxListingLength || wire.characters > kMaxListingLength) {
    return CheckListingLength(std::max(wire.characters, wire.bytes.size()));
  }
  return packet::Status::Error(packet::ErrorKind::kTooLong, {}, {},
                               "The listing has " + std::to_string(wire.characters) + " characters, which take " +
                                   std::to_string(wire.bytes.size()) +
                                   " in code page 437 with their stand-ins; at most " +
                                   std::to_string(kMaxListingLength) + " fit in one message. Nothing was sent.");
}

std::string EarlierPackedSentence(std::uint32_t earlier) {
  if (earlier == 0) return {};
  return "It also packs " + std::to_string(earlier) + (earlier == 1 ? " earlier message" : " earlier messages") +
         " that a failed pack had left.";
}

std::string StandInSentence(const text::Cp437Writer& writer) {
  const std::size_t count = writer.stoodIn();
  if (count == 0) return {};
  std::string sentence = std::to_string(count) +
                         (count == 1 ? " character was sent as a stand-in: " : " characters were sent as stand-ins: ");
  // Past a few dozen the names help no one and would run off the send's
  // box, which shows at most a screen: the rest are counted.
  constexpr std::size_t kMostNamed = 40;
  const std::vector<char32_t>& stand_ins = writer.standIns();
  const char* separator = "";
  for (std::size_t i = 0; i < stand_ins.size() && i < kMostNamed; ++i) {
    const char32_t c = stand_ins[i];
    const std::string& stand_in = text::cp437StandIn(c);
    sentence.append(separator).append(text::characterName(c, tv::charWidth(c) == 0));
    // The stand-in is code page 437 bytes (a Greek letter's may be another
    // Greek letter); the sentence is UTF-8.
    sentence.append(stand_in.empty() ? " left out" : " as " + text::cp437ToUtf8(stand_in));
    separator = ", ";
  }
  if (stand_ins.size() > kMostNamed) {
    const std::size_t rest = stand_ins.size() - kMostNamed;
    sentence += ", and " + std::to_string(rest) + (rest == 1 ? " other character" : " other characters");
  }
  return sentence + ".";
}

TListingSender::TListingSender(Reporter report, std::string profile)
    : report_(std::move(report)), profile_(std::move(profile)), packet_(packer_config_), clock_(packet::LocalNow) {
  for (const packet::Status& missing : packet::InitPackerConfig(packer_config_)) report_(missing);
  ToName = "QUORVEN@" + packet::ServicePhoneParenthesized();
  Subject = "##Position/Contract Avail";
  // Settings starts from TDeliverySettings' own initial values.
  if (!profile_.empty()) profile_problems_ = LoadProfile(profile_, Settings, &Spelling, &Editor);
}

TListingSender::~TListingSender() = default;

packet::Status TListingSender::SaveSettings() const {
  if (profile_.empty()) return packet::Status::Ok();
  return SaveProfile(profile_, Settings, Spelling, Editor);
}

bool TListingSender::OpenPacket() {
  packet_status_ = packet_.OpenReplyPacket(Settings.QwkName.view());
  return packet_status_.ok();
}

void TListingSender::ClosePacket() { packet_status_ = packet_.CloseReplyPacket(); }

// packet_status_ stays untouched, so PacketStatus still tells of the last open or close.
void TListingSender::CancelPacket() { packet_.CancelReplyPacket(); }

void TListingSender::ClosePacketOrRollBack() {
  packet_status_ = packet_.CloseReplyPacket(packet::PackFailure::kRollBack);
}

void TListingSender::Send(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2) {
  const packet::Status status = Deliver(Text1, Len1, Text2, Len2);
  if (!status.ok()) report_(status);
}

packet::Status TListingSender::Deliver(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                                       Repeat repeat) {
  if (packet::Status s = CheckWireLength(ListingToWire(Text1, Len1, Text2, Len2)); !s.ok()) return s;
  if (!OpenPacket()) return packet_status_;
  if (packet::Status s = AppendListing(Text1, Len1, Text2, Len2, repeat); !s.ok()) {
    CancelPacket();
    return s;
  }
  ClosePacket();
  return packet_status_;
}

packet::Status TListingSender::Compose(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                                       const ComposedUse& use) {
  const WireText wire = ListingToWire(Text1, Len1, Text2, Len2);
  if (packet::Status s = CheckWireLength(wire); !s.ok()) return s;
  const std::string& listing = wire.bytes;
  const std::size_t length = listing.size();
  if (packet::Status s = CheckSettingForms(Settings); !s.ok()) return s;
  std::uint16_t conference = 0;
  if (!ConferenceNumber(Settings.ConfNumber.view(), conference)) {
    return packet::Status::Error(packet::ErrorKind::kBadSetting, {}, Settings.ConfNumber.str(),
                                 "The conference number must be a number from 1 to 9000.");
  }
  tv::ObjectHeapBlock buffer = tv::ObjectHeapBlock::tryAllocate(length + kFixedRoom + kBodyPadding);
  if (!buffer) {
    return packet::Status::Error(packet::ErrorKind::kNoMemory, {}, {}, "Unable to allocate memory");
  }
  const std::uint16_t body_length =
      ComposeBody(listing.data(), static_cast<std::uint16_t>(length), nullptr, 0, buffer.data());
  const std::tm now = clock_();
  const std::string date = packet::DateStamp(now);
  const std::string time = packet::TimeStamp(now);
  // A QWK status of "*" marks a private message and a space a public one.
  const char* status = (Settings.MsgFlags & kPublicMessage) != 0 ? " " : "*";
  const std::string from = WireForm(Settings.UserId);
  const packet::MessageHeader header{.to = ToName.view(),
                                     .from = from,
                                     .subject = Subject.view(),
                                     .status = status,
                                     .body_length = body_length,
                                     .conference = conference,
                                     .date = date,
                                     .time = time,
                                     .password = kPassword,
                                     .ref_number = 0,
                                     .killed = false,
                                     .network_tag = false};
  return use(header, std::span<const char>(buffer.data(), std::size_t{body_length} + kBodyPadding), wire);
}

packet::Status TListingSender::AppendListing(const char* Text1, std::uint16_t Len1, const char* Text2,
                                             std::uint16_t Len2, Repeat repeat) {
  return Compose(Text1, Len1, Text2, Len2,
                 [&](const packet::MessageHeader& header, std::span<const char> padded, const WireText& wire) {
                   const std::span<const char> body = padded.first(header.body_length);
                   if (repeat == Repeat::kRefuse) {
                     std::optional<std::uint32_t> held;
                     if (packet::Status s = packet_.FindHeldMessage(header, body, held); !s.ok()) return s;
                     if (held) {
                       held_as_ = *held;
                       const std::string& rep = packet_.RepName();
                       return packet::Status::Error(
                           packet::ErrorKind::kDuplicate, rep, std::to_string(*held),
                           rep + " already holds this listing as message " + std::to_string(*held) + ".");
                     }
                   }
                   if (packet::Status s = packet_.WriteMessageHeader(header); !s.ok()) return s;
                   last_body_length_ = header.body_length;
                   last_stand_ins_ = wire.stand_ins;
                   last_queued_ = {packet_.MsgCounter(), header.conference, header.status.front() == '*'};
                   return packet_.WriteMessageBody(padded);
                 });
}

packet::Status TListingSender::ComposeListing(const char* Text1, std::uint16_t Len1, const char* Text2,
                                              std::uint16_t Len2, ComposedListing& composed) {
  return Compose(Text1, Len1, Text2, Len2,
                 [&](const packet::MessageHeader& header, std::span<const char> padded, const WireText& wire) {
                   // The listing follows the title's line and the text tag's.
                   const std::size_t listing_at =
                       kTitle.size() + kVersionTag.size() + kApcTag.size() + kTextTag.size() + 2 * kLineEnd.size();
                   text::Cp437Writer::Spans spans;
                   for (const auto& [from, to] : wire.stand_in_spans)
                     spans.emplace_back(listing_at + from, listing_at + to);
                   composed = ComposedListing{.to = std::string(header.to),
                                              .from = std::string(header.from),
                                              .subject = std::string(header.subject),
                                              .status = header.status.front(),
                                              .conference = header.conference,
                                              .date = std::string(header.date),
                                              .time = std::string(header.time),
                                              .body = std::string(padded.data(), header.body_length),
                                              .stand_ins = wire.stand_ins,
                                              .stand_in_spans = std::move(spans)};
                   return packet::Status::Ok();
                 });
}

std::uint16_t TListingSender::ComposeBody(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                                          char* Buffer) {
  char* out = Buffer;
  out = Append(out, kTitle);
  out = Append(out, kVersionTag);
  out = Append(out, kApcTag);
  out = Append(out, kLineEnd);
  out = Append(out, kTextTag);
  out = Append(out, kLineEnd);
  out = AppendPiece(out, Text1, Len1);
  out = AppendPiece(out, Text2, Len2);
  out = Append(out, kEndTag);
  out = Append(out, kLineEnd);
  out = Append(out, kPostedPrefix);
  out = Append(out, WireForm(Settings.HomeBbs));
  out = Append(out, kPhoneSeparator);
  out = Append(out, WireForm(Settings.BbsPhone));
  out = Append(out, kPostTag);
  out = Append(out, kLineEnd);
  *out = '\0';
  const std::size_t body_length = packet::EndQwkText(Buffer, static_cast<std::size_t>(out - Buffer));
  std::memset(Buffer + body_length, ' ', kBodyPadding);
  Buffer[body_length + kBodyPadding] = '\0';
  return static_cast<std::uint16_t>(body_length);
}

}  // namespace mailer
