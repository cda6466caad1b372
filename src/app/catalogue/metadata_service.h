#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "catalogue/resolved_metadata.h"
#include "catalogue/tmdb_client.h"
#include "catalogue/tvmaze_client.h"
#include "data/config/operator_settings.h"
#include "data/local/database_helper.h"
#include "data/local/metadata_cache_dao.h"
#include "data/options/metadata_content_type.h"

namespace tarvio::catalogue {

// The time-outs of the TV show search and where the movie database lives.
struct MetadataServiceOptions {
  std::chrono::milliseconds tvmazeConnectTimeout = std::chrono::seconds(8);
  std::chrono::milliseconds tvmazeReceiveTimeout = std::chrono::seconds(8);
  std::string tmdbBaseUrl = TmdbClient::kPublicBaseUrl;
};

// Resolves the plot and genre line of one movie or series of one account: the metadata cache,
// then the movie database (idle without a key), the panel's own plot when it suits the
// language, then a TV show search; what it finds is cached. Network failures count as nothing
// found; cache failures reach the caller. UI thread only.
class MetadataService {
 public:
  using Options = MetadataServiceOptions;

  MetadataService();
  explicit MetadataService(data::DatabaseHelper& database, const data::OperatorSettings& settings,
                           Options options = {},
                           const support::Clock& clock = support::Clock::system());
  MetadataService(const MetadataService&) = delete;
  MetadataService& operator=(const MetadataService&) = delete;

  QCoro::Task<ResolvedMetadata> resolveMovie(std::int64_t accountId, std::string deviceLanguageCode,
                                             data::MetadataLanguage language,
                                             std::string providerGenre, std::string providerPlot,
                                             std::int64_t streamId, std::string title,
                                             std::string tmdbId);
  QCoro::Task<ResolvedMetadata> resolveSeries(std::int64_t accountId,
                                              std::string deviceLanguageCode,
                                              data::MetadataLanguage language,
                                              std::string providerGenre, std::string providerPlot,
                                              std::int64_t seriesId, std::string title,
                                              std::string tmdbId);
  // Forgets every cached plot and genre of the account.
  QCoro::Task<void> invalidateAccountCache(std::int64_t accountId);

  // A cached entry that still answers a request of this language.
  QCoro::Task<std::optional<ResolvedMetadata>> _readValidCache(std::int64_t accountId,
                                                               std::int64_t contentId,
                                                               data::MetadataContentType type,
                                                               data::MetadataLanguage language);
  // At least 12 characters, and a Romanian text for a Romanian request.
  static bool _isUsable(std::string_view plot, data::MetadataLanguage language);

 private:
  struct Request {
    std::int64_t accountId = 0;
    std::int64_t contentId = 0;
    data::MetadataContentType type = data::MetadataContentType::vod;
    std::string deviceLanguageCode;
    data::MetadataLanguage language = data::MetadataLanguage::romanian;
    std::string providerGenre;
    std::string providerPlot;
    std::string title;
    std::string tmdbId;
  };

  QCoro::Task<ResolvedMetadata> resolve(Request request);
  // Writes a result with a plot to the cache, then gives it back.
  QCoro::Task<ResolvedMetadata> _saveAndReturn(std::int64_t accountId, std::int64_t contentId,
                                               data::MetadataContentType type,
                                               ResolvedMetadata result);
  static bool _shouldUseTvmaze(data::MetadataLanguage language);

  data::MetadataCacheDao m_cache;
  TmdbClient m_tmdb;
  TvmazeClient m_tvmaze;
};

}  // namespace tarvio::catalogue
