/*
 * Ties the cache accessors to one account and one database, and answers an enrichment request with
 * a coroutine that finishes at once, ignoring its three arguments and using none of those
 * accessors.
 */
#include "catalogue/home_metadata_enrichment_service.h"

namespace tarvio::catalogue {

HomeMetadataEnrichmentService::HomeMetadataEnrichmentService(std::int64_t accountId)
    : HomeMetadataEnrichmentService(accountId, data::DatabaseHelper::instance()) {}

HomeMetadataEnrichmentService::HomeMetadataEnrichmentService(std::int64_t accountId,
                                                             data::DatabaseHelper& database)
    : m_accountId(accountId), m_vod(database), m_series(database), m_enrichment(database) {}

QCoro::Task<int> HomeMetadataEnrichmentService::enrichForHomeBrowse(bool, int, int) { co_return 0; }

}  // namespace tarvio::catalogue
