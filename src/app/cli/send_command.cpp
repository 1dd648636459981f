#include "app/cli/send_command.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/cli/listing_input.h"
#include "app/cli/spell_command.h"
#include "build_settings.h"
#include "mailer/delivery_fields.h"
#include "mailer/delivery_profile.h"
#include "mailer/listing_format.h"
#include "packet/listing_file.h"
#include "packet/regular_file.h"
#include "packet/signal_hold.h"
#include "packet/status.h"
#include "spelling/language.h"

namespace cli {

namespace {

// A problem for each word of the listings that is not in the dictionary (or
// for the dictionary that is missing), and one that sums them up.
void CheckSpelling(const mailer::SpellingSettings& settings, const std::vector<ListingFile>& listings,
                   std::vector<std::string>& problems) {
  spelling::Checker checker(spelling::UserCheckerSetup(settings.language));
  if (!checker.Load()) {
    problems.push_back(spelling::MissingDictionarySentence(checker.Language()) + " Nothing was sent.");
    return;
  }
  std::size_t unknown = 0;
  for (const ListingFile& listing : listings) {
    const std::vector<UnknownWord> found = UnknownWordsOf(checker, listing.text, true);
    for (const UnknownWord& word : found) problems.push_back(UnknownWordLine(listing.file, word));
    unknown += found.size();
  }
  if (unknown > 0) {
    problems.push_back(std::to_string(unknown) + (unknown == 1 ? " word is" : " words are") +
                       " not in the dictionary. Nothing was sent.");
  }
}

int Refuse(tv::Output& err, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) err << "tarvik: " << p << '\n';
  return 1;
}

int Fail(tv::Output& err, const packet::Status& status) {
  err << "tarvik: " << status.text << '\n';
  return 1;
}

// The batch of RunSend, with the ending signals held. packed tells whether the
// batch reached the archive.
int SendBatch(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err,
              const mailer::TListingSender::Clock& clock, bool& packed) {
  packed = false;
  // Before anything is read: a batch that no packet could number.
  if (args.operands.size() > packet::kMaxPacketMessages) {
    return Refuse(err, {packet::BatchTooLarge(args.operands.size()).text + " Nothing was sent."});
  }
  std::vector<packet::Status> missing;
  mailer::TListingSender mailer([&missing](const packet::Status& s) { missing.push_back(s); }, profile);
  mailer.SetClock(clock);

  std::vector<std::string> problems = TakeDeliverySettings(args, profile, mailer, err);
  std::vector<ListingFile> listings;
  for (const std::string& file : args.operands) {
    ListingFile listing{file, {}, {}};
    if (std::string problem = ReadListing(listing); !problem.empty()) {
      problems.push_back(std::move(problem));
    } else {
      listings.push_back(std::move(listing));
    }
  }
  if (args.Has("--check-spelling")) CheckSpelling(mailer.Spelling, listings, problems);
  // Without zip nothing could be packed; without unzip only an existing
  // archive is out of reach, which the open tells.
  for (const packet::Status& s : missing) {
    if (s.file == build_settings::kZipProgram) problems.push_back(s.text);
  }
  if (!problems.empty()) return Refuse(err, problems);

  if (!mailer.OpenPacket()) return Fail(err, mailer.PacketStatus());
  // Before any listing is looked for in the packet: a batch that would pass
  // the packet's numbering.
  if (const packet::Status room = mailer.Packet().RoomFor(listings.size()); !room.ok()) {
    mailer.CancelPacket();
    return Refuse(err, {room.text + " Nothing was sent."});
  }
  const mailer::Repeat repeat = args.Has("--again") ? mailer::Repeat::kSendAgain : mailer::Repeat::kRefuse;
  const std::uint32_t held_before = mailer.Packet().MsgCounter();
  std::vector<std::string> lines;
  for (const ListingFile& listing : listings) {
    const packet::Status s =
        mailer.AppendListing(listing.text.data(), static_cast<std::uint16_t>(listing.text.size()), nullptr, 0, repeat);
    if (s.kind == packet::ErrorKind::kDuplicate) {
      mailer.CancelPacket();
      const std::uint32_t held = mailer.HeldAs();
      const std::string what =
          held > held_before ? "the same listing as " + listings[held - held_before - 1].file + "." : s.text;
      return Refuse(err, {listing.file + ": " + what + " Nothing was sent; give --again to queue it once more."});
    }
    if (!s.ok()) {
      mailer.CancelPacket();
      return Fail(err, s);
    }
    lines.push_back("Message " + std::to_string(mailer.Packet().MsgCounter()) + ": " + listing.file + " (" +
                    std::to_string(mailer.LastBodyLength()) + " bytes)");
  }
  // Asked to stop before the pack began: nothing is sent (RunSend says so).
  if (packet::SignalHold::Pending() != 0) {
    mailer.CancelPacket();
    return 1;
  }
  mailer.ClosePacketOrRollBack();
  if (!mailer.PacketStatus().ok()) return Fail(err, mailer.PacketStatus());
  packed = true;
  for (const ListingFile& listing : listings) {
    if (!listing.notice.empty()) err << "tarvik: " << listing.file << ": " << listing.notice << '\n';
  }
  std::string report;
  for (const std::string& line : lines) report.append(line).append("\n");
  if (const std::uint32_t earlier = mailer.Packet().EarlierMessages(); earlier > 0) {
    report.append(mailer::EarlierPackedSentence(earlier)).append("\n");
  }
  const unsigned held = mailer.Packet().MsgCounter();
  report.append(mailer.Packet().RepName()).append(" holds ").append(std::to_string(held));
  report.append(held == 1 ? " message.\n" : " messages.\n");
  out << report;
  // The batch is in the packet whatever becomes of its report: a report that
  // standard output did not take is said on standard error, and the status
  // tells a script not to send the batch again.
  if (!out.flush()) {
    err << "tarvik: the batch was sent, but standard output did not take its report (" << std::strerror(out.error())
        << "); the report:\n"
        << report;
    return kPackedReportLost;
  }
  return 0;
}

}  // namespace

int RunSend(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err,
            const mailer::TListingSender::Clock& clock) {
  // A hangup, an interrupt or a termination waits until the outcome is
  // settled and told; then the send ends with a status that says whether
  // the batch was packed, so that a script knows whether to send it again.
  packet::SignalHold hold;
  hold.Hold();
  bool packed = false;
  const int status = SendBatch(args, profile, out, err, clock, packed);
  const int sig = packet::SignalHold::Take();
  hold.Keep();  // main still writes the report out
  if (sig == 0) return status;
  err << "tarvik: ended by signal " << sig << " (" << ::strsignal(sig) << ")"
      << (packed ? " after the batch was packed.\n" : "; nothing was sent.\n");
  return packed ? kEndedAfterPacking : kEndedUnpacked;
}

}  // namespace cli
