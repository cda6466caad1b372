/*
 * Holds the SQL that creates the application's SQLite tables, their indexes and the first row of
 * the single-row settings tables. Each function runs its statements on the connection it is given
 * and opens no transaction, so the caller decides whether a failure halfway undoes the earlier
 * ones. Apart from the core tables, which must not exist yet, the statements tolerate being
 * repeated. IF NOT EXISTS looks at the name only: it never adds a new column to a table that is
 * already there, so such a column also needs an ALTER TABLE elsewhere.
 */
#include "data/local/database_schema.h"

namespace tarvio::data {

namespace {

using support::sqlite::Database;

// Column default for creation and update times; one text so added and created columns match.
#define NOW_MS "(strftime('%s','now') * 1000)"
// Pasted between raw string pieces, which the compiler joins into one literal. Deleting an account
// then removes its rows in each table that uses this, but SQLite does so only on a connection with
// foreign key enforcement switched on.
#define FK_ACCOUNTS "REFERENCES accounts(id) ON DELETE CASCADE"

}  // namespace

// Returns the statement instead of running it, so that the same columns can be created under
// another table name. The name is inserted unquoted and must therefore be a plain identifier. The
// CHECK limits the content types to four, and the unique key lets a title be a favourite once per
// account and type.
std::string DatabaseSchema::favoritesTableSql(const std::string& tableName, bool ifNotExists) {
  // The std::string has to come first, since two character pointers cannot be added with +.
  return std::string("CREATE TABLE ") + (ifNotExists ? "IF NOT EXISTS " : "") + tableName + R"( (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    content_type TEXT NOT NULL CHECK (content_type IN ('live', 'vod', 'series', 'radio')),
    content_id INTEGER NOT NULL,
    title TEXT NOT NULL,
    icon_url TEXT,
    category_id TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(,
    UNIQUE (account_id, content_type, content_id)
  ))";
}

// Creates the index that createCoreTables also makes, but tolerates an existing one. SQLite drops
// an index together with its table, so a favorites table that was rebuilt needs this call
// afterwards.
void DatabaseSchema::createFavoritesIndex(Database& db) {
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_favorites_account "
      "ON favorites(account_id, content_type, sort_order)");
}

