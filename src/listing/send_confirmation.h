#pragma once
// What the user is told after F9 has queued a listing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mailer/listing_mailer.h"

namespace listing {

// "Message 3 of DALVEX.REP: conference 12, private, the marked block (412
// characters)." (or "the whole text"); then the sentence naming what stood
// in for characters code page 437 lacks (mailer::StandInSentence), when
// there were such; and when the send also packed messages that an earlier
// failed pack had left beside the archive, one that says how many.
std::string SentConfirmation(std::string_view rep_name, const mailer::QueuedListing& queued, bool marked,
                             std::size_t characters, std::string_view stand_ins, std::uint32_t earlier_packed);

}  // namespace listing
