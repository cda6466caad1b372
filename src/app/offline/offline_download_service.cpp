/*
 * Runs the offline download queue, one job at a time. Enqueue, resume, cancel and start-up change
 * the tables through the DAO, report it through onChanged and call startQueue, which starts a
 * worker unless one already runs. The worker, processQueue, takes queued jobs in turn, checks
 * network and storage before each, and gives the job to an OfflineDownloadTransfer with a cancel
 * token. pauseDownload and cancelDownload reach the running transfer through that token and the
 * running item id. The callbacks may be empty.
 */
#include "offline/offline_download_service.h"

#include <utility>

#include <QString>

#include "frame/common/state_error.h"
#include "offline/offline_log.h"
#include "support/log/redact.h"
#include "support/text/text_functions.h"

namespace tarvio::offline {

namespace {

using data::OfflineContentType;
using data::OfflineDownloadStatus;

constexpr const char* kPausedText = "În pauză";
constexpr const char* kStorageFullText = "Limita de stocare offline a fost atinsă.";

// " mkv " gives "mkv"; an empty or blank value gives "mp4".
std::string extensionOf(const std::string& containerExtension) {
  const std::string ext = support::text::trimmed(containerExtension);
  return ext.empty() ? "mp4" : ext;
}

// With series name A, label L and title T the result is "A · L", and T is not used. A blank series
// name gives "L — T", and without a title just L.
std::string episodeTitle(const data::SeriesEpisode& episode) {
  if (!support::text::trimmed(episode.seriesName).empty()) {
    return episode.seriesName + " · " + episode.episodeLabel();
  }
  if (episode.title.empty()) return episode.episodeLabel();
  return episode.episodeLabel() + " — " + episode.title;
}

}  // namespace

const char* const OfflineDownloadService::kWifiRequiredText =
    "Descărcarea necesită conexiune Wi‑Fi.";

OfflineDownloadService::OfflineDownloadService(OfflineDownloadDao& dao,
                                               const panel::HttpClientFactory& factory,
                                               OfflineConnectionProbe connection,
                                               OfflineDownloadRuntime runtime)
    : m_dao(dao),
      m_factory(factory),
      m_connection(std::move(connection)),
      m_runtime(std::move(runtime)) {}

OfflineDownloadService::~OfflineDownloadService() = default;

void OfflineDownloadService::notifyChanged() {
  if (onChanged) onChanged();
}

// Thins out the change notices for progress, since each one makes the watching views read the
// database again. The first call passes; later ones are dropped until kProgressChangeMs have gone
// by since the last that passed. Dropped calls do not move that time, so a steady stream still
// gets through.
void OfflineDownloadService::notifyProgressWritten() {
  const std::int64_t now = m_runtime.clock->nowMs();
  if (m_progressChangeAtMs && now - *m_progressChangeAtMs < kProgressChangeMs) return;
  m_progressChangeAtMs = now;
  notifyChanged();
}

void OfflineDownloadService::liveProgress(std::int64_t itemId,
                                          OfflineDownloadLiveProgress progress) {
  if (onLiveProgress) onLiveProgress(itemId, progress);
}

support::http::HttpClient& OfflineDownloadService::downloadClient() {
  // Made at the first transfer and kept, so later jobs use the same client.
  if (!m_client) m_client = m_factory.createForLargeDownload();
  return *m_client;
}

QCoro::Task<OfflineDownloadItem> OfflineDownloadService::enqueueMovie(std::int64_t accountId,
                                                                      data::VodStream stream) {
  // enqueue takes its arguments by value, so the returned task does not depend on `stream`, which
  // ends with this call.
  return enqueue(accountId, stream.streamId, OfflineContentType::vod,
                 extensionOf(stream.containerExtension), stream.streamIcon, stream.name, {});
}

QCoro::Task<OfflineDownloadItem> OfflineDownloadService::enqueueEpisode(
    std::int64_t accountId, data::SeriesEpisode episode) {
  return enqueue(accountId, episode.id, OfflineContentType::seriesEpisode,
                 extensionOf(episode.containerExtension), episode.movieImage, episodeTitle(episode),
                 {.seriesId = episode.seriesId,
                  .seasonNumber = episode.seasonNumber,
                  .episodeNumber = episode.episodeNumber});
}

QCoro::Task<OfflineDownloadItem> OfflineDownloadService::enqueue(
    std::int64_t accountId, std::int64_t contentId, OfflineContentType type, std::string extension,
    std::optional<std::string> poster, std::string title, OfflineEpisodeNumbers numbers) {
  const OfflineDownloadSettings settings = co_await m_dao.getSettings(accountId);
  const auto existing = co_await m_dao.findByContentKey(accountId, contentId, type);
  // Only these cases add a pending job. A queued, running or paused one is already counted, and a
  // completed one stays as it is, so asking for them again must not fail on a full queue.
  if (!existing || existing->status == OfflineDownloadStatus::failed ||
      existing->status == OfflineDownloadStatus::expired) {
    co_await ensureQueueCapacity(accountId, settings);
  }
  // Room is made before the row is written, so an eviction that fails leaves no new job behind.
  co_await evictUntilUnderLimit(accountId, settings.maxStorageBytes);
  OfflineDownloadItem job = co_await m_dao.enqueue(accountId, std::move(extension), contentId, type,
                                                   std::move(poster), std::move(title), numbers);
  notifyChanged();
  startQueue(accountId);
  co_return job;
}

QCoro::Task<void> OfflineDownloadService::ensureQueueCapacity(
    std::int64_t accountId, const OfflineDownloadSettings& settings) {
  const std::int64_t limit = settings.maxQueueItems;
  // A limit of 0 or less means no limit. With a limit of 3, two pending jobs let a third in, and
  // three make the call throw.
  if (limit < 1) co_return;
  if (co_await m_dao.countPendingJobs(accountId) >= limit) {
    throw frame::StateError("Limită " + std::to_string(limit) +
                            " descărcări active pentru acest client.");
  }
}

QCoro::Task<void> OfflineDownloadService::evictUntilUnderLimit(std::int64_t accountId,
                                                               std::int64_t cap) {
  if (cap <= 0) co_return;
  // Reaching the cap counts as full. With a cap of 1000 and finished files of 600 (oldest) and
  // 400, the sum is 1000, the first is deleted and the loop stops at 400. The sum is read again
  // each time, since it changes with every deletion.
  while (co_await m_dao.sumCompletedBytes(accountId) >= cap) {
    const auto oldest = co_await m_dao.findOldestCompleted(accountId);
    // Without a job left to delete the sum cannot fall, and the loop would not end.
    if (!oldest) break;
    co_await m_dao.deleteItem(oldest->id, accountId);
    notifyChanged();
  }
}

bool OfflineDownloadService::networkAllowed(const OfflineDownloadSettings& settings) const {
  if (!settings.wifiOnly) return true;
  const OfflineConnection kind = m_connection ? m_connection() : OfflineConnection::other;
  // `other` is a working connection the platform cannot name: letting it run is what keeps
  // downloads possible at all where the platform never names Wi-Fi.
  return kind == OfflineConnection::wifi || kind == OfflineConnection::ethernet ||
         kind == OfflineConnection::other;
}

void OfflineDownloadService::startQueue(std::int64_t accountId) {
  // The lambda captures nothing; the service and account are parameters, which the coroutine's
  // frame keeps after the lambda itself is gone. A failure ends in the log, as the callers do not
  // wait for the worker.
  [](OfflineDownloadService* self, std::int64_t account) -> QCoro::Task<void> {
    try {
      co_await self->processQueue(account);
    } catch (const std::exception& e) {
      qCWarning(lcOfflineDownload).noquote()
          << "Offline download worker stopped:"
          << QString::fromStdString(support::log::redact(e.what()));
    }
  }(this, accountId);
}

QCoro::Task<void> OfflineDownloadService::idle() {
  // Checks again after waking, because a new worker may have started between the notice and this
  // coroutine's turn.
  while (m_working) {
    m_idle.reset();
    co_await m_idle;
  }
}

QCoro::Task<void> OfflineDownloadService::processQueue(std::int64_t accountId) {
  // No suspension lies between this test and setting the flag, so two calls on the same thread
  // cannot both become the worker.
  if (m_working) co_return;
  m_working = true;
  m_workerAccountId = accountId;
  std::exception_ptr failure;
  try {
    for (;;) {
      const auto job = co_await m_dao.peekNextQueued(accountId);
      if (!job) break;
      // Read anew for each job, so a changed setting applies from the next job on.
      const OfflineDownloadSettings settings = co_await m_dao.getSettings(accountId);
      if (!networkAllowed(settings)) {
        // Only the job at the head is paused. The worker then stops, and the jobs behind it stay
        // queued until something calls startQueue again.
        co_await m_dao.markPaused(job->id, kWifiRequiredText);
        notifyChanged();
        break;
      }
      if (settings.maxStorageBytes > 0) {
        co_await evictUntilUnderLimit(accountId, settings.maxStorageBytes);
        // Still full after evicting means that there was nothing left to delete. The job is marked
        // failed, which takes it out of the queue, so `continue` moves on to another job and does
        // not meet this one again.
        if (co_await m_dao.sumCompletedBytes(accountId) >= settings.maxStorageBytes) {
          co_await m_dao.markFailed(job->id, kStorageFullText);
          notifyChanged();
          continue;
        }
      }
      co_await downloadItem(*job, settings);
    }
  } catch (...) {
    // Kept and thrown again at the end, so that the state below is reset after a failure too;
    // otherwise m_working would stay set and no worker could start.
    failure = std::current_exception();
  }
  // Must be cleared before the notice, because idle() tests it on waking and would go back to
  // waiting.
  m_working = false;
  m_workerAccountId.reset();
  m_runningItemId.reset();
  m_token.reset();
  m_idle.notify();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> OfflineDownloadService::downloadItem(OfflineDownloadItem job,
                                                       OfflineDownloadSettings settings) {
  std::optional<data::PlaybackUrls> urls;
  if (playbackUrlsForAccount) urls = playbackUrlsForAccount(job.accountId);
  // The id and the token are set before the transfer starts, so a pause or cancel that arrives
  // while it runs finds both.
  m_runningItemId = job.id;
  m_token = support::http::CancelToken::create();
  OfflineDownloadTransfer transfer(
      OfflineDownloadTransfer::Context{
          .dao = m_dao,
          .client = downloadClient(),
          .runtime = m_runtime,
          .notifyChanged = [this] { notifyChanged(); },
          .notifyProgressWritten = [this] { notifyProgressWritten(); },
          .liveProgress = [this](std::int64_t id,
                                 OfflineDownloadLiveProgress p) { liveProgress(id, p); },
          .counters = &m_counters},
      job, settings, std::move(urls), m_token);
  std::exception_ptr failure;
  try {
    co_await transfer.run();
  } catch (...) {
    failure = std::current_exception();
  }
  // Once cleared, a pause for this job no longer goes to a finished transfer's token but to the
  // database row.
  if (m_runningItemId == job.id) {
    m_runningItemId.reset();
    m_token.reset();
  }
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> OfflineDownloadService::pauseDownload(std::int64_t accountId,
                                                        std::int64_t itemId) {
  const auto job = co_await m_dao.findById(itemId);
  if (!job || job->accountId != accountId) co_return;
  // Tested after the read above, since the worker may have moved to another job meanwhile. Here
  // the call only signals the transfer: it neither waits for its end nor writes the row.
  if (m_runningItemId == itemId && m_token) {
    m_token->cancel("pause");
    co_return;
  }
  // Covers a waiting job and a row marked downloading that this worker is not running. Paused,
  // completed, failed and expired jobs stay as they are.
  if (job->status == OfflineDownloadStatus::queued ||
      job->status == OfflineDownloadStatus::downloading) {
    co_await m_dao.markPaused(itemId, kPausedText);
    notifyChanged();
  }
}

QCoro::Task<void> OfflineDownloadService::resumeDownload(std::int64_t accountId,
                                                         std::int64_t itemId) {
  const auto job = co_await m_dao.findById(itemId);
  // An unknown id or another account's job is passed over without an error.
  if (!job || job->accountId != accountId) co_return;
  // An expired copy is fetched again the same way.
  if (job->status != OfflineDownloadStatus::paused &&
      job->status != OfflineDownloadStatus::failed &&
      job->status != OfflineDownloadStatus::expired) {
    co_return;
  }
  // The row must be queued before the worker starts, because the worker looks only for queued
  // jobs.
  co_await m_dao.requeueItem(itemId);
  notifyChanged();
  startQueue(accountId);
}

QCoro::Task<void> OfflineDownloadService::cancelDownload(std::int64_t accountId,
                                                         std::int64_t itemId) {
  // The signal goes out before the deletion, so the transfer is told to stop before its row and
  // files are removed.
  if (m_runningItemId == itemId && m_token) m_token->cancel("cancel");
  co_await m_dao.deleteItem(itemId, accountId);
  notifyChanged();
  // Jobs may still be queued with no worker, for example after a stop for missing Wi-Fi. If a
  // worker is running, this call ends at once.
  startQueue(accountId);
}

QCoro::Task<void> OfflineDownloadService::resumeForAccount(std::int64_t accountId) {
  // Comes before startQueue, so that the interrupted jobs are already queued when the worker looks
  // for its first one.
  co_await m_dao.resetInterruptedDownloads(accountId);
  notifyChanged();
  startQueue(accountId);
}

}  // namespace tarvio::offline
