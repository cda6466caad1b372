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

// Called after a synced table changed. Returns at once and never fails: the change goes to the
// installed sync listener (UserSyncTableListener), whose service marks the section dirty when
// automatic sync is on and (re)starts its one push timer; any other name does nothing.
// UI thread only.
void userSyncMarkDirty(std::string_view section);

}  // namespace tarvio::settings
