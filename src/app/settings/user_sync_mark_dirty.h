#pragma once

#include <array>
#include <string_view>

namespace tarvio::settings {

// The sections user-data sync carries, in their fixed order; each is the name of its table.
inline constexpr std::array<std::string_view, 9> kUserSyncSectionNames{
    "continue_watching", "favorites",           "recent_content",
    "recent_channels",   "app_preferences",     "tv_experience_settings",
    "parental_settings", "user_agent_settings", "epg_settings"};

bool isUserSyncSection(std::string_view name);

// Called by every store after it changed a synced table. Returns at once and never fails: a
// synced section is recorded as dirty and the one push timer (re)starts, so a burst of changes
// leads to one push 7 s after the last of them; any other name does nothing.
// UI thread only.
void userSyncMarkDirty(std::string_view section);

}  // namespace tarvio::settings
