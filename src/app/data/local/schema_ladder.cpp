/*
 * Builds the tarvio.db schema, either from nothing or by climbing from an older version. runStep
 * maps a step number to its change; onUpgrade walks the numbers above the old version, while
 * onCreate calls the table routines first and then runs a shorter list of steps. Steps build on
 * earlier ones, as step 5 adds a column to the user_agent_settings table of step 3, so they have
 * to run in ascending order. Besides adding tables and columns, some steps rewrite or delete
 * stored rows.
 */
#include "data/local/schema_ladder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "data/local/database_helper.h"
#include "data/local/database_schema.h"
#include "data/local/offline_download_schema.h"
#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

namespace {

using support::sqlite::Database;

// Puts the table first, where addColumnIfMissing takes it last. SQLite adds a NOT NULL column to
// an existing table only with a default other than NULL, so each NOT NULL definition passed in
// here carries a DEFAULT, which rows already stored then show.
void add(Database& db, const char* table, const char* column, const char* definition) {
  DatabaseHelper::addColumnIfMissing(db, column, definition, table);
}

// Two additions whose failure the ladder has always tolerated.
void addIgnoringErrors(Database& db, const char* table, const char* column,
                       const char* definition) {
  // Only SqliteError is swallowed; another exception still fails the step. After a swallowed error
  // the column may be absent while the ladder goes on.
  try {
    add(db, table, column, definition);
  } catch (const support::sqlite::SqliteError&) {
  }
}

// pin_salt has no default, so rows from before this step hold NULL there, while the other three
// columns take their defaults.
void migrateParentalV7(Database& db) {
  add(db, "parental_settings", "pin_salt", "TEXT");
  add(db, "parental_settings", "adult_content_mode", "TEXT NOT NULL DEFAULT 'hide'");
  add(db, "parental_settings", "pin_timeout_minutes", "INTEGER NOT NULL DEFAULT 0");
  add(db, "parental_settings", "hide_adult_series", "INTEGER NOT NULL DEFAULT 1");
}

// The later steps that alter app_preferences or clean up metadata_cache count on the two tables
// created here, so this work cannot move further up the ladder.
void migrateV12(Database& db) {
  add(db, "tv_experience_settings", "channel_zap_mapping", "TEXT NOT NULL DEFAULT 'inverted'");
  add(db, "cache_live_streams", "catchup_count", "INTEGER NOT NULL DEFAULT 0");
  DatabaseSchema::createAppPreferencesTable(db);
  DatabaseSchema::createMetadataCacheTable(db);
}

void migrateV13(Database& db) {
  // These five columns share the default 'auto'; aspect_ratio_mode starts at 'fit' and is
  // therefore added on its own.
  for (const char* column : {"decoder_mode", "renderer_mode", "stream_preference", "buffer_profile",
                             "audio_output_mode"}) {
    add(db, "tv_experience_settings", column, "TEXT NOT NULL DEFAULT 'auto'");
  }
  add(db, "tv_experience_settings", "aspect_ratio_mode", "TEXT NOT NULL DEFAULT 'fit'");
}

void migrateV16(Database& db) {
  add(db, "app_preferences", "app_theme", "TEXT NOT NULL DEFAULT 'dark_premium'");
  add(db, "app_preferences", "focus_highlight", "TEXT NOT NULL DEFAULT 'normal'");
  add(db, "app_preferences", "dpad_channel_mode", "TEXT NOT NULL DEFAULT 'both'");
  add(db, "app_preferences", "touch_gestures_enabled", "INTEGER NOT NULL DEFAULT 1");
  add(db, "app_preferences", "fast_scroll_enabled", "INTEGER NOT NULL DEFAULT 1");
  add(db, "app_preferences", "last_radio_stream_id", "INTEGER");
  SchemaLadder::migrateFavoritesRadio(db);
  DatabaseSchema::createRecentRadioTable(db);
}

// The "last" columns have no default and stay NULL in existing rows until something is stored;
// only tv_focus_debug starts with a value.
void migrateV18(Database& db) {
  add(db, "app_preferences", "last_live_category_id", "TEXT");
  add(db, "app_preferences", "last_live_stream_id", "INTEGER");
  add(db, "app_preferences", "last_vod_movie_category_id", "TEXT");
  add(db, "app_preferences", "last_vod_movie_stream_id", "INTEGER");
  add(db, "app_preferences", "last_series_category_id", "TEXT");
  add(db, "app_preferences", "last_series_stream_id", "INTEGER");
  add(db, "app_preferences", "last_series_episode_id", "INTEGER");
  add(db, "app_preferences", "tv_focus_debug", "INTEGER NOT NULL DEFAULT 0");
}

void migrateV20(Database& db) {
  // The earlier list caches are dropped, not carried over: the next load refills them.
  db.exec("DROP TABLE IF EXISTS cache_vod_streams");
  // IF EXISTS lets the step pass on a database that lacks either table.
  db.exec("DROP TABLE IF EXISTS cache_series_list");
  DatabaseSchema::createNormalizedVodItemTables(db);
  DatabaseSchema::createNormalizedSeriesItemTables(db);
}

void migrateV35(Database& db) {
  addIgnoringErrors(db, "metadata_cache", "used_fallback", "INTEGER NOT NULL DEFAULT 0");
  // Names 'tvmaze' although step 34 deletes it too: a database already at version 34 skips that
  // step and may hold such rows.
  db.exec("DELETE FROM metadata_cache WHERE source IN ('tvmaze', 'original')");
  DatabaseSchema::createIntroCatalogTables(db);
}

std::vector<std::string> columnNames(Database& db, const std::string& table) {
  std::vector<std::string> names;
  auto stmt = db.prepare("SELECT name FROM pragma_table_info(?)");
  stmt.bind(1, table);
  while (stmt.step()) names.push_back(stmt.columnText(0));
  return names;
}

}  // namespace

