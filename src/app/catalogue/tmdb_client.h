#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "data/options/metadata_language.h"

namespace tarvio::catalogue {

// A plot and genre from the movie database, and whether only an English text was found for a
// Romanian request.
struct TmdbMetadata {
  std::string plot{};
  std::string genre{};
  bool usedFallback = false;
};

// The movie database lookup. Which requests a key would make is not settled, so the lookup
// sends nothing and gives no result whatever the key; with a key set it says so once in the
// log. The key is a secret: never logged.
class TmdbClient {
 public:
  static constexpr const char* kPublicBaseUrl = "https://api.themoviedb.org/3";

  explicit TmdbClient(std::string apiKey = {}, std::string baseUrl = kPublicBaseUrl);

  bool hasKey() const { return !m_apiKey.empty(); }
  QCoro::Task<std::optional<TmdbMetadata>> fetchMovie(data::MetadataLanguage language,
                                                      std::string tmdbId);

 private:
  std::string m_apiKey;
  std::string m_baseUrl;  // kept for the day a lookup is settled
};

}  // namespace tarvio::catalogue
