#pragma once

#include <string>
#include <vector>

namespace tarvio::data {

// The extra genre signals of one movie or series, from one row of metadata_enrichment_cache.
// The genre tests that read them belong to the content rules.
struct GenreEnrichmentSignals {
  std::vector<std::string> originCountries{};  // upper-case country codes
  std::vector<std::string> keywords{};         // trimmed, case kept
  bool isMiniseries = false;

  bool operator==(const GenreEnrichmentSignals&) const = default;
};

}  // namespace tarvio::data