// Creates a second table with the wider check, copies the rows across and gives it the old name.
// The order matters: both tables must exist while their columns are compared and the rows copied.
void SchemaLadder::migrateFavoritesRadio(Database& db) {
  db.exec(DatabaseSchema::favoritesTableSql("favorites_v16", true));
  // Copy by name, never by position: an old table may hold its columns in another order or
  // lack one, which then takes its default.
  const auto target = columnNames(db, "favorites_v16");
  const auto source = columnNames(db, "favorites");
  std::string columns;
  // The target sets the order and one list serves both sides of the copy. With target columns a,
  // b, c and source columns b, a, the list is "a", "b" and c is left out.
  for (const auto& name : target) {
    for (const auto& have : source) {
      if (have == name) {
        if (!columns.empty()) columns += ", ";
        columns += "\"" + name + "\"";
        break;
      }
    }
  }
  // Without a shared column the list would be empty and the INSERT malformed, so the copy is
  // skipped.
  if (!columns.empty()) {
    // OR IGNORE passes over a row that breaks a uniqueness, NOT NULL or CHECK rule of the new
    // table, where a plain INSERT would fail the step.
    db.exec("INSERT OR IGNORE INTO favorites_v16 (" + columns + ") SELECT " + columns +
            " FROM favorites");
  }
  // The name must be free before the rename. SQLite drops a table's indexes along with it, so the
  // index is created again at the end.
  db.exec("DROP TABLE favorites");
  db.exec("ALTER TABLE favorites_v16 RENAME TO favorites");
  DatabaseSchema::createFavoritesIndex(db);
}

