/*
 * Translates modes to stored texts and back by searching one shared table, so the two directions
 * cannot disagree.
 */
#include "data/records/user_agent_mode.h"

#include <array>
#include <utility>

namespace tarvio::data {

namespace {

constexpr std::array<std::pair<UserAgentMode, std::string_view>, 5> kNames{{
    {UserAgentMode::automatic, "auto"},
    {UserAgentMode::tivimate, "tivimate"},
    {UserAgentMode::exoPlayer, "exoPlayer"},
    {UserAgentMode::vlc, "vlc"},
    {UserAgentMode::custom, "custom"},
}};

}  // namespace

std::string_view storageName(UserAgentMode mode) {
  for (const auto& [m, name] : kNames) {
    if (m == mode) return name;
  }
  // Reached only for a value the table does not hold; the text given reads back as automatic.
  return "auto";
}

UserAgentMode userAgentModeFromStorage(std::optional<std::string_view> text) {
  if (!text) return UserAgentMode::automatic;
  for (const auto& [mode, name] : kNames) {
    if (name == *text) return mode;
  }
  return UserAgentMode::automatic;
}

}  // namespace tarvio::data
