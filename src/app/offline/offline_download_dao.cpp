/*
 * Keeps download jobs, their finished files and the per-account settings in SQLite, and turns rows
 * into OfflineDownloadItem values. A job starts as queued in enqueue, changes state through the
 * mark methods, and returns to queued through requeueItem, resetInterruptedDownloads or another
 * enqueue. Completion also writes a file row, whose relative path is what later leads to the file
 * for playing and deleting. Methods get the database from the helper and the time from the
 * injected clock; the disk is touched only when a play path is resolved or a job is deleted.
 */
#include "offline/offline_download_dao.h"

#include <utility>

#include <QFile>
#include <QFileInfo>

#include "data/local/row_fields.h"
#include "offline/offline_storage_paths.h"
#include "support/errors/file_system_error.h"
#include "support/sqlite/transaction.h"

namespace tarvio::offline {

namespace {

using data::OfflineContentType;
using data::OfflineDownloadStatus;
using data::toStored;
using support::sqlite::Database;
using support::sqlite::Value;

// Statuses and types reach the queries below through these two overloads, so the text written and
// the text searched for agree.
std::string stored(OfflineDownloadStatus status) { return std::string(toStored(status)); }
std::string stored(OfflineContentType type) { return std::string(toStored(type)); }

// No row, NULL and a value that is not an integer all count as 0.
std::int64_t countOf(const std::optional<Value>& value) {
  if (!value) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&*value)) return *i;
  return 0;  // NULL
}

std::optional<OfflineDownloadItem> firstItem(const std::vector<support::sqlite::Row>& rows) {
  if (rows.empty()) return std::nullopt;
  return OfflineDownloadItem::fromMap(rows.front());
}

// Removes the file when it exists; one that stays fails the caller.
void removeFile(const QString& path) {
  // A file that is already gone counts as removed, so a deletion that stopped halfway can be run
  // again.
  if (!QFileInfo::exists(path)) return;
  if (!QFile::remove(path)) {
    throw support::FileSystemError(support::FileSystemFailure::accessDenied,
                                   "cannot delete an offline file");
  }
}

}  // namespace

OfflineDownloadDao::OfflineDownloadDao(data::DatabaseHelper& helper, const support::Clock& clock,
                                       QString documents)
    : m_helper(helper), m_clock(clock), m_documents(std::move(documents)) {}

// There are three outcomes for a content key: no job yet inserts one, a failed or expired job is
// reset in its own row, and a job in any other status, such as paused or completed, is returned
// unchanged.
QCoro::Task<OfflineDownloadItem> OfflineDownloadDao::enqueue(
    std::int64_t accountId, std::string containerExtension, std::int64_t contentId,
    OfflineContentType type, std::optional<std::string> posterUrl, std::string title,
    OfflineEpisodeNumbers episode) {
  co_await ensureDefaultSettings(accountId);
  const auto existing = co_await findByContentKey(accountId, contentId, type);
  const std::int64_t now = m_clock.nowMs();
  auto db = co_await m_helper.database();
  std::int64_t id = 0;
  if (!existing) {
    db->execute(
        "INSERT INTO offline_download_items (account_id, content_type, content_id, series_id, "
        "season_number, episode_number, title, poster_url, container_extension, "
        "source_stream_url, status, progress_pct, bytes_downloaded, bytes_total, requested_at, "
        "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, 0, 0, 0, ?, ?)",
        accountId, stored(type), contentId, episode.seriesId, episode.seasonNumber,
        episode.episodeNumber, title, posterUrl, containerExtension,
        stored(OfflineDownloadStatus::queued), now, now);
    // No co_await stands between the insert and this read, so no other coroutine on this thread
    // can insert in between and change the id.
    id = db->lastInsertRowId();
  } else if (existing->status == OfflineDownloadStatus::failed ||
             existing->status == OfflineDownloadStatus::expired) {
    // The row keeps its id but starts from zero bytes. The new requested_at puts it behind the
    // jobs already waiting, since peekNextQueued takes the oldest request first. Series, season
    // and episode numbers stay as first stored.
    id = existing->id;
    db->execute(
        "UPDATE offline_download_items SET status = ?, progress_pct = 0, bytes_downloaded = 0, "
        "bytes_total = 0, error_message = NULL, started_at = NULL, completed_at = NULL, "
        "requested_at = ?, updated_at = ?, title = ?, poster_url = ?, container_extension = ?, "
        "source_stream_url = NULL WHERE id = ?",
        stored(OfflineDownloadStatus::queued), now, now, title, posterUrl, containerExtension, id);
  } else {
    co_return *existing;
  }
  // Read back, so the caller gets the row as the database holds it, including the columns not set
  // above.
  auto item = co_await findById(id);
  if (!item) throw std::runtime_error("offline download job not found after it was written");
  co_return *item;
}

