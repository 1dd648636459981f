#pragma once
// What send and preview both start from: the listing files, read as the
// editor reads them, and the delivery settings from the profile and the
// options.

#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "mailer/listing_sender.h"
#include "tv/core/output.h"

namespace cli {

struct ListingFile {
  std::string file;
  std::string text;    // code page 437, CR LF line ends
  std::string notice;  // what goes as stand-ins in the packet (mailer::StandInSentence), or empty
};

// Reads listing.file into listing (UTF-8 or code page 437, either line end);
// empty, or why it cannot be a listing ("FILE: The listing has 4
// characters; more than 10 are needed. Nothing was sent.").
std::string ReadListing(ListingFile& listing);

// Puts args' delivery options over the settings the mailer took from
// profile. What the profile could not give is told on err, one line each; a
// value of it that was refused is a problem unless its option gives the
// value. Returns the problems that refuse the command, one line each.
std::vector<std::string> TakeDeliverySettings(const ParsedArguments& args, const std::string& profile,
                                              mailer::TListingSender& mailer, tv::Output& err);

}  // namespace cli