// Each number from 2 to kVersion needs a case, even one without work such as 10, because the
// upgrade loop visits them all and the default throws. Raising kVersion therefore calls for a new
// case as well.
void SchemaLadder::runStep(Database& db, int step) {
  switch (step) {
    case 2:
      DatabaseSchema::createCacheTables(db);
      break;
    case 3:
      DatabaseSchema::createUserAgentSettingsTable(db);
      break;
    case 4:
      DatabaseSchema::createEpgCacheTable(db);
      break;
    case 5:
      add(db, "user_agent_settings", "alphabetical_sort", "INTEGER NOT NULL DEFAULT 0");
      DatabaseSchema::createVodCacheTables(db);
      break;
    case 6:
      DatabaseSchema::createSeriesCacheTables(db);
      break;
    case 7:
      migrateParentalV7(db);
      break;
    case 8:
      DatabaseSchema::createTvExperienceTables(db);
      break;
    case 9:
      DatabaseSchema::createRecentContentTable(db);
      break;
    case 10:
      break;
    case 11:
      DatabaseSchema::createAppUpdateSettingsTable(db);
      break;
    case 12:
      migrateV12(db);
      break;
    case 13:
      migrateV13(db);
      break;
    case 14:
      DatabaseSchema::createEpgHybridTables(db);
      break;
    case 15:
      add(db, "app_preferences", "overlay_timeout", "TEXT NOT NULL DEFAULT '5'");
      break;
    case 16:
      migrateV16(db);
      break;
    case 17:
      // An upgrade from below 12 meets this column twice, in step 12 and again here, so the step
      // relies on addColumnIfMissing passing over a column that exists.
      add(db, "cache_live_streams", "catchup_count", "INTEGER NOT NULL DEFAULT 0");
      break;
    case 18:
      migrateV18(db);
      break;
    case 19:
      add(db, "app_preferences", "ui_language", "TEXT NOT NULL DEFAULT 'ro'");
      break;
    case 20:
      migrateV20(db);
      break;
    case 21:
      DatabaseSchema::createOtaRollbackTables(db);
      break;
    case 22:
      add(db, "app_preferences", "last_shell_path", "TEXT NOT NULL DEFAULT '/home'");
      break;
    case 23:
      for (const char* column :
           {"last_vod_grid_scroll", "last_series_grid_scroll", "last_live_category_scroll"}) {
        add(db, "app_preferences", column, "REAL NOT NULL DEFAULT 0");
      }
      break;
    case 24:
      add(db, "tv_experience_settings", "auto_stream_recovery", "INTEGER NOT NULL DEFAULT 1");
      add(db, "tv_experience_settings", "recovery_timeout_sec", "INTEGER NOT NULL DEFAULT 10");
      add(db, "tv_experience_settings", "recovery_mode", "TEXT NOT NULL DEFAULT 'normal'");
      break;
    case 25:
      add(db, "app_preferences", "theme_mode", "TEXT NOT NULL DEFAULT 'dark'");
      break;
    case 26:
      for (const char* column : {"hdr_mode", "dolby_vision_mode", "display_refresh_match"}) {
        add(db, "tv_experience_settings", column, "TEXT NOT NULL DEFAULT 'auto'");
      }
      break;
    case 27:
    // Empty cases for the upgrade loop, which would otherwise hit the default; onCreate goes from
    // 26 straight to 30.
    case 28:
    case 29:
      break;
    case 30:
      DatabaseSchema::createIptvBackendStateTable(db);
      add(db, "app_preferences", "adaptive_backend_enabled", "INTEGER NOT NULL DEFAULT 1");
      break;
    case 31:
      DatabaseSchema::createBackendDeviceTelemetryTable(db);
      break;
    case 32:
      // Turns a stored 0 into 1, even where it was chosen on purpose. Upgrades from 32 or later
      // skip this, so a 0 written afterwards stays.
      db.exec(
          "UPDATE app_preferences SET adaptive_backend_enabled = 1 WHERE adaptive_backend_enabled "
          "= 0");
      break;
    case 33:
      DatabaseSchema::createIptvRoutesCacheTables(db);
      break;
    case 34:
      db.exec("DELETE FROM metadata_cache WHERE source = 'tvmaze'");
      break;
    case 35:
      migrateV35(db);
      break;
    case 36:
      DatabaseHelper::repairSchemaIntegrity(db);
      break;
    case 37:
      addIgnoringErrors(db, "app_update_settings", "snoozed_update_version", "TEXT");
      break;
    case 38:
      add(db, "tv_experience_settings", "series_browse_layout", "TEXT NOT NULL DEFAULT 'studio'");
      break;
    case 39:
      add(db, "tv_experience_settings", "cosmic_hero_idle_dock_enabled",
          "INTEGER NOT NULL DEFAULT 1");
      add(db, "tv_experience_settings", "cosmic_hero_idle_dock_sec", "INTEGER NOT NULL DEFAULT 10");
      break;
    case 40:
      add(db, "tv_experience_settings", "vod_category_browse_layout",
          "TEXT NOT NULL DEFAULT 'grid'");
      break;
    case 41:
      add(db, "app_preferences", "player_quick_list_ok_mode",
          "TEXT NOT NULL DEFAULT 'direct_fullscreen'");
      add(db, "app_preferences", "mobile_vod_browse_layout", "TEXT NOT NULL DEFAULT 'grid'");
      break;
    case 42:
      OfflineDownloadSchema::createTables(db);
      break;
    case 43:
      add(db, "offline_download_settings", "max_queue_items", "INTEGER NOT NULL DEFAULT 10");
      break;
    case 44:
      DatabaseSchema::createTmdbTrailerKeysTable(db);
      break;
    case 45:
      DatabaseSchema::createMetadataEnrichmentTable(db);
      break;
    case 46:
      // Moves rows with this one value to the default that step 41 gives the column; rows with
      // other values are untouched.
      db.exec(
          "UPDATE app_preferences SET player_quick_list_ok_mode = 'direct_fullscreen' "
          "WHERE player_quick_list_ok_mode = 'preview_then_fullscreen'");
      break;
    case 47:
      add(db, "app_preferences", "live_list_mode", "TEXT NOT NULL DEFAULT 'compact'");
      break;
    case 48:
      DatabaseSchema::createRadioBrowserLibraryTable(db);
      break;
    case 49:
      DatabaseSchema::createRadioBrowserIcyTable(db);
      break;
    case 50:
      DatabaseSchema::createRadioBrowserCatalogCacheTable(db);
      break;
    default:
      // Reached by a number outside the ladder, such as 1 or 51.
      throw std::out_of_range("no schema step " + std::to_string(step));
  }
}

