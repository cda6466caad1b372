#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/genre_enrichment_signals.h"

namespace tarvio::data {

// Reads the per-account genre signals of movies ("vod") and series ("series") from
// metadata_enrichment_cache. Nothing writes that table; the reader serves rows a database
// already holds. Database errors and columns of the wrong kind reach the caller.
class MetadataEnrichmentDao {
 public:
  // Ids per query, so that one statement never carries more than kMaxIdsPerQuery + 2 parameters.
  static constexpr std::size_t kMaxIdsPerQuery = 400;

  explicit MetadataEnrichmentDao(DatabaseHelper& helper);

  // The signals of those ids that have a row. An empty list touches no database; a longer list
  // than kMaxIdsPerQuery is asked in slices.
  QCoro::Task<std::map<std::int64_t, GenreEnrichmentSignals>> getBatch(
      std::int64_t accountId, std::vector<std::int64_t> ids, std::string contentType);

 private:
  DatabaseHelper& m_helper;  // borrowed
};

}  // namespace tarvio::data