// Meant for an empty database: these statements have no IF NOT EXISTS, so a table that is already
// there makes the call fail instead of being silently accepted with other columns.
void DatabaseSchema::createCoreTables(Database& db) {
  // The same user name may appear on two servers, but only once per server. Nothing in the table
  // limits is_active to one row, so code that switches accounts has to clear the others. The
  // default for created_at is in milliseconds but has whole-second precision, so it ends in 000.
  db.exec(R"(CREATE TABLE accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    server_url TEXT NOT NULL,
    username TEXT NOT NULL,
    password TEXT NOT NULL,
    display_name TEXT,
    is_active INTEGER NOT NULL DEFAULT 0,
    last_login_at INTEGER,
    exp_date INTEGER,
    max_connections INTEGER,
    created_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(,
    UNIQUE (server_url, username)
  ))");
  db.exec(favoritesTableSql("favorites", false));
  // ContinueWatchingDao relies on the unique key here: its INSERT OR REPLACE finds the earlier row
  // of a title through it. Without the key each save would add another row. The series, season and
  // episode columns allow NULL because movies leave them empty.
  db.exec(R"(CREATE TABLE continue_watching (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    content_type TEXT NOT NULL CHECK (content_type IN ('vod', 'series_episode')),
    content_id INTEGER NOT NULL,
    series_id INTEGER,
    season_number INTEGER,
    episode_number INTEGER,
    title TEXT NOT NULL,
    poster_url TEXT,
    duration_secs INTEGER,
    position_secs INTEGER NOT NULL DEFAULT 0,
    progress_pct REAL NOT NULL DEFAULT 0.0,
    container_extension TEXT,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(,
    UNIQUE (account_id, content_type, content_id)
  ))");
  // One row per channel and account, enforced by the unique key, so watching a channel again has
  // to update or replace its row.
  db.exec(R"(CREATE TABLE recent_channels (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    stream_id INTEGER NOT NULL,
    channel_name TEXT NOT NULL,
    stream_icon TEXT,
    epg_channel_id TEXT,
    category_id TEXT,
    watched_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(,
    UNIQUE (account_id, stream_id)
  ))");
  // The unique account_id allows one row per account, and none is inserted here, so a reader has
  // to cope with a missing row. A new row starts with enabled at 0 while the three hide flags are
  // already 1. The PIN hash and salt may be NULL, so a row can exist before a PIN does.
  db.exec(R"(CREATE TABLE parental_settings (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL UNIQUE )" FK_ACCOUNTS R"(,
    enabled INTEGER NOT NULL DEFAULT 0,
    pin_hash TEXT,
    pin_salt TEXT,
    hide_adult_live INTEGER NOT NULL DEFAULT 1,
    hide_adult_vod INTEGER NOT NULL DEFAULT 1,
    hide_adult_series INTEGER NOT NULL DEFAULT 1,
    adult_content_mode TEXT NOT NULL DEFAULT 'hide',
    pin_timeout_minutes INTEGER NOT NULL DEFAULT 0,
    require_pin_for_adult INTEGER NOT NULL DEFAULT 1,
    require_pin_for_settings INTEGER NOT NULL DEFAULT 1,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
  // Account and type are matched exactly and sort_order follows, so the favourites of one type can
  // be read in order without a separate sort.
  db.exec("CREATE INDEX idx_favorites_account ON favorites(account_id, content_type, sort_order)");
  // Ordered by time within an account across both content types; content_type is not part of this
  // index.
  db.exec(
      "CREATE INDEX idx_continue_account_updated ON continue_watching(account_id, updated_at "
      "DESC)");
  db.exec(
      "CREATE INDEX idx_recent_account_watched ON recent_channels(account_id, watched_at DESC)");
}

void DatabaseSchema::createCacheTables(Database& db) {
  // With account_id as the whole primary key, an account has one row, and its category list is
  // stored and aged as a single document.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_live_categories (
    account_id INTEGER NOT NULL PRIMARY KEY )" FK_ACCOUNTS R"(,
    categories_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL
  ))");
  // Streams are kept as one JSON document per category, so one category can be refreshed without
  // touching the rest. The two counts stand beside the document so that they can be read without
  // parsing it.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_live_streams (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    category_id TEXT NOT NULL,
    streams_json TEXT NOT NULL,
    stream_count INTEGER NOT NULL DEFAULT 0,
    catchup_count INTEGER NOT NULL DEFAULT 0,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, category_id)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_streams_account "
      "ON cache_live_streams(account_id, category_id)");
}

// The CHECK on id permits one row in the whole table, so these settings are shared by all
// accounts.
void DatabaseSchema::createUserAgentSettingsTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS user_agent_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    mode TEXT NOT NULL DEFAULT 'auto',
    custom_value TEXT,
    alphabetical_sort INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
  // OR IGNORE matters when the function runs again: the existing row 1 keeps the user's mode
  // instead of going back to 'auto'.
  db.exec("INSERT OR IGNORE INTO user_agent_settings (id, mode) VALUES (1, 'auto')");
}

void DatabaseSchema::createEpgCacheTable(Database& db) {
  // Each channel has its own row and fetch time, so its listings can expire independently of other
  // channels.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_epg_short (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    stream_id INTEGER NOT NULL,
    listings_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, stream_id)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_epg_account ON cache_epg_short(account_id, stream_id)");
}

