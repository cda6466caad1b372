/*
 * Keeps the chosen tiers in a sparse map in which a missing key is itself the automatic state, so
 * no marker value is needed for it.
 */
#include "catalogue/live_quality_preferences.h"

namespace tarvio::catalogue {

bool LiveQualityPreferences::isAuto(const std::string& familyKey) const {
  return !m_tiers.contains(familyKey);
}

std::optional<LiveQualityTier> LiveQualityPreferences::preferenceFor(
    const std::string& familyKey) const {
  const auto it = m_tiers.find(familyKey);
  if (it == m_tiers.end()) return std::nullopt;
  return it->second;
}

void LiveQualityPreferences::setPreference(const std::string& familyKey,
                                           std::optional<LiveQualityTier> tier) {
  if (tier) {
    m_tiers[familyKey] = *tier;
  } else {
    // Erasing a family that has no choice does nothing.
    m_tiers.erase(familyKey);
  }
}

void LiveQualityPreferences::clear() { m_tiers.clear(); }

}  // namespace tarvio::catalogue
