// The compile-time check that no command code is used twice.

#include "tv/core/command_registry.h"

#include <array>

namespace tv {
namespace {

constexpr std::array<Command, 2> kFirst{1, 2};
constexpr std::array<Command, 1> kSecond{3};
constexpr std::array<Command, 2> kAgain{4, 2};

static_assert(JoinCommands(kFirst, kSecond) == std::array<Command, 3>{1, 2, 3});
static_assert(AllDistinct(JoinCommands(kFirst, kSecond)));
static_assert(!AllDistinct(JoinCommands(kFirst, kSecond, kAgain)), "2 in two lists");
static_assert(!AllDistinct(std::array<Command, 3>{7, 8, 7}), "7 twice in one list");
static_assert(AllDistinct(std::array<Command, 0>{}));

}  // namespace
}  // namespace tv