// Stores one row per title instead of a JSON document per category, which lets SQL filter, sort
// and page through the titles.
void DatabaseSchema::createNormalizedVodItemTables(Database& db) {
  // Keeps the fetch time per category, apart from the items. A category that was fetched and found
  // empty can be recorded here with count 0, while the item table alone could not tell it from one
  // never fetched.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_vod_category_meta (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    category_id TEXT NOT NULL,
    stream_count INTEGER NOT NULL DEFAULT 0,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, category_id)
  ))");
  // The category is not part of the primary key, so a stream exists once per account and belongs
  // to one category. Inserting it again under a second category conflicts with the first row. Most
  // text columns default to an empty string rather than NULL, but category_name may be NULL.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_vod_items (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    category_id TEXT NOT NULL,
    stream_id INTEGER NOT NULL,
    num INTEGER NOT NULL DEFAULT 0,
    name TEXT NOT NULL,
    stream_icon TEXT NOT NULL DEFAULT '',
    rating TEXT NOT NULL DEFAULT '',
    rating_5based REAL NOT NULL DEFAULT 0,
    tmdb TEXT NOT NULL DEFAULT '',
    trailer TEXT NOT NULL DEFAULT '',
    added INTEGER NOT NULL DEFAULT 0,
    is_adult INTEGER NOT NULL DEFAULT 0,
    container_extension TEXT NOT NULL DEFAULT 'mkv',
    direct_source TEXT NOT NULL DEFAULT '',
    category_name TEXT,
    PRIMARY KEY (account_id, stream_id)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_vod_items_cat ON cache_vod_items(account_id, "
      "category_id)");
  // Lets the newest titles of an account be read across its categories without sorting them all.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_vod_items_added ON cache_vod_items(account_id, added "
      "DESC)");
  // SQLite can use this index only for comparisons and sorts that are also NOCASE. That collation
  // folds just the 26 ASCII letters, so "Film" equals "FILM" but accented letters still differ by
  // case.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_vod_items_name "
      "ON cache_vod_items(account_id, name COLLATE NOCASE)");
}

// The series counterpart of the normalized movie tables, with the same split into fetch state per
// category and one row per title.
void DatabaseSchema::createNormalizedSeriesItemTables(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_series_category_meta (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    category_id TEXT NOT NULL,
    series_count INTEGER NOT NULL DEFAULT 0,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, category_id)
  ))");
  // Here rating_5based is TEXT, whereas cache_vod_items has it as REAL. Sorting it directly
  // compares characters, so "10" comes before "9"; a numeric order needs a conversion. As with
  // movies, the key leaves out the category, so a series has one row per account.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_series_items (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    category_id TEXT NOT NULL,
    series_id INTEGER NOT NULL,
    num INTEGER NOT NULL DEFAULT 0,
    name TEXT NOT NULL,
    cover TEXT NOT NULL DEFAULT '',
    plot TEXT NOT NULL DEFAULT '',
    genre TEXT NOT NULL DEFAULT '',
    rating TEXT NOT NULL DEFAULT '',
    rating_5based TEXT NOT NULL DEFAULT '',
    category_ids TEXT NOT NULL DEFAULT '',
    backdrop_path TEXT NOT NULL DEFAULT '',
    youtube_trailer TEXT NOT NULL DEFAULT '',
    tmdb TEXT NOT NULL DEFAULT '',
    cast TEXT NOT NULL DEFAULT '',
    director TEXT NOT NULL DEFAULT '',
    release_date TEXT NOT NULL DEFAULT '',
    last_modified INTEGER NOT NULL DEFAULT 0,
    is_adult INTEGER NOT NULL DEFAULT 0,
    category_name TEXT,
    PRIMARY KEY (account_id, series_id)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_series_items_cat "
      "ON cache_series_items(account_id, category_id)");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_series_items_mod "
      "ON cache_series_items(account_id, last_modified DESC)");
  // As for movies, only NOCASE queries on the name can benefit.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_cache_series_items_name "
      "ON cache_series_items(account_id, name COLLATE NOCASE)");
}

void DatabaseSchema::createVodCacheTables(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_vod_categories (
    account_id INTEGER NOT NULL PRIMARY KEY )" FK_ACCOUNTS R"(,
    categories_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL
  ))");
  // The item tables have their own function so that they can also be created without the other
  // movie cache tables.
  createNormalizedVodItemTables(db);
  // Details are cached per title and apart from the item rows, so replacing a category's items
  // does not discard details that were already fetched.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_vod_info (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    stream_id INTEGER NOT NULL,
    info_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, stream_id)
  ))");
}

void DatabaseSchema::createSeriesCacheTables(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_series_categories (
    account_id INTEGER NOT NULL PRIMARY KEY )" FK_ACCOUNTS R"(,
    categories_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL
  ))");
  // Kept callable on its own, like the movie item tables.
  createNormalizedSeriesItemTables(db);
  // One document per series, with its own fetch time.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_series_info (
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    series_id INTEGER NOT NULL,
    info_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, series_id)
  ))");
}

