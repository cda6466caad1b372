/*
 * Gives each quality tier its short label and a rank that grows with quality. Neither switch has a
 * default, so a compiler that warns about unhandled enumerators can point at a newly added tier.
 */
#include "catalogue/live_quality_tier.h"

namespace tarvio::catalogue {

std::string_view liveQualityTierLabel(LiveQualityTier tier) {
  switch (tier) {
    case LiveQualityTier::fibra:
      return "FIBRA";
    case LiveQualityTier::uhd4k:
      return "4K";
    case LiveQualityTier::h265:
      return "H265";
    case LiveQualityTier::fhd:
      return "FHD";
    case LiveQualityTier::hd:
      return "HD";
    case LiveQualityTier::sd:
      return "SD";
    case LiveQualityTier::unknown:
      break;
  }
  return "\u2014";
}

int liveQualityTierRank(LiveQualityTier tier) {
  switch (tier) {
    case LiveQualityTier::fibra:
      return 6;
    case LiveQualityTier::uhd4k:
      return 5;
    case LiveQualityTier::h265:
      return 4;
    case LiveQualityTier::fhd:
      return 3;
    case LiveQualityTier::hd:
      return 2;
    case LiveQualityTier::sd:
      return 1;
    case LiveQualityTier::unknown:
      break;
  }
  // Below the 1 of sd, so an unknown stream ranks under each known tier.
  return 0;
}

}  // namespace tarvio::catalogue
