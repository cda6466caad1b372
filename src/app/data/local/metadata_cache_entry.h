#pragma once

#include <string>

namespace tarvio::data {

// A plot and genre resolved for one title in one metadata language, with where they came from
// ("provider", "tmdb", "tvmaze", "original") and whether a fallback language was used.
struct MetadataCacheEntry {
  std::string plot{};
  std::string genre{};
  std::string source = "original";
  bool usedFallback = false;

  bool operator==(const MetadataCacheEntry&) const = default;
};

}  // namespace tarvio::data
