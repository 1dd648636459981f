/*
 * Composes one listing in memory and prints the header values and body it would have. Problems
 * with the settings and with the listing are gathered first, so that one run tells them all;
 * composing happens only when there are none, and printing only when composing succeeded.
 */
#include "app/cli/preview_command.h"

#include <vector>

#include "app/cli/listing_input.h"
#include "app/cli/show_command.h"
#include "mailer/message_preview.h"
#include "text/codepage.h"

namespace cli {

int RunPreview(const ParsedArguments& args, const std::string& profile, tv::Output& out, tv::Output& err,
               const mailer::TListingSender::Clock& clock) {
  // The archivers are not needed: nothing is packed.
  mailer::TListingSender mailer([](const packet::Status&) {}, profile);
  mailer.SetClock(clock);
  std::vector<std::string> problems = TakeDeliverySettings(args, profile, mailer, err);
  // front() needs at least one operand, which the caller must have made sure of.
  ListingFile listing{args.operands.front(), {}, {}};
  if (std::string problem = ReadListing(listing); !problem.empty()) problems.push_back(std::move(problem));
  mailer::ComposedListing composed;
  if (problems.empty()) {
    // The cast loses nothing, as ReadListing refuses texts over 65535 bytes.
    const packet::Status s = mailer.ComposeListing(listing.text.data(), static_cast<std::uint16_t>(listing.text.size()),
                                                   nullptr, 0, composed);
    if (!s.ok()) problems.push_back(s.text);
  }
  if (!problems.empty()) {
    for (const std::string& p : problems) err << "tarvik: " << p << '\n';
    return 1;
  }
  const mailer::MessagePreview preview = mailer::PreviewOf(composed);
  for (const std::string& line : preview.heading) out << line << '\n';
  out << '\n' << BodyText(composed.body);
  return 0;
}

}  // namespace cli
