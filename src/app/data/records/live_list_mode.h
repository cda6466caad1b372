#pragma once

#include <string_view>

namespace tarvio::data {

// Density of the live channel list: `compact` folds the quality variants of a channel into one
// row, `normal` shows every channel as the panel lists it. Stored by member name.
enum class LiveListMode { compact, normal };

inline constexpr LiveListMode kLiveListModes[] = {LiveListMode::compact, LiveListMode::normal};

std::string_view liveListModeName(LiveListMode mode);
// "normal" reads as normal; anything else, empty included, as compact.
LiveListMode liveListModeFromName(std::string_view name);

}  // namespace tarvio::data