QCoro::Task<void> OfflineDownloadDao::ensureDefaultSettings(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // OR IGNORE leaves an existing row alone, so repeated calls do not undo saved settings. A new
  // row starts with Wi-Fi only and notification on and a queue limit of 10; getSettings does not
  // depend on this row being there.
  db->execute(
      "INSERT OR IGNORE INTO offline_download_settings (account_id, wifi_only, "
      "max_storage_bytes, notify_on_complete, max_queue_items, updated_at) "
      "VALUES (?, 1, 0, 1, 10, ?)",
      accountId, m_clock.nowMs());
}

// Unlike enqueue on a failed job, this leaves requested_at and the byte counts alone, so the job
// keeps its place in the queue and its recorded progress.
QCoro::Task<void> OfflineDownloadDao::requeueItem(std::int64_t id) {
  auto db = co_await m_helper.database();
  db->execute(
      "UPDATE offline_download_items SET status = ?, error_message = NULL, updated_at = ? "
      "WHERE id = ?",
      stored(OfflineDownloadStatus::queued), m_clock.nowMs(), id);
}

// Moves every downloading row of the account back to queued. It cannot tell a running transfer
// from one that was cut off, so call it only while no transfer of the account is running.
QCoro::Task<void> OfflineDownloadDao::resetInterruptedDownloads(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  db->execute(
      "UPDATE offline_download_items SET status = ?, updated_at = ? "
      "WHERE account_id = ? AND status = ?",
      stored(OfflineDownloadStatus::queued), m_clock.nowMs(), accountId,
      stored(OfflineDownloadStatus::downloading));
}

QCoro::Task<std::optional<OfflineDownloadItem>> OfflineDownloadDao::peekNextQueued(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return firstItem(
      db->query("SELECT * FROM offline_download_items WHERE account_id = ? AND status = ? "
                "ORDER BY requested_at ASC LIMIT 1",
                accountId, stored(OfflineDownloadStatus::queued)));
}

// Paused jobs count as pending too; failed, expired and completed ones do not.
QCoro::Task<std::int64_t> OfflineDownloadDao::countPendingJobs(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return countOf(db->queryValue(
      "SELECT COUNT(*) AS c FROM offline_download_items WHERE account_id = ? AND status IN (?, "
      "?, ?)",
      accountId, stored(OfflineDownloadStatus::queued), stored(OfflineDownloadStatus::downloading),
      stored(OfflineDownloadStatus::paused)));
}

QCoro::Task<void> OfflineDownloadDao::markDownloading(std::int64_t id) {
  const std::int64_t now = m_clock.nowMs();
  auto db = co_await m_helper.database();
  // Overwrites started_at on each start, so a resumed job shows its latest start, not its first.
  db->execute(
      "UPDATE offline_download_items SET status = ?, started_at = ?, updated_at = ?, "
      "error_message = NULL WHERE id = ?",
      stored(OfflineDownloadStatus::downloading), now, now, id);
}

// Not a coroutine itself: it hands on the task of markStopped, whose parameters are taken by value
// so that they live in that coroutine's frame until it ends.
QCoro::Task<void> OfflineDownloadDao::markPaused(std::int64_t id, std::string message,
                                                 OfflineByteCounts bytes) {
  return markStopped(id, OfflineDownloadStatus::paused, std::move(message), bytes);
}

QCoro::Task<void> OfflineDownloadDao::markFailed(std::int64_t id, std::string message,
                                                 OfflineByteCounts bytes) {
  return markStopped(id, OfflineDownloadStatus::failed, std::move(message), bytes);
}

