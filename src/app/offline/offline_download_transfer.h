#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "data/records/playback_urls.h"
#include "offline/offline_chunk_writer.h"
#include "offline/offline_download_dao.h"
#include "offline/offline_download_item.h"
#include "offline/offline_download_live_progress.h"
#include "offline/offline_download_settings.h"
#include "offline/offline_work_file_meta.h"
#include "support/http/cancel_token.h"
#include "support/http/http_client.h"
#include "support/http/http_headers.h"
#include "support/time/clock.h"

namespace tarvio::offline {

// "Now" and the pauses between passes, injected so tests pin both.
struct OfflineDownloadRuntime {
  const support::Clock* clock = &support::Clock::steady();
  std::function<QCoro::Task<void>(std::chrono::milliseconds)> wait{};  // none: the event loop's
};

// What the transfer's writes to the database came to; for the benchmark.
struct OfflineTransferCounters {
  int progressWrites = 0;
};

// The transfer of one job into its work file and then its final file, to its end: completed,
// paused, failed, or stopped quietly when the job's row went. Resumes from the work file when
// its record names this job (If-Range with the first answer's validator, so a changed file
// starts over), restarts when the server ignores the range or changes the file, waits out a
// server that sends nothing, and completes a file shorter than the stated total only when the
// server confirms there is no more. Pause and cancel come as the token's reasons "pause" and
// "cancel". Every text it logs or stores carries no address or credential. UI thread only.
class OfflineDownloadTransfer {
 public:
  struct Context {
    OfflineDownloadDao& dao;
    support::http::HttpClient& client;
    OfflineDownloadRuntime runtime;
    std::function<void()> notifyChanged;
    // After a progress write (unset: notifyChanged).
    std::function<void()> notifyProgressWritten;
    std::function<void(std::int64_t, OfflineDownloadLiveProgress)> liveProgress;
    OfflineTransferCounters* counters = nullptr;
  };

  // The header that marks the service's requests, then the extra ones.
  static support::http::HttpHeaders offlineHeaders(
      const std::vector<support::http::HttpHeaders::Field>& extra = {});
  // The total of a Content-Range value ("bytes 0-99/1000" gives 1000, "bytes 0-99/*" none).
  static std::optional<std::int64_t> parseContentRangeTotal(const support::http::HttpHeaders& h);
  // "1.00 GB" from 1 GiB up, else "<n>.<d> MB".
  static std::string formatSize(std::int64_t bytes);

  OfflineDownloadTransfer(Context context, OfflineDownloadItem job,
                          OfflineDownloadSettings settings, std::optional<data::PlaybackUrls> urls,
                          std::shared_ptr<support::http::CancelToken> token);
  ~OfflineDownloadTransfer();

  // Runs to the end; errors of the start and of recording an outcome reach the caller.
  QCoro::Task<void> run();

 private:
  struct Pass {
    std::int64_t bytesWritten = 0;
    std::optional<std::int64_t> expectedTotal;
    bool restartFromZero = false;
  };
  enum class Outcome { complete, stopped };

  QCoro::Task<Outcome> passes();
  QCoro::Task<Pass> streamPass(std::int64_t start);
  QCoro::Task<std::optional<std::int64_t>> probeContentLength();
  QCoro::Task<void> complete();
  QCoro::Task<void> reportProgress(std::int64_t received, std::optional<std::int64_t> expected);
  QCoro::Task<void> recordFailure(std::exception_ptr error);
  QCoro::Task<void> waitFor(std::chrono::milliseconds delay);
  void throwIfCancelled() const;
  QCoro::Task<bool> jobExists();
  QCoro::Task<void> restart();
  void discardWorkFile();
  std::int64_t workFileLength() const;
  std::string redacted(const std::string& text) const;

  Context m_context;
  OfflineDownloadItem m_job;
  OfflineDownloadSettings m_settings;
  std::optional<data::PlaybackUrls> m_urls;
  std::shared_ptr<support::http::CancelToken> m_token;

  QString m_address;
  std::string m_relPath;
  QString m_finalPath;
  QString m_workPath;
  QString m_metaPath;
  std::optional<std::int64_t> m_total;
  std::optional<OfflineWorkFileMeta> m_meta;
  OfflineChunkWriter m_writer;

  // Progress reporter: the speed sample point, the last speed, the last database write.
  std::int64_t m_sampleAtMs = 0;
  std::int64_t m_sampleBytes = 0;
  std::optional<std::int64_t> m_speed;
  std::int64_t m_writtenAtMs = 0;
  double m_writtenPercent = -1;
};

}  // namespace tarvio::offline