// The table routines come first because the steps after them alter existing tables, as step 26
// does with tv_experience_settings. The hook sees only the steps, not these routines.
void SchemaLadder::onCreate(Database& db, const StepHook& hook) {
  DatabaseSchema::createCoreTables(db);
  DatabaseSchema::createCacheTables(db);
  DatabaseSchema::createUserAgentSettingsTable(db);
  DatabaseSchema::createEpgCacheTable(db);
  DatabaseSchema::createVodCacheTables(db);
  DatabaseSchema::createSeriesCacheTables(db);
  DatabaseSchema::createTvExperienceTables(db);
  DatabaseSchema::createRecentContentTable(db);
  DatabaseSchema::createAppUpdateSettingsTable(db);
  DatabaseSchema::createOtaRollbackTables(db);
  DatabaseSchema::createAppPreferencesTable(db);
  DatabaseSchema::createMetadataCacheTable(db);
  DatabaseSchema::createEpgHybridTables(db);
  DatabaseSchema::createRecentRadioTable(db);
  // The routines already hold what steps 2 to 25 add; the rest comes from the later steps.
  std::vector<int> steps{26};
  // Yields 26 and then 30 to 50, 22 steps in all. A raised kVersion extends the list by itself, so
  // a new change belongs in its step; if a routine above made it too, the step would have to cope
  // with finding it there.
  for (int step = 30; step <= kVersion; ++step) steps.push_back(step);
  for (int step : steps) {
    // Calling an empty std::function throws, and the hook is empty by default.
    if (hook) hook(step);
    runStep(db, step);
  }
}

void SchemaLadder::onUpgrade(Database& db, int oldVersion, int /*newVersion*/,
                             const StepHook& hook) {
  // From version 48 this runs 49 and 50, from 0 or 1 it runs all steps, and from 50 upwards none.
  for (int step = 2; step <= kVersion; ++step) {
    if (oldVersion < step) {
      if (hook) hook(step);
      runStep(db, step);
    }
  }
}

}  // namespace tarvio::data
