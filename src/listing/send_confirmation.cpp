/*
 * Puts the message's number, conference, privacy and extent into one sentence, then adds up to two
 * more, each only when it applies.
 */
#include "listing/send_confirmation.h"

namespace listing {

std::string SentConfirmation(std::string_view rep_name, const mailer::QueuedListing& queued, bool marked,
                             std::size_t characters, std::string_view stand_ins, std::uint32_t earlier_packed) {
  std::string text = "Message " + std::to_string(queued.number) + " of " + std::string(rep_name) + ": conference " +
                     std::to_string(queued.conference) + ", " + (queued.is_private ? "private, " : "public, ") +
                     (marked ? "the marked block (" : "the whole text (") + std::to_string(characters) +
                     " characters).";
  // Each optional sentence brings its own leading space, so leaving one out leaves no stray blank
  // at the end.
  if (!stand_ins.empty()) text.append(" ").append(stand_ins);
  if (earlier_packed > 0) text.append(" ").append(mailer::EarlierPackedSentence(earlier_packed));
  return text;
}

}  // namespace listing
