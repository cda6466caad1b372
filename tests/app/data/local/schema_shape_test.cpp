/*
 * Pins down what a newly created database contains: its tables, seed rows and column counts, the
 * constraints that reject bad rows, and which tables lose their rows when an account is deleted.
 * Every test starts from a fresh file with one account of id 1, which the inserted rows refer to.
 * The statements are raw SQL, so it is the schema itself that is tested and no DAO stands in
 * between. A schema change usually has to be reflected here in the table list, the column counts
 * or the cascade lists.
 */
#include <set>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/data/local/schema_test_util.h"
#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using support::sqlite::Database;
using support::sqlite::SqliteError;

namespace {

// Opens a new database for each test, so rows inserted by one test cannot disturb the counts of
// another.
class FreshSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    helper = std::make_unique<data::DatabaseHelper>(dir.path());
    db = support::blockingWait(helper->database());
    // The parent row for the account_id 1 used throughout. Tables tied to accounts would refuse
    // their rows without it.
    db->execute(
        "INSERT INTO accounts (id, server_url, username, password) VALUES (1, 'http://a', 'u', "
        "'')");
  }

  // Members are destroyed in reverse order, so the connection and the helper are released before
  // the directory that holds their file is removed. Keep dir first.
  QTemporaryDir dir;
  std::unique_ptr<data::DatabaseHelper> helper;
  std::shared_ptr<Database> db;
};

std::vector<std::string> columnsOf(Database& db, const std::string& table) {
  std::vector<std::string> names;
  for (const auto& row : db.query("SELECT name FROM pragma_table_info(?)", table)) {
    names.push_back(std::get<std::string>(row["name"]));
  }
  return names;
}

}  // namespace

TEST_F(FreshSchema, HoldsEveryTableAndSeedRow) {
  // Compared as a set, so the order of creation does not matter, while both a missing table and an
  // unexpected one fail the test.
  const std::set<std::string> expected = {"accounts",
                                          "favorites",
                                          "continue_watching",
                                          "recent_channels",
                                          "recent_content",
                                          "channel_zap_history",
                                          "app_preferences",
                                          "user_agent_settings",
                                          "tv_experience_settings",
                                          "parental_settings",
                                          "epg_settings",
                                          "app_update_settings",
                                          "ota_install_history",
                                          "ota_recovery_meta",
                                          "cache_live_categories",
                                          "cache_live_streams",
                                          "cache_vod_categories",
                                          "cache_vod_items",
                                          "cache_vod_category_meta",
                                          "cache_vod_info",
                                          "cache_series_categories",
                                          "cache_series_items",
                                          "cache_series_category_meta",
                                          "cache_series_info",
                                          "cache_epg_short",
                                          "cache_epg_xmltv",
                                          "metadata_cache",
                                          "metadata_enrichment_cache",
                                          "cache_tmdb_trailer_keys",
                                          "cache_intro_markers",
                                          "intro_catalog_meta",
                                          "iptv_backend_state",
                                          "backend_device_telemetry",
                                          "iptv_routes_cache",
                                          "iptv_routes_cache_meta",
                                          "recent_radio",
                                          "radio_browser_library",
                                          "radio_browser_icy",
                                          "radio_browser_catalog_cache",
                                          "offline_download_items",
                                          "offline_download_files",
                                          "offline_download_settings"};
  std::set<std::string> tables;
  for (const auto& t : support::sqlite::SchemaReader::read(*db)) tables.insert(t.name);
  EXPECT_EQ(tables, expected);
  // A new file is stamped with the newest version straight away, so opening it again finds no
  // upgrade to run.
  EXPECT_EQ(test::intValue(*db, "PRAGMA user_version"), 50);

  auto prefs = db->query("SELECT * FROM app_preferences");
  // The settings row is part of the schema's creation, and nothing in this test inserted it. The
  // check also guards the indexing of the row below.
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(std::get<std::string>(prefs[0]["ui_language"]), "ro");
  EXPECT_EQ(std::get<std::string>(prefs[0]["metadata_language"]), "ro");
  EXPECT_EQ(std::get<std::int64_t>(prefs[0]["confirm_exit_enabled"]), 1);
  EXPECT_EQ(std::get<std::string>(prefs[0]["player_quick_list_ok_mode"]), "direct_fullscreen");
  EXPECT_EQ(std::get<std::string>(prefs[0]["live_list_mode"]), "compact");
  EXPECT_EQ(
      std::get<std::string>(*db->queryValue("SELECT mode FROM user_agent_settings WHERE id = 1")),
      "auto");
  EXPECT_EQ(test::intValue(*db, "SELECT internet_epg_enabled FROM epg_settings WHERE id = 1"), 1);
  EXPECT_EQ(
      std::get<std::string>(*db->queryValue("SELECT update_channel FROM app_update_settings")),
      "stable");
  // Two counters are read in one query: their sum is 0 when a new file starts with no crash streak
  // and no pending clean boot.
  EXPECT_EQ(
      test::intValue(
          *db, "SELECT crash_streak + pending_clean_boot FROM ota_recovery_meta WHERE id = 1"),
      0);
  // Counting with both conditions covers two things at once, that the seed row exists and that it
  // starts at catalogue version 0.
  EXPECT_EQ(
      test::intValue(
          *db, "SELECT COUNT(*) FROM intro_catalog_meta WHERE id = 1 AND catalog_version = 0"),
      1);

  EXPECT_EQ(columnsOf(*db, "app_preferences").size(), 32u);  // id and the 31 preference columns
  // The 23 columns are the ones that the next test names one by one in its INSERT, so a new column
  // needs a change in both places.
  EXPECT_EQ(columnsOf(*db, "tv_experience_settings").size(), 23u);
  // Looks at the last name only, which fixes the position of updated_at at the end of the table.
  EXPECT_EQ(columnsOf(*db, "offline_download_settings").back(), "updated_at");
}

