#pragma once
// The fixed texts of the listing upload format that the service's jobs
// database imports, carried in the body of each reply message.

#include <string_view>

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
// Room for the fixed texts at the settings' full capacities, and the zero byte.
inline constexpr std::size_t kFixedRoom = 200;

// The shortest listing that is sent: a text of 10 characters or fewer holds
// no listing worth a message (line ends count two).
inline constexpr std::size_t kMinListingLength = 11;

// The longest listing whose message buffer (text + 327) and body length still
// fit 16-bit counts.
inline constexpr std::size_t kMaxListingLength = 65208;

}  // namespace mailer
