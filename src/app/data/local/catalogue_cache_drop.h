#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "support/sqlite/database.h"

namespace tarvio::data {

// Forgets one account's whole catalogue cache: live, movie and series lists, details and the
// metadata cache, in one transaction, so a failing delete leaves the cache whole. Library tables
// (favourites, history, progress) are not touched.
class CatalogueCacheDrop {
 public:
  static constexpr std::array<std::string_view, 11> kTables = {
      "cache_live_categories", "cache_live_streams",
      "metadata_cache",        "cache_vod_categories",
      "cache_vod_items",       "cache_vod_category_meta",
      "cache_vod_info",        "cache_series_categories",
      "cache_series_items",    "cache_series_category_meta",
      "cache_series_info"};

  // Throws the database's error after rolling back.
  static void clearAccount(support::sqlite::Database& db, std::int64_t accountId);
};

}  // namespace tarvio::data
