/*
 * Creates the tables for download items, their files and the per-account settings, with each index
 * after its table because CREATE INDEX needs the table to exist. IF NOT EXISTS looks only at the
 * name, so a column changed here does not reach a database that already has the table.
 */
#include "data/local/offline_download_schema.h"

namespace tarvio::data {

void OfflineDownloadSchema::createTables(support::sqlite::Database& db) {
  // The UNIQUE key allows one row per account, content type and content id, so a plain second
  // INSERT for the same title fails. AUTOINCREMENT keeps the id of a deleted row from being given
  // out again.
  db.exec(R"(CREATE TABLE IF NOT EXISTS offline_download_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    content_type TEXT NOT NULL CHECK (content_type IN ('vod', 'series_episode')),
    content_id INTEGER NOT NULL,
    series_id INTEGER,
    season_number INTEGER,
    episode_number INTEGER,
    title TEXT NOT NULL,
    poster_url TEXT,
    container_extension TEXT,
    source_stream_url TEXT,
    status TEXT NOT NULL DEFAULT 'queued'
      CHECK (status IN ('queued', 'downloading', 'paused', 'completed', 'failed', 'expired')),
    progress_pct REAL NOT NULL DEFAULT 0.0,
    bytes_downloaded INTEGER NOT NULL DEFAULT 0,
    bytes_total INTEGER NOT NULL DEFAULT 0,
    quality_label TEXT,
    error_message TEXT,
    expires_at INTEGER,
    requested_at INTEGER NOT NULL,
    started_at INTEGER,
    completed_at INTEGER,
    updated_at INTEGER NOT NULL,
    UNIQUE (account_id, content_type, content_id)
  ))");
  // Serves lookups by account and status that want the latest updated first, without a separate
  // sort.
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_offline_items_account_status "
      "ON offline_download_items(account_id, status, updated_at DESC)");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_offline_items_account_type "
      "ON offline_download_items(account_id, content_type, updated_at DESC)");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_offline_items_series "
      "ON offline_download_items(account_id, series_id, season_number, episode_number)");
  // UNIQUE on download_item_id allows at most one file row per item. SQLite carries out the
  // cascades only while foreign keys are enabled on the connection.
  db.exec(R"(CREATE TABLE IF NOT EXISTS offline_download_files (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    download_item_id INTEGER NOT NULL UNIQUE REFERENCES offline_download_items(id) ON DELETE CASCADE,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    rel_path TEXT NOT NULL,
    file_name TEXT NOT NULL,
    file_size_bytes INTEGER NOT NULL DEFAULT 0,
    mime_type TEXT,
    checksum_sha256 TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
  ))");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_offline_files_account "
      "ON offline_download_files(account_id, download_item_id)");
  // The account is the primary key, so each has at most one row; an insert with just account_id
  // and updated_at gets a queue limit of 10.
  db.exec(R"(CREATE TABLE IF NOT EXISTS offline_download_settings (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    wifi_only INTEGER NOT NULL DEFAULT 1,
    max_storage_bytes INTEGER NOT NULL DEFAULT 0,
    notify_on_complete INTEGER NOT NULL DEFAULT 1,
    max_queue_items INTEGER NOT NULL DEFAULT 10,
    updated_at INTEGER NOT NULL
  ))");
}

}  // namespace tarvio::data
