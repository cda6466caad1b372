/*
 * Answers yes-or-no questions about a title from its origin countries and keywords. Country checks
 * compare whole codes, while keyword checks look for a phrase anywhere inside a keyword, ignoring
 * ASCII case. One match is enough, and an empty list gives false.
 */
#include "data/records/genre_enrichment_signals.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "support/text/text_functions.h"

namespace tarvio::data {

namespace {

// The words must be passed in lower case, because only the keyword is lowered before the search.
// "Live Performance Film" matches "live performance".
bool anyKeywordContains(const std::vector<std::string>& keywords,
                        std::initializer_list<std::string_view> words) {
  return std::any_of(keywords.begin(), keywords.end(), [&](const std::string& keyword) {
    const std::string lower = support::text::lowerAscii(keyword);
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
      return lower.find(word) != std::string::npos;
    });
  });
}

// Works on its own copy, so the stored codes stay unchanged, and leaves every byte outside a to z
// as it is.
std::string upperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

bool GenreEnrichmentSignals::isEuropean() const {
  static constexpr std::string_view kEurope[] = {"RO", "FR", "DE", "IT", "ES", "GB", "UK", "PL",
                                                 "NL", "BE", "SE", "NO", "DK", "FI", "AT", "CH",
                                                 "PT", "GR", "CZ", "HU", "SK", "BG", "HR", "SI",
                                                 "EE", "LV", "LT", "IE", "LU", "MT", "CY"};
  // Each code is raised first, so "ro" is found as "RO". A co-production counts as soon as one of
  // its countries is listed.
  return std::any_of(originCountries.begin(), originCountries.end(), [](const std::string& code) {
    return std::find(std::begin(kEurope), std::end(kEurope), upperAscii(code)) != std::end(kEurope);
  });
}

bool GenreEnrichmentSignals::isKoreanDrama() const {
  return std::find(originCountries.begin(), originCountries.end(), "KR") != originCountries.end();
}

bool GenreEnrichmentSignals::isConcert() const {
  return anyKeywordContains(keywords, {"concert", "live performance"});
}

// The search is by substring, so "dystopia" already covers "dystopian". "post-apocalyptic" needs
// its own entry because it does not contain "apocalypse".
bool GenreEnrichmentSignals::isApocalyptic() const {
  return anyKeywordContains(keywords, {"apocalypse", "post-apocalyptic", "post apocalyptic",
                                       "end of the world", "dystopia", "dystopian"});
}

}  // namespace tarvio::data
