#pragma once
// A section of the profile made from the table of its keys: each key says how
// its value is read and how it is written, so that every such section is read
// and written by the same code.

#include <span>
#include <string>
#include <string_view>

namespace mailer {

template <class Settings>
struct ProfileKey {
  std::string_view name;
  // Takes value into settings; what is wrong with it, or empty.
  std::string (*take)(Settings& settings, std::string_view value);
  // The value as the profile writes it; empty leaves the key out.
  std::string (*text)(const Settings& settings);
};

template <class Settings>
struct ProfileSection {
  std::string_view name;
  std::span<const ProfileKey<Settings>> keys;

  // The key of that name, or null.
  const ProfileKey<Settings>* Find(std::string_view key) const {
    for (const ProfileKey<Settings>& known : keys) {
      if (known.name == key) return &known;
    }
    return nullptr;
  }

  // The section as the profile writes it; empty while every setting is at its
  // default, so that a profile without one stays without.
  std::string Text(const Settings& settings) const {
    if (settings == Settings{}) return {};
    std::string text = std::string("[").append(name).append("]\n");
    for (const ProfileKey<Settings>& key : keys) {
      const std::string value = key.text(settings);
      if (!value.empty()) text.append(key.name).append(" = ").append(value).append("\n");
    }
    return text;
  }
};

// Takes "yes" or "no" into flag; what is wrong with value, or empty.
std::string TakeYesNo(bool& flag, std::string_view value);

// A key whose value, yes or no, is the member Flag of the settings.
template <class Settings, bool Settings::*Flag>
constexpr ProfileKey<Settings> YesNoKey(std::string_view name) {
  return {name, [](Settings& s, std::string_view value) { return TakeYesNo(s.*Flag, value); },
          [](const Settings& s) { return std::string(s.*Flag ? "yes" : "no"); }};
}

}  // namespace mailer
