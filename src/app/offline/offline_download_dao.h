#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "data/local/database_helper.h"
#include "data/options/offline_content_type.h"
#include "data/options/offline_download_status.h"
#include "data/records/vod_stream.h"
#include "offline/offline_download_item.h"
#include "offline/offline_download_settings.h"
#include "support/time/clock.h"

namespace tarvio::offline {

// The episode fields of a job; none for a movie.
struct OfflineEpisodeNumbers {
  std::optional<std::int64_t> seriesId{};
  std::optional<std::int64_t> seasonNumber{};
  std::optional<std::int64_t> episodeNumber{};
};

// Byte counts a pause or failure records; a total is kept only when above 0.
struct OfflineByteCounts {
  std::optional<std::int64_t> bytesDownloaded{};
  std::optional<std::int64_t> bytesTotal{};
};

// The only reader and writer of the three offline tables. Every operation awaits the database
// and is one statement, except markCompleted (one transaction) and the reads of enqueue.
// Database and file errors reach the caller. `documents` is the folder under which the accounts'
// media lie (empty: the platform's documents folder).
class OfflineDownloadDao {
 public:
  explicit OfflineDownloadDao(data::DatabaseHelper& helper = data::DatabaseHelper::instance(),
                              const support::Clock& clock = support::Clock::system(),
                              QString documents = {});

  // The account's job for the content: a new queued row; an unfinished or completed job as it
  // is; a failed or expired job reset to queued in the same row.
  QCoro::Task<OfflineDownloadItem> enqueue(std::int64_t accountId, std::string containerExtension,
                                           std::int64_t contentId, data::OfflineContentType type,
                                           std::optional<std::string> posterUrl, std::string title,
                                           OfflineEpisodeNumbers episode = {});
  QCoro::Task<void> ensureDefaultSettings(std::int64_t accountId);
  // Back in the queue at its old place (requested_at stays).
  QCoro::Task<void> requeueItem(std::int64_t id);
  // Jobs a process left "downloading" go back to the queue.
  QCoro::Task<void> resetInterruptedDownloads(std::int64_t accountId);
  QCoro::Task<std::optional<OfflineDownloadItem>> peekNextQueued(std::int64_t accountId);
  // Queued, downloading and paused jobs.
  QCoro::Task<std::int64_t> countPendingJobs(std::int64_t accountId);

  QCoro::Task<void> markDownloading(std::int64_t id);
  QCoro::Task<void> markPaused(std::int64_t id, std::string message, OfflineByteCounts bytes = {});
  QCoro::Task<void> markFailed(std::int64_t id, std::string message, OfflineByteCounts bytes = {});
  QCoro::Task<void> updateProgress(std::int64_t id, std::int64_t bytesDownloaded,
                                   std::int64_t bytesTotal, double progressPct);
  QCoro::Task<void> markCompleted(std::int64_t accountId, std::string checksum,
                                  std::string fileName, std::int64_t size, std::int64_t itemId,
                                  std::string relPath);

  QCoro::Task<std::optional<OfflineDownloadItem>> findById(std::int64_t id);
  QCoro::Task<std::optional<OfflineDownloadItem>> findByContentKey(std::int64_t accountId,
                                                                   std::int64_t contentId,
                                                                   data::OfflineContentType type);
  // The same, completed jobs only.
  QCoro::Task<std::optional<OfflineDownloadItem>> findPlayable(std::int64_t accountId,
                                                               std::int64_t contentId,
                                                               data::OfflineContentType type);
  // Newest change first.
  QCoro::Task<std::vector<OfflineDownloadItem>> listByAccount(
      std::int64_t accountId, std::optional<data::OfflineDownloadStatus> status = {});
  QCoro::Task<std::optional<OfflineDownloadItem>> findOldestCompleted(std::int64_t accountId);
  QCoro::Task<std::int64_t> sumCompletedBytes(std::int64_t accountId);
  QCoro::Task<std::int64_t> countByStatus(std::int64_t accountId,
                                          data::OfflineDownloadStatus status);
  QCoro::Task<std::int64_t> countCompleted(std::int64_t accountId);
  QCoro::Task<std::optional<std::string>> localRelPathForItem(std::int64_t itemId);
  // The finished file to play for a movie (or an episode: stream type "series_episode"), when
  // its job completed and the file is still there.
  QCoro::Task<std::optional<QString>> resolveLocalPlayPath(std::int64_t accountId,
                                                           data::VodStream stream);

  // The path the job's bytes go to, relative to its account root: its own path, or with
  // "-<content id>" when another job holds that path (an older job deriving it, or any job whose
  // finished file lies there).
  QCoro::Task<std::string> jobRelPath(OfflineDownloadItem item);

  // The defaults when the account has no row (nothing is written).
  QCoro::Task<OfflineDownloadSettings> getSettings(std::int64_t accountId);
  QCoro::Task<void> saveSettings(OfflineDownloadSettings settings);

  // Deletes the job's finished file, its work file and what the work file knew of the server,
  // then the row (and through the cascade its file row). A file that cannot be deleted fails the
  // call before the row goes. Files outside the account root are never touched.
  QCoro::Task<void> deleteItem(std::int64_t itemId, std::int64_t accountId);

  const QString& documents() const { return m_documents; }

 private:
  QCoro::Task<void> markStopped(std::int64_t id, data::OfflineDownloadStatus status,
                                std::string message, OfflineByteCounts bytes);
  QCoro::Task<std::optional<OfflineDownloadItem>> findOne(std::int64_t accountId,
                                                          std::int64_t contentId,
                                                          data::OfflineContentType type,
                                                          bool completedOnly);

  data::DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
  QString m_documents;
};

}  // namespace tarvio::offline
