#pragma once
// The mailer's core, needing no view: it holds the delivery settings of the
// run and turns a listing text, handed over as two pieces of an editor's
// buffer, into one message of the QWK reply packet named by the settings.
// The command line sends through it; the application's mailer
// (listing_mailer.h) adds the delivery dialog and the error boxes.
//
// A send is all or nothing: Send opens the packet, composes the message into
// a buffer charged to the object heap, writes header and body, and closes
// (packs) the packet; on any failure the packet is left as it was and the
// reporter is told. Several listings can go in one batch:
//   OpenPacket(); AppendListing(...) for each; ClosePacket();
// with CancelPacket() to roll the whole batch back (and ClosePacketOrRollBack()
// to roll it back also when it cannot be packed).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "mailer/delivery_profile.h"
#include "mailer/delivery_settings.h"
#include "packet/message_header.h"
#include "packet/packer_config.h"
#include "packet/reply_packet.h"
#include "packet/status.h"
#include "text/cp437_writer.h"
#include "tv/core/counted_string.h"

namespace mailer {

// Receives every failure the mailer reports, its text being the sentence for
// the user.
using Reporter = std::function<void(const packet::Status&)>;

// Ok, or kTooLong when a listing of length characters cannot be one message
// (more than kMaxListingLength).
packet::Status CheckListingLength(std::size_t length);

// The characters of a listing (two pieces of UTF-8, as Send takes them) as
// its message carries them, in code page 437: the length its limits count.
std::size_t SentLength(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2);

// A listing's text (UTF-8) as the message carries it.
struct WireText {
  std::string bytes;                        // code page 437, with today's stand-ins
  std::size_t characters = 0;               // of the text it was made from
  std::string stand_ins;                    // StandInSentence of the conversion, or empty
  text::Cp437Writer::Spans stand_in_spans;  // where in bytes each stand-in is
};
// The one conversion of a listing for the packet, for the screen program
// and the command line alike.
WireText ToWire(std::string_view text);
// Ok, or kTooLong when the message cannot carry it: with today's sentence
// when its characters are too many, and with both figures when only its
// stand-ins make it too long ("The listing has 65200 characters, which take
// 65240 in code page 437 with their stand-ins; at most 65208 ...").
packet::Status CheckWireLength(const WireText& wire);

// "It also packs 2 earlier messages that a failed pack had left." for the
// messages a send packed beside its own (EarlierMessages of the packet);
// empty for none.
std::string EarlierPackedSentence(std::uint32_t earlier);

// "2 characters were sent as stand-ins: € as EUR, – as -." for the stand-ins
// that writer used (each character named once, as it is written, the first
// 40 of them, the rest counted: ", and 360 other characters."); empty for
// none.
std::string StandInSentence(const text::Cp437Writer& writer);

// Whether a listing that the packet already holds (the same From, the same
// conference, the same body) is queued once more.
enum class Repeat { kRefuse, kSendAgain };

// A listing composed as a send composes it, with nothing written: the
// header's values and the encoded body (code page 437, 0xE3 ending each
// line; the spaces that fill its last record not included).
struct ComposedListing {
  std::string to;
  std::string from;
  std::string subject;
  char status = ' ';  // "*" private, a space public
  std::uint16_t conference = 0;
  std::string date;  // MM-DD-YY
  std::string time;  // HH:MM
  std::string body;
  std::string stand_ins;                    // StandInSentence of the listing's text, or empty
  text::Cp437Writer::Spans stand_in_spans;  // where in body each stand-in is

  bool is_private() const { return status == '*'; }
};

// The message a send queued last.
struct QueuedListing {
  std::uint32_t number = 0;  // its logical number in the packet
  std::uint16_t conference = 0;
  bool is_private = false;
};

class TListingSender {
 public:
  using Clock = std::function<std::tm()>;

  // Init: looks for the archivers (InitPackerConfig), reporting each missing
  // one, then takes the initial values, and over them those that the profile
  // file names (delivery_profile.h; none when profile is empty). What the
  // profile could not give is kept in ProfileProblems for the caller to tell.
  // report receives every failure of the mailer.
  explicit TListingSender(Reporter report, std::string profile = {});
  TListingSender(const TListingSender&) = delete;
  TListingSender& operator=(const TListingSender&) = delete;
  // Done: an open batch is rolled back; nothing else is owned between calls.
  virtual ~TListingSender();