QCoro::Task<void> OfflineDownloadDao::markStopped(std::int64_t id, OfflineDownloadStatus status,
                                                  std::string message, OfflineByteCounts bytes) {
  std::optional<std::int64_t> total = bytes.bytesTotal;
  // A total of zero or less means unknown and is turned into NULL. With 5,000 stored and 0 passed,
  // bytes_total stays 5,000 instead of being wiped. Only the total is filtered in this way.
  if (total && *total <= 0) total.reset();
  auto db = co_await m_helper.database();
  // COALESCE keeps a column whose count was not given.
  db->execute(
      "UPDATE offline_download_items SET status = ?, error_message = ?, updated_at = ?, "
      "bytes_downloaded = COALESCE(?, bytes_downloaded), bytes_total = COALESCE(?, bytes_total) "
      "WHERE id = ?",
      stored(status), message, m_clock.nowMs(), bytes.bytesDownloaded, total, id);
}

// The row is matched by id alone, whatever its status, so no progress call may follow
// markCompleted: it would replace the 100 percent and the final sizes.
QCoro::Task<void> OfflineDownloadDao::updateProgress(std::int64_t id, std::int64_t bytesDownloaded,
                                                     std::int64_t bytesTotal, double progressPct) {
  auto db = co_await m_helper.database();
  db->execute(
      "UPDATE offline_download_items SET progress_pct = ?, bytes_downloaded = ?, bytes_total = ?, "
      "updated_at = ? WHERE id = ?",
      progressPct, bytesDownloaded, bytesTotal, m_clock.nowMs(), id);
}

QCoro::Task<void> OfflineDownloadDao::markCompleted(std::int64_t accountId, std::string checksum,
                                                    std::string fileName, std::int64_t size,
                                                    std::int64_t itemId, std::string relPath) {
  const std::int64_t now = m_clock.nowMs();
  auto db = co_await m_helper.database();
  // The status and the file row must change together: a completed job without a file row would be
  // found by findPlayable but have no path to play. There is no co_await before the commit, so no
  // other coroutine on this thread can slip its statements into the transaction.
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  // Both byte columns take the final file size, whatever progress was last reported;
  // sumCompletedBytes adds up bytes_downloaded and relies on this.
  db->execute(
      "UPDATE offline_download_items SET status = ?, progress_pct = 100, bytes_downloaded = ?, "
      "bytes_total = ?, completed_at = ?, updated_at = ?, error_message = NULL WHERE id = ?",
      stored(OfflineDownloadStatus::completed), size, size, now, now, itemId);
  // Clears the row of an earlier completion, so a job completed twice still has one file row.
  db->execute("DELETE FROM offline_download_files WHERE download_item_id = ?", itemId);
  db->execute(
      "INSERT INTO offline_download_files (download_item_id, account_id, rel_path, file_name, "
      "file_size_bytes, mime_type, checksum_sha256, created_at, updated_at) "
      "VALUES (?, ?, ?, ?, ?, 'video/mp4', ?, ?, ?)",
      itemId, accountId, relPath, fileName, size, checksum, now, now);
  tx.commit();
}

QCoro::Task<std::optional<OfflineDownloadItem>> OfflineDownloadDao::findById(std::int64_t id) {
  auto db = co_await m_helper.database();
  co_return firstItem(db->query("SELECT * FROM offline_download_items WHERE id = ?", id));
}

QCoro::Task<std::optional<OfflineDownloadItem>> OfflineDownloadDao::findByContentKey(
    std::int64_t accountId, std::int64_t contentId, OfflineContentType type) {
  return findOne(accountId, contentId, type, false);
}

QCoro::Task<std::optional<OfflineDownloadItem>> OfflineDownloadDao::findPlayable(
    std::int64_t accountId, std::int64_t contentId, OfflineContentType type) {
  return findOne(accountId, contentId, type, true);
}

// Without completedOnly a job in any status matches, which enqueue needs in order to find a row it
// can reuse. With it, an unfinished job gives the same empty result as no job.
QCoro::Task<std::optional<OfflineDownloadItem>> OfflineDownloadDao::findOne(std::int64_t accountId,
                                                                            std::int64_t contentId,
                                                                            OfflineContentType type,
                                                                            bool completedOnly) {
  auto db = co_await m_helper.database();
  if (completedOnly) {
    co_return firstItem(db->query(
        "SELECT * FROM offline_download_items WHERE account_id = ? AND content_type = ? AND "
        "content_id = ? AND status = ? LIMIT 1",
        accountId, stored(type), contentId, stored(OfflineDownloadStatus::completed)));
  }
  co_return firstItem(db->query(
      "SELECT * FROM offline_download_items WHERE account_id = ? AND content_type = ? AND "
      "content_id = ? LIMIT 1",
      accountId, stored(type), contentId));
}

