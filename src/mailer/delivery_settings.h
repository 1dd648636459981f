#pragma once
// The delivery settings of the run, and at the same time the delivery
// dialog's data record: its fields follow the order of the dialog's
// data-carrying controls, with their widths (16-bit words and counted strings
// of a length byte and N bytes), packed without padding. The texts are UTF-8,
// as the dialog's input lines hold them, of characters that code page 437
// has: the packet carries them in it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "packet/phone_number.h"
#include "tv/core/counted_string.h"

namespace mailer {

// Bit 0 of MsgFlags: the message is public.
inline constexpr std::uint16_t kPublicMessage = 0x0001;

#pragma pack(push, 1)
struct TDeliverySettings {
  std::uint16_t SendWhere = 0;  // 0 directly to the service, 1 through the home BBS
  tv::CountedString<20> HomeBbs{"QUORVEN"};
  tv::CountedString<14> BbsPhone{packet::ServicePhoneParenthesized()};
  tv::CountedString<25> UserId{std::string(25, ' ')};
  tv::CountedString<8> QwkName{"DALVEX"};
  tv::CountedString<5> ConfNumber{"3"};
  std::uint16_t MsgFlags = kPublicMessage;  // the default message is public
};
#pragma pack(pop)

static_assert(sizeof(TDeliverySettings) == 2 + 21 + 15 + 26 + 9 + 6 + 2);
static_assert(offsetof(TDeliverySettings, HomeBbs) == 2);
static_assert(offsetof(TDeliverySettings, MsgFlags) == 79);

}  // namespace mailer
