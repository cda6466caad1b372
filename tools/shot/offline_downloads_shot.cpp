/*
 * Fills the signed-in account's download queue with three rows in different states. The first goes
 * through the real enqueue path and is waited for; the other two are written straight through the
 * DAO and moved to their state by hand. An exception from any step becomes the error text, and
 * rows stored before it are not rolled back.
 */
#include "offline_downloads_shot.h"

#include <exception>

#include "frame/session/auth_providers.h"
#include "offline/offline_download_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

bool seedOfflineDownloads(support::state::ProviderContainer& c, QString* error) {
  using data::OfflineContentType;
  try {
    const auto account = frame::accountIdOf(c.read(frame::authProvider));
    if (!account) {
      *error = QStringLiteral("not signed in");
      return false;
    }
    data::VodStream saved;
    saved.streamId = 1001;
    saved.name = "Drumul spre casă";
    saved.containerExtension = "mp4";
    support::blockingWait(offline::enqueueOfflineMovie(c, saved));
    // Waits for the real download to settle before the hand-made rows are added.
    support::blockingWait(c.read(offline::offlineDownloadServiceProvider)->idle());
    auto dao = c.read(offline::offlineDownloadDaoProvider);
    const auto running = support::blockingWait(dao->enqueue(
        *account, "mp4", 1002, OfflineContentType::vod, std::nullopt, "Ultima noapte de vară"));
    support::blockingWait(dao->markDownloading(running.id));
    // 398458880 / 1048576000 is exactly 0.38, so the stored percentage agrees with the byte
    // counts.
    support::blockingWait(dao->updateProgress(running.id, 398458880, 1048576000, 38));
    const auto failed = support::blockingWait(dao->enqueue(
        *account, "mp4", 2003, OfflineContentType::seriesEpisode, std::nullopt, "Serial · S01E03"));
    support::blockingWait(dao->markFailed(failed.id, "Serverul nu răspunde."));
    // Repeats the row's byte counts under the same id; the speed, 1572864 bytes or 1.5 MiB a
    // second, is given only here.
    c.notifier(offline::offlineDownloadLiveProgressProvider)
        .set({{running.id,
               {.bytesReceived = 398458880, .bytesTotal = 1048576000, .bytesPerSecond = 1572864}}});
    // Raised last, so whoever reloads on the tick finds the rows and live figures already in
    // place.
    c.notifier(offline::offlineDownloadsTickProvider).update([](int t) { return t + 1; });
  } catch (const std::exception& e) {
    *error = QStringLiteral("downloads not seeded: %1").arg(e.what());
    return false;
  }
  return true;
}

}  // namespace tarvio::shot