// Settings here belong to an account, unlike app_preferences, which has one row for the program.
// No row is inserted, because account_id must refer to an existing account; the column defaults
// supply the values once a row is added with just that id.
void DatabaseSchema::createTvExperienceTables(Database& db) {
  // The columns after updated_at come from later steps.
  db.exec(R"(CREATE TABLE IF NOT EXISTS tv_experience_settings (
    account_id INTEGER PRIMARY KEY )" FK_ACCOUNTS R"(,
    channel_preview_enabled INTEGER NOT NULL DEFAULT 1,
    last_channel_trigger TEXT NOT NULL DEFAULT 'long_ok',
    prefer_hls INTEGER NOT NULL DEFAULT 1,
    playback_speed REAL NOT NULL DEFAULT 1.0,
    channel_zap_mapping TEXT NOT NULL DEFAULT 'inverted',
    decoder_mode TEXT NOT NULL DEFAULT 'auto',
    renderer_mode TEXT NOT NULL DEFAULT 'auto',
    stream_preference TEXT NOT NULL DEFAULT 'auto',
    buffer_profile TEXT NOT NULL DEFAULT 'auto',
    audio_output_mode TEXT NOT NULL DEFAULT 'auto',
    aspect_ratio_mode TEXT NOT NULL DEFAULT 'fit',
    auto_stream_recovery INTEGER NOT NULL DEFAULT 1,
    recovery_timeout_sec INTEGER NOT NULL DEFAULT 10,
    recovery_mode TEXT NOT NULL DEFAULT 'normal',
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
  // There is no unique key on the stream, so ChannelZapHistoryDao has to delete a channel's
  // earlier row before it inserts the new one. zap_at has no default, so an insert without a time
  // fails.
  db.exec(R"(CREATE TABLE IF NOT EXISTS channel_zap_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    stream_id INTEGER NOT NULL,
    channel_name TEXT NOT NULL,
    stream_icon TEXT,
    epg_channel_id TEXT,
    category_id TEXT,
    zap_at INTEGER NOT NULL
  ))");
  // Matches the account filter and the leading sort column of the DAO's history query.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_zap_history_account ON channel_zap_history(account_id, "
      "zap_at DESC)");
}

void DatabaseSchema::createRecentContentTable(Database& db) {
  // Neither a CHECK nor a unique key guards this table: it accepts any content_type text and the
  // same title more than once, so avoiding duplicates is left to the writer.
  db.exec(R"(CREATE TABLE IF NOT EXISTS recent_content (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    content_type TEXT NOT NULL,
    content_id INTEGER NOT NULL,
    title TEXT NOT NULL,
    poster_url TEXT,
    container_extension TEXT,
    series_id INTEGER,
    season_number INTEGER,
    episode_number INTEGER,
    watched_at INTEGER NOT NULL
  ))");
  // Type comes before time, so the latest entries of one type can be read without stepping over
  // the others.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_recent_content_account "
      "ON recent_content(account_id, content_type, watched_at DESC)");
}

// One row for the whole program, held to id 1 by the CHECK. The nullable columns mark things that
// may not have happened yet, such as a first check or a snoozed version.
void DatabaseSchema::createAppUpdateSettingsTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS app_update_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    auto_check INTEGER NOT NULL DEFAULT 1,
    auto_download_wifi INTEGER NOT NULL DEFAULT 0,
    update_channel TEXT NOT NULL DEFAULT 'stable',
    last_check_at INTEGER,
    last_installed_version TEXT,
    snoozed_update_version TEXT,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
  // A repeated call leaves the row alone, so the chosen update channel and the check time survive.
  db.exec(
      "INSERT OR IGNORE INTO app_update_settings (id, auto_check, update_channel) "
      "VALUES (1, 1, 'stable')");
}

