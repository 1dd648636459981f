#pragma once
// The fixed texts of the listing upload format that the service's jobs
// database imports, carried in the body of each reply message.

#include <cstddef>
#include <string_view>

#include "mailer/delivery_settings.h"

namespace mailer {

inline constexpr std::string_view kTitle = "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database";
inline constexpr std::string_view kVersionTag = "#DBC#1.0";
inline constexpr std::string_view kApcTag = "#APC#";
inline constexpr std::string_view kTextTag = "#TEXT#";
inline constexpr std::string_view kEndTag = "#DBEND#";
inline constexpr std::string_view kPostedPrefix = "Posted ";
inline constexpr std::string_view kPhoneSeparator = "@";
inline constexpr std::string_view kPostTag = "#DBPOST#";
inline constexpr std::string_view kLineEnd = "\r\n";

// Spaces after the body so that the body writer's last 128-byte record ends
// in spaces.
inline constexpr std::size_t kBodyPadding = 127;
// The longest part of a body that is not the listing: the texts above, in
// the order the body is composed (title, version and APC tags, a line end,
// the text tag, a line end; after the listing the end tag, a line end, the
// posted line with the home BBS and the telephone at their full capacities,
// the post tag and a line end), and the zero byte that ends the buffer.
inline constexpr std::size_t kLongestFixedPart =
    kTitle.size() + kVersionTag.size() + kApcTag.size() + kTextTag.size() + kEndTag.size() + kPostedPrefix.size() +
    decltype(TDeliverySettings::HomeBbs)::kCapacity + kPhoneSeparator.size() +
    decltype(TDeliverySettings::BbsPhone)::kCapacity + kPostTag.size() + 4 * kLineEnd.size() + 1;
// The room the message buffer keeps for it.
inline constexpr std::size_t kFixedRoom = 200;
static_assert(kFixedRoom >= kLongestFixedPart, "the message buffer must hold the body's longest fixed part");

// The shortest listing that is sent: a text of 10 characters or fewer holds
// no listing worth a message (line ends count two).
inline constexpr std::size_t kMinListingLength = 11;

// The longest listing whose message buffer (text + 327) and body length still
// fit 16-bit counts: 65,208.
inline constexpr std::size_t kMaxListingLength = 0xFFFF - kFixedRoom - kBodyPadding;

}  // namespace mailer
