#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "catalogue/live_quality_tier.h"

namespace tarvio::catalogue {

// The quality tier the user chose per channel family (by family key). Memory only: a choice lasts
// as long as the family index that holds it (LiveChannelGroupService::qualityPreferences); a
// family without a choice is automatic. UI thread only.
class LiveQualityPreferences {
 public:
  bool isAuto(const std::string& familyKey) const;
  std::optional<LiveQualityTier> preferenceFor(const std::string& familyKey) const;
  // None goes back to automatic.
  void setPreference(const std::string& familyKey, std::optional<LiveQualityTier> tier);
  void clear();

 private:
  std::unordered_map<std::string, LiveQualityTier> m_tiers;
};

}  // namespace tarvio::catalogue
