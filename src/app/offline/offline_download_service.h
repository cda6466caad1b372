#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/records/playback_urls.h"
#include "data/records/series_episode.h"
#include "data/records/vod_stream.h"
#include "offline/offline_connection.h"
#include "offline/offline_download_dao.h"
#include "offline/offline_download_item.h"
#include "offline/offline_download_live_progress.h"
#include "offline/offline_download_settings.h"
#include "offline/offline_download_transfer.h"
#include "panel/http_client_factory.h"
#include "support/coro/wakeup.h"
#include "support/http/cancel_token.h"
#include "support/http/http_client.h"

namespace tarvio::offline {

// The download queue of the signed-in account: admits movies and episodes under the user's
// limits, runs one worker per service that takes the oldest queued job and transfers it, applies
// Wi-Fi only and the storage cap before every transfer, and pauses, resumes and cancels jobs.
// Every change of the offline tables is followed by onChanged, but for a running transfer's
// progress writes: those call it at most once per kProgressChangeMs, since the views show a
// running job's bytes from the live progress and would read the tables again for nothing (the
// transfer's end, or any other change, calls it at once). The queue state lives in the tables
// only. UI thread only; the service must outlive its worker (await idle() first).
class OfflineDownloadService {
 public:
  using PlaybackUrlsForAccount = std::function<std::optional<data::PlaybackUrls>(std::int64_t)>;

  OfflineDownloadService(OfflineDownloadDao& dao, const panel::HttpClientFactory& factory,
                         OfflineConnectionProbe connection, OfflineDownloadRuntime runtime = {});
  ~OfflineDownloadService();
  OfflineDownloadService(const OfflineDownloadService&) = delete;
  OfflineDownloadService& operator=(const OfflineDownloadService&) = delete;

  // Set by the owner, cleared when it goes.
  std::function<void()> onChanged;
  std::function<void(std::int64_t itemId, OfflineDownloadLiveProgress)> onLiveProgress;
  PlaybackUrlsForAccount playbackUrlsForAccount;

  // Throw frame::StateError "Limită <n> descărcări active pentru acest client." when the queue
  // is full; start the worker.
  QCoro::Task<OfflineDownloadItem> enqueueMovie(std::int64_t accountId, data::VodStream stream);
  QCoro::Task<OfflineDownloadItem> enqueueEpisode(std::int64_t accountId,
                                                  data::SeriesEpisode episode);
  QCoro::Task<void> pauseDownload(std::int64_t accountId, std::int64_t itemId);
  QCoro::Task<void> resumeDownload(std::int64_t accountId, std::int64_t itemId);
  QCoro::Task<void> cancelDownload(std::int64_t accountId, std::int64_t itemId);
  // At start-up: jobs a process left running go back to the queue, and the worker starts.
  QCoro::Task<void> resumeForAccount(std::int64_t accountId);

  // The worker; returns at once when one runs already, whatever the account.
  QCoro::Task<void> processQueue(std::int64_t accountId);
  // Starts processQueue without waiting; its errors end up in the log.
  void startQueue(std::int64_t accountId);
  // Waits until no worker runs.
  QCoro::Task<void> idle();

  bool isWorking() const { return m_working; }
  std::optional<std::int64_t> runningItemId() const { return m_runningItemId; }
  const OfflineTransferCounters& counters() const { return m_counters; }
  OfflineDownloadDao& dao() { return m_dao; }

  static constexpr std::int64_t kProgressChangeMs = 1000;
  // "Descărcarea necesită conexiune Wi‑Fi." is what a job waits with when Wi-Fi only keeps it.
  static const char* const kWifiRequiredText;

 private:
  QCoro::Task<OfflineDownloadItem> enqueue(std::int64_t accountId, std::int64_t contentId,
                                           data::OfflineContentType type, std::string extension,
                                           std::optional<std::string> poster, std::string title,
                                           OfflineEpisodeNumbers numbers);
  QCoro::Task<void> ensureQueueCapacity(std::int64_t accountId,
                                        const OfflineDownloadSettings& settings);
  QCoro::Task<void> evictUntilUnderLimit(std::int64_t accountId, std::int64_t cap);
  bool networkAllowed(const OfflineDownloadSettings& settings) const;
  QCoro::Task<void> downloadItem(OfflineDownloadItem job, OfflineDownloadSettings settings);
  support::http::HttpClient& downloadClient();
  void notifyChanged();
  void notifyProgressWritten();
  void liveProgress(std::int64_t itemId, OfflineDownloadLiveProgress progress);

  OfflineDownloadDao& m_dao;
  const panel::HttpClientFactory& m_factory;
  OfflineConnectionProbe m_connection;
  OfflineDownloadRuntime m_runtime;
  std::unique_ptr<support::http::HttpClient> m_client;
  bool m_working = false;
  std::optional<std::int64_t> m_workerAccountId;
  std::optional<std::int64_t> m_runningItemId;
  std::shared_ptr<support::http::CancelToken> m_token;
  support::Wakeup m_idle;
  OfflineTransferCounters m_counters;
  std::optional<std::int64_t> m_progressChangeAtMs;
};

}  // namespace tarvio::offline