TEST_F(FreshSchema, EveryTvSettingColumnAcceptsAWrite) {
  // Names all 23 columns of the table, account_id included. A renamed or missing column makes the
  // statement itself fail, and so does a value that a constraint refuses.
  db->execute(R"(INSERT INTO tv_experience_settings (account_id, channel_preview_enabled,
      last_channel_trigger, prefer_hls, playback_speed, channel_zap_mapping, decoder_mode,
      renderer_mode, stream_preference, buffer_profile, audio_output_mode, aspect_ratio_mode,
      auto_stream_recovery, recovery_timeout_sec, recovery_mode, updated_at, hdr_mode,
      dolby_vision_mode, display_refresh_match, series_browse_layout, cosmic_hero_idle_dock_enabled,
      cosmic_hero_idle_dock_sec, vod_category_browse_layout)
      VALUES (1, 1, 'long_ok', 1, 1.25, 'standard', 'auto', 'auto', 'auto', 'balanced', 'stereo',
      'fit', 1, 15, 'aggressive', 0, 'off', 'off', 'match', 'studio', 0, 20, 'list'))");
  // Reads back the value that stands next to last in the list, so a slip between the column names
  // and the values would show here.
  EXPECT_EQ(test::intValue(*db, "SELECT cosmic_hero_idle_dock_sec FROM tv_experience_settings"),
            20);
}

