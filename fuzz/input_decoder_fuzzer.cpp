// The terminal's input decoder: any bytes, arriving in any pieces at any
// times, decode without fault into a bounded number of events, and once
// the decoder is reset nothing is left to come.
//
// The input is a series of pieces, each a control byte and up to 16 bytes
// of terminal input: the control's low four bits are the piece's length less
// one, its high four bits the time since the piece before in steps of 8 ms
// (0 to 120 ms: across the Esc delay, within the double-click time).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tv/driver/input_decoder.h"

namespace {

using tv::TInputDecoder;

// Takes every event due at now; counts them into events.
void Drain(TInputDecoder& decoder, TInputDecoder::Millis now, std::size_t& events, std::size_t most) {
  while (decoder.next(now)) {
    if (++events > most) std::abort();  // more events than the bytes can make
  }
  if (decoder.waitTime(now) < -1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // A byte gives at most one key or character; a paste adds its two
  // commands; a held button repeats at most twice in a piece's 120 ms and a
  // few times in the wait at the end.
  const std::size_t most = 4 * size + 16;
  TInputDecoder decoder;
  TInputDecoder::Millis now = 0;
  std::size_t events = 0;
  while (!in.empty()) {
    const auto control = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    const std::size_t length = std::min<std::size_t>(control % 16 + 1, in.size());
    now += (control >> 4) * 8;
    decoder.feed(in.substr(0, length), now);
    in.remove_prefix(length);
    Drain(decoder, now, events, most);
  }
  // Long after the last byte, whatever was pending has been decoded.
  now += TInputDecoder::kSequenceDelay + 1;
  Drain(decoder, now, events, most);
  decoder.reset();
  if (decoder.next(now + 10'000) || decoder.waitTime(now + 10'000) != -1) std::abort();
  return 0;
}
