#pragma once

#include <string>
#include <vector>

namespace tarvio::data {

// The extra genre signals of one movie or series, from one row of metadata_enrichment_cache.
struct GenreEnrichmentSignals {
  std::vector<std::string> originCountries{};  // upper-case country codes
  std::vector<std::string> keywords{};         // trimmed, case kept
  bool isMiniseries = false;

  // An origin country in Europe (31 codes, "UK" beside "GB").
  bool isEuropean() const;
  bool isKoreanDrama() const;
  // A keyword naming a concert or a live performance.
  bool isConcert() const;
  // A keyword naming an apocalypse or a dystopia.
  bool isApocalyptic() const;

  bool operator==(const GenreEnrichmentSignals&) const = default;
};

}  // namespace tarvio::data