  // Opens the packet named by Settings.QwkName for appending; false when it
  // cannot be opened (PacketStatus() says why, nothing was written).
  virtual bool OpenPacket();
  // Closes the packet and packs it into <QwkName>.REP; PacketStatus() tells
  // the outcome.
  virtual void ClosePacket();
  // Sends the listing (Len1 bytes of UTF-8 at Text1, then Len2 at Text2; a
  // piece of length 0 is never read) as one message, reporting any failure.
  // Its text goes into the message in code page 437, with today's stand-ins
  // for the characters the code page lacks; its length is counted there.
  virtual void Send(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2);
  // Builds the message body of a listing already in code page 437 into
  // Buffer, which holds Len1 + Len2 + 327 bytes: the encoded body, then 127
  // spaces and a zero byte. Returns the body's length without the spaces
  // (BodyLength).
  virtual std::uint16_t ComposeBody(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                                    char* Buffer);

  // What Send does, returning the failure instead of reporting it. With
  // Repeat::kRefuse a listing the packet already holds is refused with
  // kDuplicate ("DALVEX.REP already holds this listing as message 2.") and
  // nothing is written.
  packet::Status Deliver(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                         Repeat repeat = Repeat::kSendAgain);
  // Composes one listing and appends it to the open packet; a listing that
  // the packet (or the batch so far) already holds is refused as Deliver
  // says. A failure leaves the batch open for CancelPacket (file errors have
  // rolled it back already).
  packet::Status AppendListing(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                               Repeat repeat = Repeat::kRefuse);
  // What AppendListing would append now, composed by the same steps, nothing
  // opened or written: for a preview. Its failures are AppendListing's
  // before it writes (too long, a setting with a character code page 437
  // lacks, a bad conference, no memory).
  packet::Status ComposeListing(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                                ComposedListing& composed);
  // Tells the user of a failure the way every failure of the mailer is told.
  void Report(const packet::Status& status) const { report_(status); }
  // Rolls the open batch back without packing.
  void CancelPacket();
  // Closes the packet and packs it like ClosePacket, but a batch that cannot
  // be packed is rolled back: all or nothing, for the whole batch.
  void ClosePacketOrRollBack();

  // The outcome of the last OpenPacket or ClosePacket.
  const packet::Status& PacketStatus() const { return packet_status_; }
  // The BodyLength of the listing that AppendListing appended last.
  std::uint16_t LastBodyLength() const { return last_body_length_; }
  // What stood in for characters of that listing (StandInSentence), or empty.
  const std::string& LastStandIns() const { return last_stand_ins_; }
  // The message that AppendListing appended last.
  const QueuedListing& LastQueued() const { return last_queued_; }
  // After a kDuplicate refusal: the logical number of the message that holds
  // the listing already.
  std::uint32_t HeldAs() const { return held_as_; }
  // The archivers as found by Init.
  const packet::PackerConfig& PackerConfig() const { return packer_config_; }
  const packet::ReplyPacket& Packet() const { return packet_; }
  // How long OpenPacket waits for another send into the same folder.
  void SetLockWait(std::chrono::milliseconds wait) { packet_.SetLockWait(wait); }
  // The profile file of the run; empty when there is none.
  const std::string& Profile() const { return profile_; }
  // What of the profile was not taken at Init, in the order of its lines.
  const std::vector<ProfileProblem>& ProfileProblems() const { return profile_problems_; }
  // Writes the profile (when there is one) with all the settings above;
  // what failed, or Ok.
  packet::Status SaveSettings() const;
  // Where the date and time stamps of a message come from (local time by default).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  tv::CountedString<25> ToName;
  tv::CountedString<25> Subject;
  TDeliverySettings Settings;
  // The profile's spelling settings, kept to be written back with it.
  SpellingSettings Spelling;
  // The profile's editor settings, which the screen program's editors
  // follow, kept likewise.
  EditorSettings Editor;

 private:
  // The one composing of a message: checks, composes the body into a buffer
  // charged to the object heap, stamps the header, and hands both to use
  // (the body with its padding spaces, BodyLength + kBodyPadding bytes) with
  // the listing as the message carries it (its stand-ins among it), and
  // returns use's status.
  using ComposedUse = std::function<packet::Status(const packet::MessageHeader& header,
                                                   std::span<const char> padded_body, const WireText& wire)>;
  packet::Status Compose(const char* Text1, std::uint16_t Len1, const char* Text2, std::uint16_t Len2,
                         const ComposedUse& use);

  Reporter report_;
  std::string profile_;
  std::vector<ProfileProblem> profile_problems_;
  packet::PackerConfig packer_config_;
  packet::ReplyPacket packet_;
  packet::Status packet_status_;
  std::uint16_t last_body_length_ = 0;
  std::string last_stand_ins_;
  QueuedListing last_queued_;
  std::uint32_t held_as_ = 0;
  Clock clock_;
};

}  // namespace mailer
