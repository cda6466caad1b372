#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/local/metadata_cache_dao.h"
#include "data/local/metadata_enrichment_dao.h"
#include "data/local/series_cache_dao.h"
#include "data/local/vod_cache_dao.h"
#include "data/records/genre_enrichment_signals.h"
#include "data/records/home_genre_browse_data.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// The home screen's genre rows of one account, built from the local catalogue cache alone: a
// recommendations row, up to six curated rows and one row per canonical genre. Each title gets
// one primary genre, foreign-language copies are left out, copies of one title show once per
// row and the curated rows share no title. Database failures reach the caller. UI thread only.
class HomeGenreBrowseRepository {
 public:
  static constexpr std::size_t kChunk = 400;
  static constexpr std::size_t kRowCap = 40;
  static constexpr std::size_t kRowItems = 50;

  HomeGenreBrowseRepository(std::int64_t accountId, int scanLimit);
  HomeGenreBrowseRepository(std::int64_t accountId, int scanLimit, data::DatabaseHelper& database,
                            const support::Clock& clock = support::Clock::system());

  QCoro::Task<data::HomeGenreBrowseData> loadFromCache();

  // Genre texts by id: trusted metadata first, then any metadata, then (movies) the cached
  // movie information; blank values are not taken.
  QCoro::Task<std::map<std::int64_t, std::string>> _resolveMovieGenres(
      std::vector<std::int64_t> ids);
  QCoro::Task<std::map<std::int64_t, std::string>> _resolveSeriesGenres(
      std::vector<std::int64_t> ids);
  static std::optional<std::string> _resolvePrimaryGenreId(
      std::string_view genre, std::string_view name,
      const std::optional<data::GenreEnrichmentSignals>& enrichment);
  // Round robin over the rows' items, each title once, at most 50; none below 3.
  static std::optional<data::HomeGenreBrowseRow> _buildRecommendations(
      const std::vector<data::HomeGenreBrowseRow>& rows);

 private:
  struct Title;
  struct Entry {
    std::int64_t sortKey = 0;
    Title* title = nullptr;
  };
  using Bucket = std::vector<Entry>;

  QCoro::Task<std::map<std::int64_t, std::string>> resolveGenres(std::vector<std::int64_t> ids,
                                                                 data::MetadataContentType type);
  QCoro::Task<std::map<std::int64_t, data::GenreEnrichmentSignals>> loadEnrichment(
      std::vector<std::int64_t> ids, const char* contentType);
  static void _assignGenreId(Entry entry, std::map<std::string, Bucket>& buckets,
                             std::string_view genre,
                             const std::optional<data::GenreEnrichmentSignals>& enrichment);
  static std::optional<data::HomeGenreBrowseRow> _rowFromBucket(const std::string& rowId,
                                                                Bucket bucket,
                                                                std::optional<std::string> label,
                                                                std::set<std::string>* shared,
                                                                std::size_t minimum = 1);

  std::int64_t m_accountId;
  int m_scanLimit;
  data::VodCacheDao m_vod;
  data::SeriesCacheDao m_series;
  data::MetadataCacheDao m_metadata;
  data::MetadataEnrichmentDao m_enrichment;
  const support::Clock& m_clock;
};

}  // namespace tarvio::catalogue
