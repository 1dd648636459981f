#pragma once
// Compile-time checks over lists of command codes: a program joins the lists
// of every layer it is built from and asserts that no code is used twice.

#include <array>
#include <cstddef>

#include "tv/core/commands.h"

namespace tv {

// The lists one after another, as one array.
template <std::size_t... N>
constexpr std::array<Command, (N + ... + 0)> JoinCommands(const std::array<Command, N>&... lists) {
  std::array<Command, (N + ... + 0)> joined{};
  std::size_t at = 0;
  (
      (void)[&] {
        for (Command c : lists) joined[at++] = c;
      }(),
      ...);
  return joined;
}

// Whether no code appears twice in the list.
template <std::size_t N>
constexpr bool AllDistinct(const std::array<Command, N>& commands) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (commands[i] == commands[j]) return false;
    }
  }
  return true;
}

}  // namespace tv
