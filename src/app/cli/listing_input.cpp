#include "app/cli/listing_input.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/cli/delivery_options.h"
#include "mailer/delivery_fields.h"
#include "mailer/listing_format.h"
#include "packet/listing_file.h"
#include "packet/regular_file.h"

namespace cli {

std::string ReadListing(ListingFile& listing) {
  const std::string& file = listing.file;
  std::string bytes;
  // A file too long for a listing is refused by its size, unread: a sparse
  // file of gigabytes would otherwise be read whole first. Its text, which
  // the mailer takes with a 16-bit length, is at least as long as the file
  // but for a byte-order mark.
  std::uint64_t size = 0;
  packet::Status s = packet::ReadRegularFile(
      file, file, packet::MaxListingFileSize(std::numeric_limits<std::uint16_t>::max()), bytes, size);
  if (s.kind == packet::ErrorKind::kTooLong) return file + ": " + mailer::CheckListingLength(size).text;
  if (!s.ok()) return s.text;
  listing.text = packet::ReadListingFile(bytes).text;
  const std::string& text = listing.text;
  // The mailer would end the listing at a zero byte and drop the rest.
  if (text.find('\0') != std::string::npos) {
    return file + ": The listing holds a zero byte, which a listing text cannot carry. Nothing was sent.";
  }
  // As the message will carry it: its length there, and its stand-ins.
  const mailer::WireText wire = mailer::ToWire(text);
  listing.notice = wire.stand_ins;
  if (wire.characters < mailer::kMinListingLength) {
    return file + ": The listing has " + std::to_string(wire.characters) + " characters; more than " +
           std::to_string(mailer::kMinListingLength - 1) + " are needed. Nothing was sent.";
  }
  if (const packet::Status s = mailer::CheckWireLength(wire); !s.ok()) {
    return file + ": " + s.text;
  }
  // The mailer takes a listing of 16-bit length, as an editor's buffer holds it.
  if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
    return file + ": The listing takes " + std::to_string(text.size()) + " bytes as UTF-8; at most " +
           std::to_string(std::numeric_limits<std::uint16_t>::max()) + " fit in one listing. Nothing was sent.";
  }
  return {};
}

std::vector<std::string> TakeDeliverySettings(const ParsedArguments& args, const std::string& profile,
                                              mailer::TListingSender& mailer, tv::Output& err) {
  std::vector<std::string> problems = ApplyDeliveryOptions(args, mailer.Settings);
  // What the profile could not give is told; a value of it that was refused
  // stops the send unless its option gives the value instead.
  for (const mailer::ProfileProblem& p : mailer.ProfileProblems()) {
    err << "tarvik: " << mailer::DescribeProfileProblem(profile, p) << '\n';
    const mailer::TextField* field = mailer::TextFieldNamed(p.key);
    if (field == nullptr) continue;
    const std::string option(field->option);
    const bool told = std::any_of(problems.begin(), problems.end(),
                                  [&option](const std::string& line) { return line.starts_with(option + ":"); });
    if (!args.Has(option) && !told) {
      problems.push_back(option + ": not taken from the profile (see above); give it with " + option);
    }
  }
  return problems;
}

}  // namespace cli
