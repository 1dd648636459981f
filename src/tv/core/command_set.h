#pragma once
// A set of commands 0..255. Codes from 256 on are never in a set but count as
// enabled everywhere (see TView::commandEnabled).

#include <bitset>

#include "tv/core/commands.h"

namespace tv {

class TCommandSet {
 public:
  TCommandSet() = default;

  bool has(Command cmd) const { return cmd < kSize && bits_.test(cmd); }
  void enableCmd(Command cmd) {
    if (cmd < kSize) bits_.set(cmd);
  }
  void disableCmd(Command cmd) {
    if (cmd < kSize) bits_.reset(cmd);
  }
  void enableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
  void disableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
  bool isEmpty() const { return bits_.none(); }

  TCommandSet& operator+=(Command cmd) {
    enableCmd(cmd);
    return *this;
  }
  TCommandSet& operator-=(Command cmd) {
    disableCmd(cmd);
    return *this;
  }
  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

  static TCommandSet all() {
    TCommandSet s;
    s.bits_.set();
    return s;
  }

 private:
  static constexpr Command kSize = 256;
  std::bitset<kSize> bits_;
};

}  // namespace tv