void DatabaseSchema::createOtaRollbackTables(Database& db) {
  // Not tied to an account, and the version is not unique, so installing the same version twice
  // can leave two entries.
  db.exec(R"(CREATE TABLE IF NOT EXISTS ota_install_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    version TEXT NOT NULL,
    channel TEXT NOT NULL,
    installed_at INTEGER NOT NULL,
    source TEXT NOT NULL,
    apk_path TEXT NOT NULL,
    sha256 TEXT NOT NULL
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_ota_history_installed ON ota_install_history(installed_at "
      "DESC)");
  db.exec(R"(CREATE TABLE IF NOT EXISTS ota_recovery_meta (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    crash_streak INTEGER NOT NULL DEFAULT 0,
    pending_clean_boot INTEGER NOT NULL DEFAULT 0
  ))");
  // Ignoring an existing row is essential here: replacing it would set the crash streak back to 0.
  db.exec(
      "INSERT OR IGNORE INTO ota_recovery_meta (id, crash_streak, pending_clean_boot) VALUES (1, "
      "0, 0)");
}

// DatabaseHelper keeps a second list of these columns and adds missing ones at each open. A
// default changed here has to be changed there too, or a repaired database would differ from a new
// one.
void DatabaseSchema::createAppPreferencesTable(Database& db) {
  // player_quick_list_ok_mode, mobile_vod_browse_layout and live_list_mode come from later
  // steps and the repair.
  db.exec(R"(CREATE TABLE IF NOT EXISTS app_preferences (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    ui_language TEXT NOT NULL DEFAULT 'ro',
    metadata_language TEXT NOT NULL DEFAULT 'ro',
    confirm_exit_enabled INTEGER NOT NULL DEFAULT 1,
    skip_exit_confirm INTEGER NOT NULL DEFAULT 0,
    overlay_timeout TEXT NOT NULL DEFAULT '5',
    app_theme TEXT NOT NULL DEFAULT 'dark_premium',
    theme_mode TEXT NOT NULL DEFAULT 'dark',
    focus_highlight TEXT NOT NULL DEFAULT 'normal',
    dpad_channel_mode TEXT NOT NULL DEFAULT 'both',
    touch_gestures_enabled INTEGER NOT NULL DEFAULT 1,
    fast_scroll_enabled INTEGER NOT NULL DEFAULT 1,
    last_radio_stream_id INTEGER,
    last_live_category_id TEXT,
    last_live_stream_id INTEGER,
    last_vod_movie_category_id TEXT,
    last_vod_movie_stream_id INTEGER,
    last_series_category_id TEXT,
    last_series_stream_id INTEGER,
    last_series_episode_id INTEGER,
    tv_focus_debug INTEGER NOT NULL DEFAULT 0,
    last_shell_path TEXT NOT NULL DEFAULT '/home',
    last_vod_grid_scroll REAL NOT NULL DEFAULT 0,
    last_series_grid_scroll REAL NOT NULL DEFAULT 0,
    last_live_category_scroll REAL NOT NULL DEFAULT 0,
    adaptive_backend_enabled INTEGER NOT NULL DEFAULT 1,
    live_epg_bar_transparency INTEGER NOT NULL DEFAULT 75,
    live_epg_details_transparency INTEGER NOT NULL DEFAULT 70,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
  // DatabaseHelper looks for row 1 at each open and inserts it again if it is gone, with the same
  // two languages as here.
  db.exec(
      "INSERT OR IGNORE INTO app_preferences (id, ui_language, metadata_language, "
      "confirm_exit_enabled) "
      "VALUES (1, 'ro', 'ro', 1)");
}

// The language is part of the key, so one title can have a text in several languages side by side.
// account_id does not refer to accounts, so deleting an account leaves its rows here.
void DatabaseSchema::createMetadataCacheTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS metadata_cache (
    account_id INTEGER NOT NULL,
    content_type TEXT NOT NULL,
    content_id INTEGER NOT NULL,
    language TEXT NOT NULL,
    plot TEXT NOT NULL DEFAULT '',
    genre TEXT NOT NULL DEFAULT '',
    source TEXT NOT NULL DEFAULT 'original',
    used_fallback INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, content_type, content_id, language)
  ))");
}

