#pragma once

#include <string>

#include "support/sqlite/database.h"

namespace tarvio::data {

// The creation routines of tarvio.db. Each makes its tables and indexes in their current shape
// only when absent, and seeds single-row tables with INSERT OR IGNORE, so the create path and
// every upgrade step can share them. Runs inside the open's exclusive transaction.
class DatabaseSchema {
 public:
  // Default of every creation and update time column: whole seconds times 1000.
  static constexpr const char* kNowMsDefault = "(strftime('%s','now') * 1000)";

  // Plain CREATE: runs only on an empty file.
  static void createCoreTables(support::sqlite::Database& db);
  static void createCacheTables(support::sqlite::Database& db);
  static void createUserAgentSettingsTable(support::sqlite::Database& db);
  static void createEpgCacheTable(support::sqlite::Database& db);
  static void createNormalizedVodItemTables(support::sqlite::Database& db);
  static void createNormalizedSeriesItemTables(support::sqlite::Database& db);
  static void createVodCacheTables(support::sqlite::Database& db);
  static void createSeriesCacheTables(support::sqlite::Database& db);
  static void createTvExperienceTables(support::sqlite::Database& db);
  static void createRecentContentTable(support::sqlite::Database& db);
  static void createAppUpdateSettingsTable(support::sqlite::Database& db);
  static void createOtaRollbackTables(support::sqlite::Database& db);
  static void createAppPreferencesTable(support::sqlite::Database& db);
  static void createMetadataCacheTable(support::sqlite::Database& db);
  static void createEpgHybridTables(support::sqlite::Database& db);
  static void createRecentRadioTable(support::sqlite::Database& db);

  // Tables that single upgrade steps make.
  static void createIptvBackendStateTable(support::sqlite::Database& db);
  static void createBackendDeviceTelemetryTable(support::sqlite::Database& db);
  static void createIptvRoutesCacheTables(support::sqlite::Database& db);
  static void createIntroCatalogTables(support::sqlite::Database& db);
  static void createTmdbTrailerKeysTable(support::sqlite::Database& db);
  static void createMetadataEnrichmentTable(support::sqlite::Database& db);
  static void createRadioBrowserLibraryTable(support::sqlite::Database& db);
  static void createRadioBrowserIcyTable(support::sqlite::Database& db);
  static void createRadioBrowserCatalogCacheTable(support::sqlite::Database& db);

  // The favourites table in its current shape under another name, for the rebuild that widens
  // its content-type check.
  static std::string favoritesTableSql(const std::string& tableName, bool ifNotExists);
  static void createFavoritesIndex(support::sqlite::Database& db);
};

}  // namespace tarvio::data
