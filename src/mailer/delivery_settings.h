#pragma once
// The delivery settings of the run, and at the same time the delivery
// dialog's data record: its fields follow the order of the dialog's
// data-carrying controls, with their widths (16-bit words and counted
// strings), packed without padding. The texts are UTF-8, as the dialog's
// input lines hold them, of characters that code page 437 has: the packet
// carries them in it, one byte each, so a field of N characters fills N
// bytes of the packet, and its counted string keeps room for the UTF-8 of
// N such characters.

#include <cstddef>
#include <cstdint>
#include <string>

#include "packet/phone_number.h"
#include "text/codepage.h"
#include "tv/core/counted_string.h"

namespace mailer {

// Bit 0 of MsgFlags: the message is public.
inline constexpr std::uint16_t kPublicMessage = 0x0001;

// A text setting of at most N characters: a length byte and the room for N
// characters of UTF-8 that code page 437 has.
template <std::size_t N>
using SettingText = tv::CountedString<N, N * text::kMaxUtf8BytesOfCp437Char>;

#pragma pack(push, 1)
struct TDeliverySettings {
  std::uint16_t SendWhere = 0;  // 0 directly to the service, 1 through the home BBS
  SettingText<20> HomeBbs{"QUORVEN"};
  SettingText<14> BbsPhone{packet::ServicePhoneParenthesized()};
  SettingText<25> UserId{std::string(25, ' ')};
  SettingText<8> QwkName{"DALVEX"};
  SettingText<5> ConfNumber{"3"};
  std::uint16_t MsgFlags = kPublicMessage;  // the default message is public
};
#pragma pack(pop)

static_assert(sizeof(TDeliverySettings) == 2 + (1 + 60) + (1 + 42) + (1 + 75) + (1 + 24) + (1 + 15) + 2);
static_assert(offsetof(TDeliverySettings, HomeBbs) == 2);
static_assert(offsetof(TDeliverySettings, MsgFlags) == 223);

}  // namespace mailer