void DatabaseSchema::createEpgHybridTables(Database& db) {
  // The source addresses and the refresh time may be NULL, so a row can exist before a guide
  // source is configured.
  db.exec(R"(CREATE TABLE IF NOT EXISTS epg_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    xmltv_url TEXT,
    xmltv_local_path TEXT,
    internet_epg_enabled INTEGER NOT NULL DEFAULT 1,
    last_xmltv_refresh_at INTEGER,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
  // Makes sure row 1 exists for later updates without overwriting one that does.
  db.exec("INSERT OR IGNORE INTO epg_settings (id, internet_epg_enabled) VALUES (1, 1)");
  // Listings are stored under a text key rather than a stream id, unlike cache_epg_short, so the
  // two caches cannot be joined on their keys. Rows here are not removed with the account either.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_epg_xmltv (
    account_id INTEGER NOT NULL,
    channel_key TEXT NOT NULL,
    listings_json TEXT NOT NULL,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, channel_key)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_epg_xmltv_account ON cache_epg_xmltv(account_id, "
      "channel_key)");
}

void DatabaseSchema::createRecentRadioTable(Database& db) {
  // The unique key keeps one row per station, so hearing it again must update or replace that row.
  // listened_at has no default and must be given.
  db.exec(R"(CREATE TABLE IF NOT EXISTS recent_radio (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    stream_id INTEGER NOT NULL,
    station_name TEXT NOT NULL,
    stream_icon TEXT,
    category_id TEXT,
    listened_at INTEGER NOT NULL,
    UNIQUE (account_id, stream_id)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_recent_radio_account ON recent_radio(account_id, listened_at "
      "DESC)");
}

void DatabaseSchema::createIptvBackendStateTable(Database& db) {
  // The JSON defaults are valid empty documents, "[]" for the lists and "{}" for the object, so a
  // row inserted with only an account id can be parsed without a special case.
  db.exec(R"(CREATE TABLE IF NOT EXISTS iptv_backend_state (
    account_id INTEGER PRIMARY KEY )" FK_ACCOUNTS R"(,
    endpoints_json TEXT NOT NULL DEFAULT '[]',
    active_backend_id TEXT,
    selection_mode TEXT NOT NULL DEFAULT 'auto',
    manual_backend_id TEXT,
    scores_json TEXT NOT NULL DEFAULT '[]',
    stability_json TEXT NOT NULL DEFAULT '{}',
    last_probe_at INTEGER,
    updated_at INTEGER NOT NULL DEFAULT )" NOW_MS R"(
  ))");
}

void DatabaseSchema::createBackendDeviceTelemetryTable(Database& db) {
  // Each measurement is a row of its own and nothing here limits their number, so any trimming has
  // to come from the code that writes them.
  db.exec(R"(CREATE TABLE IF NOT EXISTS backend_device_telemetry (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL )" FK_ACCOUNTS R"(,
    backend_id TEXT NOT NULL,
    backend_host TEXT NOT NULL,
    metric_type TEXT NOT NULL,
    duration_ms INTEGER NOT NULL,
    success INTEGER NOT NULL DEFAULT 1,
    device_type TEXT,
    recorded_at INTEGER NOT NULL
  ))");
  // The three columns matched exactly come first and the time last, which gives the latest samples
  // of one metric for one backend directly.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_backend_device_telemetry "
      "ON backend_device_telemetry(account_id, backend_id, metric_type, recorded_at DESC)");
}

// These tables have no account column: the routes are shared by all accounts.
void DatabaseSchema::createIptvRoutesCacheTables(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS iptv_routes_cache (
    id TEXT NOT NULL PRIMARY KEY,
    host TEXT NOT NULL,
    label TEXT,
    priority INTEGER NOT NULL DEFAULT 0,
    sort_index INTEGER NOT NULL DEFAULT 0,
    fetched_at INTEGER NOT NULL
  ))");
  // Unlike the other single-row tables, this one has no CHECK on id and gets no first row. A
  // reader has to handle an empty table, and a writer must use the same id each time to avoid a
  // second row.
  db.exec(R"(CREATE TABLE IF NOT EXISTS iptv_routes_cache_meta (
    id INTEGER NOT NULL PRIMARY KEY,
    routes_version INTEGER NOT NULL DEFAULT 0,
    server_updated_at TEXT,
    cached_at INTEGER NOT NULL,
    source TEXT NOT NULL DEFAULT 'panel_api'
  ))");
}