TEST_F(FreshSchema, ConstraintsRejectBadRows) {
  // This row and the intro marker after it are the first halves of the two duplicate cases below.
  // Both must be in place before the loop starts.
  db->execute(
      "INSERT INTO recent_radio (account_id, stream_id, station_name, listened_at) VALUES (1, 5, "
      "'R', 0)");
  db->execute(
      "INSERT INTO cache_intro_markers (tmdb_id, season, intro_end_sec, catalog_version, "
      "synced_at) "
      "VALUES (7, 1, 60, 1, 0)");
  struct Case {
    const char* name;
    const char* sql;
  };
  // Each statement breaks one rule, so a case that stops throwing points at one constraint. The
  // duplicates differ from the stored row in a column outside the key: listened_at is 1 and not 0,
  // and intro_end_sec is 90 and not 60, which shows that those columns do not make a row distinct.
  // The single-row tables refuse id 2. The cases with account 99 also depend on the connection,
  // since SQLite enforces foreign keys only where they have been switched on.
  const Case cases[] = {
      {"same server and user",
       "INSERT INTO accounts (server_url, username, password) VALUES ('http://a', 'u', '')"},
      {"favourite type",
       "INSERT INTO favorites (account_id, content_type, content_id, title) VALUES (1, 'movie', 1, "
       "'t')"},
      {"continue type",
       "INSERT INTO continue_watching (account_id, content_type, content_id, title) VALUES (1, "
       "'live', 1, 't')"},
      {"single row app_preferences", "INSERT INTO app_preferences (id) VALUES (2)"},
      {"single row user_agent_settings", "INSERT INTO user_agent_settings (id) VALUES (2)"},
      {"single row epg_settings", "INSERT INTO epg_settings (id) VALUES (2)"},
      {"single row app_update_settings", "INSERT INTO app_update_settings (id) VALUES (2)"},
      {"single row ota_recovery_meta", "INSERT INTO ota_recovery_meta (id) VALUES (2)"},
      {"single row intro_catalog_meta", "INSERT INTO intro_catalog_meta (id) VALUES (2)"},
      {"unknown account",
       "INSERT INTO recent_channels (account_id, stream_id, channel_name) VALUES (99, 1, 'c')"},
      {"unknown account offline",
       "INSERT INTO offline_download_settings (account_id, updated_at) VALUES (99, 0)"},
      {"radio library kind",
       "INSERT INTO radio_browser_library (account_id, stationuuid, kind, name, url_resolved, "
       "updated_at) VALUES (1, 's', 'other', 'n', 'u', 0)"},
      {"recent radio twice",
       "INSERT INTO recent_radio (account_id, stream_id, station_name, listened_at) VALUES (1, 5, "
       "'R', 1)"},
      {"season-wide intro twice",
       "INSERT INTO cache_intro_markers (tmdb_id, season, intro_end_sec, catalog_version, "
       "synced_at) VALUES (7, 1, 90, 1, 0)"},
      {"offline status",
       "INSERT INTO offline_download_items (account_id, content_type, content_id, title, status, "
       "requested_at, updated_at) VALUES (1, 'vod', 1, 't', 'gone', 0, 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A rejected statement leaves no row behind, so the cases do not influence each other.
    EXPECT_THROW(db->exec(c.sql), SqliteError);
  }
  // Allowed neighbours of the rejected rows.
  db->exec("INSERT INTO accounts (server_url, username, password) VALUES ('http://b', 'u', '')");
  // The same columns as the rejected 'movie' row, with a type that is allowed.
  db->exec(
      "INSERT INTO favorites (account_id, content_type, content_id, title) VALUES (1, 'radio', 1, "
      "'t')");
  db->exec(
      "INSERT INTO radio_browser_library (account_id, stationuuid, kind, name, url_resolved, "
      "updated_at) VALUES (1, 's', 'favorite', 'n', 'u', 0)");
  // Repeats the station just stored and changes only the kind. A station can therefore be a
  // favourite and a recent one at the same time.
  db->exec(
      "INSERT INTO radio_browser_library (account_id, stationuuid, kind, name, url_resolved, "
      "updated_at) VALUES (1, 's', 'recent', 'n', 'u', 0)");
}

TEST_F(FreshSchema, DeletingAnAccountCascadesOnlyWhereTied) {
  // One row for each table whose content must vanish with the account. Order matters near the end:
  // the file row points to download item 1, which is the item inserted just before it. Statements
  // without a column list rely on the table's exact number and order of columns, so adding a
  // column there breaks them. A table added here also belongs in the first loop of checks below.
  const char* tied[] = {
      "INSERT INTO favorites (account_id, content_type, content_id, title) VALUES (1, 'live', 1, "
      "'t')",
      "INSERT INTO continue_watching (account_id, content_type, content_id, title) VALUES (1, "
      "'vod', 1, 't')",
      "INSERT INTO recent_channels (account_id, stream_id, channel_name) VALUES (1, 1, 'c')",
      "INSERT INTO recent_content (account_id, content_type, content_id, title, watched_at) VALUES "
      "(1, 'vod', 1, 't', 0)",
      "INSERT INTO channel_zap_history (account_id, stream_id, channel_name, zap_at) VALUES (1, 1, "
      "'c', 0)",
      "INSERT INTO tv_experience_settings (account_id) VALUES (1)",
      "INSERT INTO parental_settings (account_id) VALUES (1)",
      "INSERT INTO cache_live_categories VALUES (1, '[]', 0)",
      "INSERT INTO cache_live_streams (account_id, category_id, streams_json, fetched_at) VALUES "
      "(1, 'c', '[]', 0)",
      "INSERT INTO cache_vod_items (account_id, category_id, stream_id, name) VALUES (1, 'c', 1, "
      "'n')",
      "INSERT INTO cache_series_info VALUES (1, 1, '{}', 0)",
      "INSERT INTO cache_epg_short VALUES (1, 1, '[]', 0)",
      "INSERT INTO iptv_backend_state (account_id) VALUES (1)",
      "INSERT INTO backend_device_telemetry (account_id, backend_id, backend_host, metric_type, "
      "duration_ms, recorded_at) VALUES (1, 'b', 'h', 'live', 1, 0)",
      "INSERT INTO recent_radio (account_id, stream_id, station_name, listened_at) VALUES (1, 1, "
      "'r', 0)",
      "INSERT INTO offline_download_items (account_id, content_type, content_id, title, "
      "requested_at, updated_at) VALUES (1, 'vod', 1, 't', 0, 0)",
      "INSERT INTO offline_download_files (download_item_id, account_id, rel_path, file_name, "
      "created_at, updated_at) VALUES (1, 1, 'vod/1.mp4', '1.mp4', 0, 0)",
      "INSERT INTO offline_download_settings (account_id, updated_at) VALUES (1, 0)",
  };
  // These rows carry the account's id too, but their tables are not tied to the accounts table, so
  // deleting the account neither removes them nor is blocked by them.
  const char* kept[] = {
      "INSERT INTO cache_epg_xmltv VALUES (1, 'k', '[]', 0)",
      "INSERT INTO metadata_cache (account_id, content_type, content_id, language, updated_at) "
      "VALUES (1, 'vod', 1, 'ro', 0)",
      "INSERT INTO metadata_enrichment_cache (account_id, content_type, content_id, updated_at) "
      "VALUES (1, 'vod', 1, 0)",
      "INSERT INTO radio_browser_library (account_id, stationuuid, kind, name, url_resolved, "
      "updated_at) VALUES (1, 's', 'favorite', 'n', 'u', 0)",
      "INSERT INTO radio_browser_icy (account_id, stationuuid, name, url_resolved, updated_at) "
      "VALUES (1, 's', 'n', 'u', 0)",
  };
  // exec throws when a row is refused, so every table is known to hold its row before the delete.
  // Without that, a count of 0 afterwards would prove nothing.
  for (const char* sql : tied) db->exec(sql);
  for (const char* sql : kept) db->exec(sql);
  // The one statement under test. Everything that disappears after it does so through the schema,
  // as no other delete is issued.
  db->exec("DELETE FROM accounts WHERE id = 1");

  // The same 18 tables as in the tied list. The table name is streamed into the message because
  // all of them share one expectation.
  for (const char* table :
       {"favorites", "continue_watching", "recent_channels", "recent_content",
        "channel_zap_history", "tv_experience_settings", "parental_settings",
        "cache_live_categories", "cache_live_streams", "cache_vod_items", "cache_series_info",
        "cache_epg_short", "iptv_backend_state", "backend_device_telemetry", "recent_radio",
        "offline_download_items", "offline_download_files", "offline_download_settings"}) {
    EXPECT_EQ(test::intValue(*db, std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
  }
  // Exactly 1 means that the row inserted above is still there, although its account is gone.
  for (const char* table : {"cache_epg_xmltv", "metadata_cache", "metadata_enrichment_cache",
                            "radio_browser_library", "radio_browser_icy"}) {
    EXPECT_EQ(test::intValue(*db, std::string("SELECT COUNT(*) FROM ") + table), 1) << table;
  }
}
