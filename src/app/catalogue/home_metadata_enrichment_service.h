#pragma once

#include <cstdint>

#include <QCoro/QCoroTask>

#include "catalogue/tmdb_client.h"
#include "data/local/database_helper.h"
#include "data/local/metadata_enrichment_dao.h"
#include "data/local/series_cache_dao.h"
#include "data/local/vod_cache_dao.h"

namespace tarvio::catalogue {

// The step that would fill the genre signals of the home rows (origin countries, keywords,
// miniseries flags). How to obtain them is not settled, so it adds nothing and reports 0 at
// once; the home rows then never refresh on its account.
class HomeMetadataEnrichmentService {
 public:
  explicit HomeMetadataEnrichmentService(std::int64_t accountId);
  HomeMetadataEnrichmentService(std::int64_t accountId, data::DatabaseHelper& database);

  // How many titles gained signals: always 0.
  QCoro::Task<int> enrichForHomeBrowse(bool force, int movieLimit, int seriesLimit);

 private:
  std::int64_t m_accountId;
  data::VodCacheDao m_vod;
  data::SeriesCacheDao m_series;
  data::MetadataEnrichmentDao m_enrichment;
  TmdbClient m_tmdb;
};

}  // namespace tarvio::catalogue