// The latest change comes first. Since updateProgress also sets updated_at, a running download
// moves to the top with each progress write. No status given means jobs in all of them.
QCoro::Task<std::vector<OfflineDownloadItem>> OfflineDownloadDao::listByAccount(
    std::int64_t accountId, std::optional<OfflineDownloadStatus> status) {
  auto db = co_await m_helper.database();
  const auto rows =
      status ? db->query(
                   "SELECT * FROM offline_download_items WHERE account_id = ? AND status = ? "
                   "ORDER BY updated_at DESC",
                   accountId, stored(*status))
             : db->query(
                   "SELECT * FROM offline_download_items WHERE account_id = ? "
                   "ORDER BY updated_at DESC",
                   accountId);
  std::vector<OfflineDownloadItem> items;
  items.reserve(rows.size());
  for (const auto& row : rows) items.push_back(OfflineDownloadItem::fromMap(row));
  co_return items;
}

QCoro::Task<std::optional<OfflineDownloadItem>> OfflineDownloadDao::findOldestCompleted(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // The job finished longest ago comes first; updated_at decides between equal completion times.
  co_return firstItem(
      db->query("SELECT * FROM offline_download_items WHERE account_id = ? AND status = ? "
                "ORDER BY completed_at ASC, updated_at ASC LIMIT 1",
                accountId, stored(OfflineDownloadStatus::completed)));
}

QCoro::Task<std::int64_t> OfflineDownloadDao::sumCompletedBytes(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // SUM over no rows is NULL in SQL, so COALESCE gives an account without completed jobs a plain
  // 0.
  co_return countOf(db->queryValue(
      "SELECT COALESCE(SUM(bytes_downloaded), 0) AS total FROM offline_download_items "
      "WHERE account_id = ? AND status = ?",
      accountId, stored(OfflineDownloadStatus::completed)));
}

QCoro::Task<std::int64_t> OfflineDownloadDao::countByStatus(std::int64_t accountId,
                                                            OfflineDownloadStatus status) {
  auto db = co_await m_helper.database();
  co_return countOf(db->queryValue(
      "SELECT COUNT(*) AS c FROM offline_download_items WHERE account_id = ? AND status = ?",
      accountId, stored(status)));
}

QCoro::Task<std::int64_t> OfflineDownloadDao::countCompleted(std::int64_t accountId) {
  return countByStatus(accountId, OfflineDownloadStatus::completed);
}

// A job without a file row and a path that is not text both give no value; an empty text is passed
// on, so callers check for it themselves.
QCoro::Task<std::optional<std::string>> OfflineDownloadDao::localRelPathForItem(
    std::int64_t itemId) {
  auto db = co_await m_helper.database();
  const auto value = db->queryValue(
      "SELECT rel_path FROM offline_download_files WHERE download_item_id = ? LIMIT 1", itemId);
  if (!value) co_return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) co_return *text;
  co_return std::nullopt;
}

// Goes from the stream to its completed job, then to the stored relative path, then to a file on
// disk. A miss at any of these steps gives no value rather than an error.
QCoro::Task<std::optional<QString>> OfflineDownloadDao::resolveLocalPlayPath(
    std::int64_t accountId, data::VodStream stream) {
  // Every stream type other than "series_episode" is looked up as vod.
  const auto type = stream.streamType == "series_episode" ? OfflineContentType::seriesEpisode
                                                          : OfflineContentType::vod;
  const auto job = co_await findPlayable(accountId, stream.streamId, type);
  if (!job) co_return std::nullopt;
  const auto relPath = co_await localRelPathForItem(job->id);
  if (!relPath || relPath->empty()) co_return std::nullopt;
  const QString root = OfflineStoragePaths::accountRoot(accountId, m_documents);
  const QString path = OfflineStoragePaths::absolutePath(accountId, *relPath, m_documents);
  // The row alone does not prove there is something to play: the stored path must stay inside the
  // account's folder, and the file may have been removed since. A directory at that path does not
  // count either.
  if (!OfflineStoragePaths::liesUnder(path, root) || !QFileInfo(path).isFile()) {
    co_return std::nullopt;
  }
  co_return path;
}

