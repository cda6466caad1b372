#pragma once

#include <array>
#include <string_view>

namespace tarvio::catalogue {

// The picture quality of a live stream, best first (the order of the members is significant).
enum class LiveQualityTier { fibra, uhd4k, h265, fhd, hd, sd, unknown };

inline constexpr std::array<LiveQualityTier, 7> kLiveQualityTiers = {
    LiveQualityTier::fibra, LiveQualityTier::uhd4k, LiveQualityTier::h265,   LiveQualityTier::fhd,
    LiveQualityTier::hd,    LiveQualityTier::sd,    LiveQualityTier::unknown};

// "FIBRA", "4K", "H265", "FHD", "HD", "SD", and an em dash for unknown.
std::string_view liveQualityTierLabel(LiveQualityTier tier);
// The rank against a device cap: fibra 6 down to unknown 0 (h265 ranks above fhd).
int liveQualityTierRank(LiveQualityTier tier);

}  // namespace tarvio::catalogue