void DatabaseSchema::createIntroCatalogTables(Database& db) {
  // A marker without an episode number is stored as -1, not NULL, so the primary key still applies
  // to it: a season can hold one such marker beside those of its episodes. The end has no default
  // and must be given, whereas the start falls back to 0.
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_intro_markers (
    tmdb_id INTEGER NOT NULL,
    season INTEGER NOT NULL,
    episode_num INTEGER NOT NULL DEFAULT -1,
    intro_start_sec INTEGER NOT NULL DEFAULT 0,
    intro_end_sec INTEGER NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 1,
    catalog_version INTEGER NOT NULL,
    synced_at INTEGER NOT NULL,
    PRIMARY KEY (tmdb_id, season, episode_num)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_intro_tmdb_season ON cache_intro_markers(tmdb_id, season)");
  db.exec(R"(CREATE TABLE IF NOT EXISTS intro_catalog_meta (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    catalog_version INTEGER NOT NULL DEFAULT 0,
    synced_at INTEGER NOT NULL DEFAULT 0
  ))");
  // Starts the catalog at version 0 once; later calls keep the version already synced.
  db.exec(
      "INSERT OR IGNORE INTO intro_catalog_meta (id, catalog_version, synced_at) VALUES (1, 0, 0)");
}

// TMDB numbers films and shows separately, so the same id can mean one of each, and is_tv in the
// key keeps them apart. The id is TEXT here but INTEGER in cache_intro_markers.
void DatabaseSchema::createTmdbTrailerKeysTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS cache_tmdb_trailer_keys (
    tmdb_id TEXT NOT NULL,
    is_tv INTEGER NOT NULL DEFAULT 0,
    youtube_key TEXT NOT NULL,
    fetched_at INTEGER NOT NULL,
    PRIMARY KEY (tmdb_id, is_tv)
  ))");
}

// Holds one row per title regardless of language, since the language is not in the key as it is in
// metadata_cache.
void DatabaseSchema::createMetadataEnrichmentTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS metadata_enrichment_cache (
    account_id INTEGER NOT NULL,
    content_type TEXT NOT NULL,
    content_id INTEGER NOT NULL,
    origin_countries TEXT NOT NULL DEFAULT '',
    keywords TEXT NOT NULL DEFAULT '',
    is_miniseries INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, content_type, content_id)
  ))");
}

// The kind belongs to the key, so a station that is both a favourite and recently played has two
// rows. Removing one leaves the other, and details such as the name are stored in each.
void DatabaseSchema::createRadioBrowserLibraryTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS radio_browser_library (
    account_id INTEGER NOT NULL,
    stationuuid TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('favorite', 'recent')),
    name TEXT NOT NULL,
    favicon TEXT,
    url_resolved TEXT NOT NULL,
    countrycode TEXT,
    tags TEXT,
    bitrate INTEGER NOT NULL DEFAULT 0,
    votes INTEGER NOT NULL DEFAULT 0,
    language TEXT,
    payload_json TEXT,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, stationuuid, kind)
  ))");
  // Lists one kind for one account, latest change first.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_radio_browser_library_account "
      "ON radio_browser_library(account_id, kind, updated_at DESC)");
}

// Has the library's columns without the kind, so a station appears once per account.
void DatabaseSchema::createRadioBrowserIcyTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS radio_browser_icy (
    account_id INTEGER NOT NULL,
    stationuuid TEXT NOT NULL,
    name TEXT NOT NULL,
    favicon TEXT,
    url_resolved TEXT NOT NULL,
    countrycode TEXT,
    tags TEXT,
    bitrate INTEGER NOT NULL DEFAULT 0,
    votes INTEGER NOT NULL DEFAULT 0,
    language TEXT,
    payload_json TEXT,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, stationuuid)
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_radio_browser_icy_account "
      "ON radio_browser_icy(account_id, updated_at DESC)");
}

// Shared by all accounts and addressed by a free text key. The hash is stored beside the payload,
// so two versions can be compared without reading the full text.
void DatabaseSchema::createRadioBrowserCatalogCacheTable(Database& db) {
  db.exec(R"(CREATE TABLE IF NOT EXISTS radio_browser_catalog_cache (
    cache_key TEXT NOT NULL PRIMARY KEY,
    payload_json TEXT NOT NULL,
    content_hash TEXT NOT NULL,
    fetched_at INTEGER NOT NULL
  ))");
}

}  // namespace tarvio::data
