/*
 * Fetches one cache row by key, waiting for the helper's database first; the shared pointer keeps
 * the database alive while the statement is in use.
 */
#include "sports/sports_hub_cache_dao.h"

#include <memory>

namespace tarvio::sports {

QCoro::Task<std::optional<SportsHubCacheEntry>> SportsHubCacheDao::get(std::string cacheKey) {
  const std::shared_ptr<support::sqlite::Database> db = co_await m_helper.database();
  auto statement = db->prepare(
      "SELECT payload_json, fetched_at, ttl_ms FROM sports_hub_cache WHERE cache_key = ? "
      "LIMIT 1");
  statement.bind(1, cacheKey);
  if (!statement.step()) co_return std::nullopt;
  SportsHubCacheEntry entry;
  // NULL leaves the entry's "[]" in place, which decodes to an empty list.
  if (auto payload = statement.columnOptionalText(0)) entry.payloadJson = std::move(*payload);
  entry.fetchedAt = statement.columnOptionalInt(1).value_or(0);
  entry.ttlMs = statement.columnOptionalInt(2).value_or(0);
  co_return entry;
}

}  // namespace tarvio::sports
