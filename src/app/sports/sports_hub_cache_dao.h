#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "sports/sports_hub_cache_entry.h"
#include "sports/sports_hub_database_helper.h"

namespace tarvio::sports {

// Reads rows of the sports cache by key. The helper must outlive it.
class SportsHubCacheDao {
 public:
  explicit SportsHubCacheDao(SportsHubDatabaseHelper& helper) : m_helper(helper) {}

  // The row under the key (bound, never spliced into the statement); none when there is none.
  QCoro::Task<std::optional<SportsHubCacheEntry>> get(std::string cacheKey);

 private:
  SportsHubDatabaseHelper& m_helper;
};

}  // namespace tarvio::sports
