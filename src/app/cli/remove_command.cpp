/*
 * Sorts the operands into message numbers and a packet, then withdraws all the numbers with one
 * call and reports how many messages remain. The operands and the packet's name are checked before
 * that call, so a usage error leaves the packet untouched.
 */
#include "app/cli/remove_command.h"

#include <cstdint>
#include <string>
#include <vector>

#include "contents/packet_contents.h"
#include "packet/packer_config.h"
#include "packet/withdraw.h"

namespace cli {

namespace {

// One number gives "message 3", several give "messages 2, 5".
std::string Numbers(const std::vector<std::uint32_t>& numbers) {
  std::string text = numbers.size() == 1 ? "message " : "messages ";
  for (std::size_t i = 0; i < numbers.size(); ++i) text.append(i == 0 ? "" : ", ").append(std::to_string(numbers[i]));
  return text;
}

}  // namespace

int RunRemove(const ParsedArguments& args, tv::Output& out, tv::Output& err) {
  std::vector<std::uint32_t> numbers;
  // One past the last operand means that no packet was named.
  std::size_t packet_at = args.operands.size();
  for (std::size_t i = 0; i < args.operands.size(); ++i) {
    const std::optional<std::uint32_t> n = MessageNumber(args.operands[i]);
    if (n) {
      numbers.push_back(*n);
    } else if (i + 1 == args.operands.size() && !numbers.empty()) {
      // Only the last operand can be the packet, and only after a number: "2 5 DALVEX.REP" gives
      // packet_at 2, while "DALVEX.REP 2" is refused at its first operand.
      packet_at = i;
    } else {
      return UsageError(err, "remove: \"" + args.operands[i] + "\" is not a message number");
    }
  }
  if (numbers.empty()) return UsageError(err, "remove: missing N");

  std::string packet;
  if (const packet::Status s = contents::ChoosePacket(args.operands, packet_at, packet); !s.ok()) {
    err << "tarvik: " << s.text << '\n';
    return 1;
  }
  // The archivers run in the current directory on <ID>.REP and <ID>.MSG.
  if (packet.size() <= 4 || !packet.ends_with(".REP") || packet.find('/') != std::string::npos) {
    return UsageError(err, "remove: PACKET must be a packet <ID>.REP in the current directory, not \"" + packet + "\"");
  }
  packet::PackerConfig config;
  packet::InitPackerConfig(config);  // a missing archiver is told by the change
  std::uint32_t remaining = 0;
  // "DALVEX.REP" gives "DALVEX"; the size check above ensures that the ID is not empty.
  const std::string id = packet.substr(0, packet.size() - 4);
  if (const packet::Status s = packet::WithdrawMessages(config, id, numbers, &remaining); !s.ok()) {
    err << "tarvik: " << s.text << '\n';
    return 1;
  }
  out << "Withdrew " << Numbers(numbers) << " from " << packet << "; it holds " << remaining
      << (remaining == 1 ? " message.\n" : " messages.\n");
  return 0;
}

}  // namespace cli
