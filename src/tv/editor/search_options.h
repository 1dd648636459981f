#pragma once
// The editor's search options and the find and replace records that its
// dialogs transfer (tv/editor/find_dialog.h).

#include <cstddef>
#include <cstdint>

#include "tv/core/counted_string.h"

namespace tv {

// Search options (the check boxes' word, plus the editor's own bits).
inline constexpr std::uint16_t efCaseSensitive = 0x0001;
inline constexpr std::uint16_t efWholeWordsOnly = 0x0002;
inline constexpr std::uint16_t efPromptOnReplace = 0x0004;
inline constexpr std::uint16_t efReplaceAll = 0x0008;
inline constexpr std::uint16_t efDoReplace = 0x0010;  // set by the editor, not a box

inline constexpr std::size_t kMaxFindStrLen = 80;
inline constexpr std::size_t kMaxReplaceStrLen = 80;

#pragma pack(push, 1)
struct TFindDialogRec {
  CountedString<kMaxFindStrLen> find;
  std::uint16_t options = 0;  // efCaseSensitive | efWholeWordsOnly
};

struct TReplaceDialogRec {
  CountedString<kMaxFindStrLen> find;
  CountedString<kMaxReplaceStrLen> replace;
  std::uint16_t options = 0;  // ef* bits of the two clusters
};
#pragma pack(pop)

}  // namespace tv
