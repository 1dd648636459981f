/*
 * Decides whether a packet name can serve as a file name and archiver argument. CheckPacketName
 * trims the name through PacketId, then reports the first rule it breaks, with BadName wording the
 * refusal.
 */
#include "packet/packet_name.h"

#include <algorithm>
#include <string>

#include "packet/text_helpers.h"

namespace packet {

namespace {

// Where char is signed, bytes from 0x80 up would be negative and count as below 32; cast, 0xE9 is
// 233 and passes.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

constexpr std::string_view kWildcards = "*?[]\\";

Status BadName(std::string_view id, std::string_view why) {
  std::string text = "The packet name ";
  // A name holding control characters is not repeated on the screen.
  if (!id.empty() && !HoldsControl(id)) {
    text.append("\"").append(id).append("\" ");
  }
  text.append("cannot be used: ").append(why).append(".");
  return Status::Error(ErrorKind::kBadName, std::string(id), std::string(why), std::move(text));
}

}  // namespace

bool HoldsWildcard(std::string_view text) { return text.find_first_of(kWildcards) != std::string_view::npos; }

bool HoldsControl(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

std::string_view PacketId(std::string_view name) { return TrimRight(name); }

Status CheckPacketName(std::string_view name) {
  const std::string_view id = PacketId(name);
  // This comes first because front() below needs at least one character.
  if (id.empty()) return BadName(id, "it is empty");
  // A name that also holds a control character is refused here first, so BadName tests for those
  // itself before quoting it.
  if (id.find('/') != std::string_view::npos) return BadName(id, "it holds a \"/\"");
  if (HoldsControl(id)) return BadName(id, "it holds a control character");
  if (HoldsWildcard(id)) return BadName(id, "it holds a wildcard character (* ? [ ] \\)");
  if (id.front() == '-' || id.front() == '.') return BadName(id, "it begins with \"-\" or \".\"");
  return Status::Ok();
}

}  // namespace packet
