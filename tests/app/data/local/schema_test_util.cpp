/*
 * Builds SQLite database files at a chosen schema version and reads their schema back in a form
 * that can be compared. The build creates the version 1 tables first, because each ladder step
 * changes what the earlier ones left, and then records the version reached. A migration test can
 * compare the normalised schemas of two databases, or read single numbers out of one with
 * intValue.
 */
#include "app/data/local/schema_test_util.h"

#include <algorithm>

#include "data/local/schema_ladder.h"

namespace tarvio::test {

namespace {

// The core tables of schema version 1, before any step widened them.
constexpr const char* kVersion1Sql = R"(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  server_url TEXT NOT NULL,
  username TEXT NOT NULL,
  password TEXT NOT NULL,
  display_name TEXT,
  is_active INTEGER NOT NULL DEFAULT 0,
  last_login_at INTEGER,
  exp_date INTEGER,
  max_connections INTEGER,
  created_at INTEGER NOT NULL DEFAULT (strftime('%s','now') * 1000),
  UNIQUE (server_url, username));
CREATE TABLE favorites (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  content_type TEXT NOT NULL CHECK (content_type IN ('live', 'vod', 'series')),
  content_id INTEGER NOT NULL,
  title TEXT NOT NULL,
  icon_url TEXT,
  category_id TEXT,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT (strftime('%s','now') * 1000),
  UNIQUE (account_id, content_type, content_id));
CREATE TABLE continue_watching (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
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
  updated_at INTEGER NOT NULL DEFAULT (strftime('%s','now') * 1000),
  UNIQUE (account_id, content_type, content_id));
CREATE TABLE recent_channels (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  stream_id INTEGER NOT NULL,
  channel_name TEXT NOT NULL,
  stream_icon TEXT,
  epg_channel_id TEXT,
  category_id TEXT,
  watched_at INTEGER NOT NULL DEFAULT (strftime('%s','now') * 1000),
  UNIQUE (account_id, stream_id));
CREATE TABLE parental_settings (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE,
  enabled INTEGER NOT NULL DEFAULT 0,
  pin_hash TEXT,
  hide_adult_live INTEGER NOT NULL DEFAULT 1,
  hide_adult_vod INTEGER NOT NULL DEFAULT 1,
  require_pin_for_adult INTEGER NOT NULL DEFAULT 1,
  require_pin_for_settings INTEGER NOT NULL DEFAULT 1,
  updated_at INTEGER NOT NULL DEFAULT (strftime('%s','now') * 1000));
CREATE INDEX idx_favorites_account ON favorites(account_id, content_type, sort_order);
CREATE INDEX idx_continue_account_updated ON continue_watching(account_id, updated_at DESC);
CREATE INDEX idx_recent_account_watched ON recent_channels(account_id, watched_at DESC);
)";

}  // namespace

// The caller shares ownership of the returned connection, which is still open with its transaction
// committed. The path should lead to a new or empty database, since the plain CREATE TABLE
// statements fail on tables that already exist.
std::shared_ptr<support::sqlite::Database> buildFileAtVersion(const std::string& path,
                                                              int version) {
  auto db = support::sqlite::Database::open(path);
  db->exec("PRAGMA foreign_keys = ON");
  db->exec("BEGIN");
  db->exec(kVersion1Sql);
  // Version 4 runs steps 2, 3 and 4 in that order, while version 1 runs none and keeps the core
  // tables alone.
  for (int step = 2; step <= version; ++step) data::SchemaLadder::runStep(*db, step);
  db->exec("PRAGMA user_version = " + std::to_string(version));
  db->exec("COMMIT");
  return db;
}

std::vector<support::sqlite::TableShape> normalisedSchema(support::sqlite::Database& db) {
  auto tables = support::sqlite::SchemaReader::read(db);
  for (auto& table : tables) {
    // Only the columns are sorted. Tables stay in the order the reader gave them.
    std::sort(table.columns.begin(), table.columns.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
  }
  return tables;
}

std::int64_t intValue(support::sqlite::Database& db, const std::string& sql) {
  // A query without a value, or with one that is not an integer, throws here instead of passing as
  // 0.
  return std::get<std::int64_t>(db.queryValue(sql).value());
}

}  // namespace tarvio::test