// Gives the path derived from the item unless another job of the account has a claim to it; then
// the content id is worked in to keep the two files apart. If jobs 3 and 7 derive the same path
// and neither has a file row, 3 keeps it and 7 gets the variant.
QCoro::Task<std::string> OfflineDownloadDao::jobRelPath(OfflineDownloadItem item) {
  const std::string own = OfflineStoragePaths::relPathForItem(item);
  auto db = co_await m_helper.database();
  // The left join keeps jobs that have no file row yet; their file_rel_path is NULL, so they can
  // claim the path only by deriving it.
  const auto rows = db->query(
      "SELECT i.*, f.rel_path AS file_rel_path FROM offline_download_items i "
      "LEFT JOIN offline_download_files f ON f.download_item_id = i.id "
      "WHERE i.account_id = ? AND i.id != ?",
      item.accountId, item.id);
  for (const auto& row : rows) {
    const auto other = OfflineDownloadItem::fromMap(row);
    const auto file = data::rowText(row, "file_rel_path");
    // A finished file claims its path whatever the ids are, since writing there would replace it.
    const bool holdsFile = file && *file == own;
    // Among jobs that derive the same path the lowest id wins. The strict comparison makes the
    // answer one-sided, so two such jobs do not both give way.
    const bool derivesFirst =
        other.id < item.id && OfflineStoragePaths::relPathForItem(other) == own;
    if (holdsFile || derivesFirst)
      co_return OfflineStoragePaths::withContentId(own, item.contentId);
  }
  co_return own;
}

QCoro::Task<OfflineDownloadSettings> OfflineDownloadDao::getSettings(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  const auto rows =
      db->query("SELECT * FROM offline_download_settings WHERE account_id = ?", accountId);
  // Falls back to the defaults without writing them, so reading settings leaves the table
  // unchanged.
  if (rows.empty()) co_return OfflineDownloadSettings::defaults(accountId);
  co_return OfflineDownloadSettings::fromMap(rows.front());
}

QCoro::Task<void> OfflineDownloadDao::saveSettings(OfflineDownloadSettings settings) {
  co_await ensureDefaultSettings(settings.accountId);
  auto db = co_await m_helper.database();
  // OR REPLACE removes the old row and inserts a new one, so every column to be kept has to be
  // listed; one left out would fall back to its default.
  db->execute(
      "INSERT OR REPLACE INTO offline_download_settings (account_id, wifi_only, "
      "max_storage_bytes, notify_on_complete, max_queue_items, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      settings.accountId, settings.wifiOnly ? 1 : 0, settings.maxStorageBytes,
      settings.notifyOnComplete ? 1 : 0, settings.maxQueueItems, m_clock.nowMs());
}

// Files go first and the row last: if a file cannot be removed, the exception leaves the row in
// place and the call can be repeated.
QCoro::Task<void> OfflineDownloadDao::deleteItem(std::int64_t itemId, std::int64_t accountId) {
  const auto job = co_await findById(itemId);
  const QString root = OfflineStoragePaths::accountRoot(accountId, m_documents);
  std::vector<QString> finals;
  // For a missing job or one of another account no path is collected, and the DELETE below matches
  // the account too, so nothing is removed.
  if (job && job->accountId == accountId) {
    const auto relPath = co_await localRelPathForItem(itemId);
    if (relPath && !relPath->empty()) {
      finals.push_back(OfflineStoragePaths::absolutePath(accountId, *relPath, m_documents));
    }
    // An unfinished job has no stored path, so the place of its work file is worked out from the
    // item.
    const std::string derived = co_await jobRelPath(*job);
    const QString workFinal = OfflineStoragePaths::absolutePath(accountId, derived, m_documents);
    // The work file only: a finished file at the derived path may be another job's.
    if (OfflineStoragePaths::liesUnder(workFinal, root)) {
      removeFile(OfflineStoragePaths::workPath(workFinal));
      removeFile(OfflineStoragePaths::metaPath(workFinal));
    }
  }
  for (const QString& path : finals) {
    // A stored path that leads outside the account's folder is skipped, not treated as an error,
    // so the row can still be deleted.
    if (!OfflineStoragePaths::liesUnder(path, root)) continue;
    removeFile(path);
    removeFile(OfflineStoragePaths::workPath(path));
    removeFile(OfflineStoragePaths::metaPath(path));
  }
  auto db = co_await m_helper.database();
  db->execute("DELETE FROM offline_download_items WHERE id = ? AND account_id = ?", itemId,
              accountId);
}

}  // namespace tarvio::offline
