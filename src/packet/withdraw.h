#pragma once
// Withdrawing queued messages from a reply packet: the message file is
// rewritten without them in place (message_removal.h) in the packet's private folder and
// packed again, all or nothing, as every change of a packet is
// (packet_transaction.h): under the folder lock and with the ending signals
// held, and on any failure (the archiver missing or failing, a full disk, a
// damaged file, the lock held elsewhere, a number the packet does not hold)
// <ID>.REP and <ID>.MSG stay byte for byte as they were.

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "packet/packer_config.h"
#include "packet/status.h"

namespace packet {

// Withdraws the messages numbered in numbers (logical numbers, 1 for the
// first, in any order) from the packet <id>.REP in one rewrite and one pack;
// the later messages' numbers close the gaps. remaining, when given,
// receives how many messages the packet holds afterwards.
Status WithdrawMessages(const PackerConfig& config, std::string_view id, std::span<const std::uint32_t> numbers,
                        std::uint32_t* remaining = nullptr,
                        std::chrono::milliseconds lock_wait = std::chrono::seconds(5));

}  // namespace packet
