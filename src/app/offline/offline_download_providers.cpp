/*
 * Wires the offline downloads into the provider container: the folder and the database feed the
 * DAO, the DAO and the User-Agent service feed the one queue, and the queue's callbacks feed the
 * change tick and the live progress map. The account's views watch the tick and the session, so a
 * change the queue reports makes them read the database again. The functions for the screens, such
 * as pauseOfflineDownload, look up the signed-in account at the time of the call and pass the work
 * to the queue or the DAO.
 */
#include "offline/offline_download_providers.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/common/service_providers.h"
#include "frame/common/state_error.h"
#include "frame/playback/offline_play_path_slot.h"
#include "frame/session/auth_providers.h"
#include "offline/offline_log.h"
#include "panel/http_client_factory.h"
#include "support/log/redact.h"
#include "support/state/provider_container.h"
#include "support/state/shared_with.h"

namespace tarvio::offline {

using support::state::ProviderContainer;
using support::state::Ref;

namespace {

// The queue over the factory it borrows; the factory lives exactly as long.
struct ServiceHolder {
  ServiceHolder(OfflineDownloadDao& dao, panel::UserAgentService& userAgent,
                OfflineConnectionProbe connection, OfflineDownloadRuntime runtime)
      : factory(userAgent), service(dao, factory, std::move(connection), std::move(runtime)) {}
  // Must stay declared before the service: members are built in this order and destroyed in
  // reverse, and the service holds a reference to the factory.
  panel::HttpClientFactory factory;
  OfflineDownloadService service;
};

// A worker still running when its provider goes finishes before the queue is freed.
QCoro::Task<void> freeOnceIdle(std::shared_ptr<ServiceHolder> holder) {
  // The holder is a parameter by value, so it lives in the coroutine's frame and is let go only
  // after idle() has returned.
  co_await holder->service.idle();
}

// The tick's value is dropped; watching it is what makes a view run again after a table change. An
// empty result means that nobody is signed in.
std::optional<std::int64_t> watchAccount(Ref& ref) {
  ref.watch(offlineDownloadsTickProvider);
  return frame::accountIdOf(ref.watch(frame::authProvider));
}

// Reads without watching, for calls made outside a provider's build: they need the account of this
// moment and no rebuild later.
std::optional<std::int64_t> signedInAccount(ProviderContainer& c) {
  return frame::accountIdOf(c.read(frame::authProvider));
}

const char* const kNotSignedIn = "Nu ești autentificat.";

OfflineItemBuild itemOf(data::OfflineContentType type) {
  return
      [type](Ref& ref, std::int64_t contentId) -> QCoro::Task<std::optional<OfflineDownloadItem>> {
        // Both watches come before the account check and the first co_await, so a view built while
        // signed out still depends on the tick, the session and the DAO, and is computed again
        // after a sign-in.
        const auto account = watchAccount(ref);
        auto dao = ref.watch(offlineDownloadDaoProvider);
        if (!account) co_return std::nullopt;
        co_return co_await dao->findByContentKey(*account, contentId, type);
      };
}

}  // namespace

const support::state::Provider<QString> offlineDocumentsFolderProvider(
    "offlineDocumentsFolderProvider", [](Ref&) { return QString(); });

// With this default even a Wi-Fi-only account downloads, since networkAllowed lets `other` pass.
const support::state::Provider<OfflineConnectionProbe> offlineConnectionProbeProvider(
    "offlineConnectionProbeProvider",
    [](Ref&) { return OfflineConnectionProbe([] { return OfflineConnection::other; }); });

const support::state::Provider<OfflineDownloadRuntime> offlineDownloadRuntimeProvider(
    "offlineDownloadRuntimeProvider", [](Ref&) { return OfflineDownloadRuntime{}; });

const support::state::Provider<std::shared_ptr<OfflineDownloadDao>> offlineDownloadDaoProvider(
    "offlineDownloadDaoProvider", [](Ref& ref) {
      auto db = ref.watch(frame::databaseHelperProvider);
      auto documents = ref.watch(offlineDocumentsFolderProvider);
      // The DAO keeps only a reference to the helper, so the helper must outlive it; that is why
      // db is handed over together with the DAO.
      return support::state::sharedWith(
          std::make_unique<OfflineDownloadDao>(*db, support::Clock::system(), documents), db);
    });

const support::state::Provider<std::shared_ptr<OfflineDownloadNotifications>>
    offlineDownloadNotificationsProvider("offlineDownloadNotificationsProvider", [](Ref&) {
      return std::make_shared<OfflineDownloadNotifications>();
    });

const support::state::Provider<std::shared_ptr<OfflineDownloadService>>
    offlineDownloadServiceProvider("offlineDownloadServiceProvider", [](Ref& ref) {
      auto dao = ref.watch(offlineDownloadDaoProvider);
      auto userAgent = ref.watch(frame::userAgentServiceProvider);
      auto holder = std::make_shared<ServiceHolder>(*dao, *userAgent,
                                                    ref.watch(offlineConnectionProbeProvider),
                                                    ref.watch(offlineDownloadRuntimeProvider));
      // The callbacks keep the container and not the ref, because they run long after this build
      // has returned.
      ProviderContainer* c = &ref.container();
      auto& service = holder->service;
      service.onChanged = [c] {
        c->notifier(offlineDownloadsTickProvider).update([](int tick) { return tick + 1; });
      };
      service.onLiveProgress = [c](std::int64_t itemId, OfflineDownloadLiveProgress value) {
        auto& live = c->notifier(offlineDownloadLiveProgressProvider);
        // Zero counts alone are not enough: 0 of 500 bytes is a transfer that has just begun and
        // stays in the map, while 0 of 0 without a speed means that it ended.
        const bool empty = value.bytesReceived < 1 && value.bytesTotal < 1 && !value.bytesPerSecond;
        // A job that already left the map changes nothing, so the state is not set again and its
        // watchers are not woken for an equal map.
        if (empty && !live.state().contains(itemId)) return;
        // Works on a copy, so a screen that still holds the previous map never sees it change.
        auto next = live.state();
        if (empty) {
          next.erase(itemId);
        } else {
          next[itemId] = value;
        }
        live.set(std::move(next));
      };
      service.playbackUrlsForAccount = [c](std::int64_t accountId) {
        const auto signedIn = signedInAccount(*c);
        // The worker may still be serving account 4 when account 9 has signed in. The session's
        // addresses belong to account 9, so a job of account 4 gets none.
        if (!signedIn || *signedIn != accountId) return std::optional<data::PlaybackUrls>();
        return playbackUrlsForSession(*c);
      };
      // A worker can run on after the provider has gone, and the callbacks hold a bare container
      // pointer. Once they are empty, notifyChanged and liveProgress do nothing and downloadItem
      // passes no addresses to the transfer.
      ref.onDispose([holder] {
        holder->service.onChanged = nullptr;
        holder->service.onLiveProgress = nullptr;
        holder->service.playbackUrlsForAccount = nullptr;
      });
      // Shares the holder's life; the DAO and the User-Agent service stay while it lives.
      return std::shared_ptr<OfflineDownloadService>(
          &holder->service, [holder, dao, userAgent](OfflineDownloadService*) mutable {
            if (holder->service.isWorking()) freeOnceIdle(std::move(holder));
          });
    });

const support::state::StateProvider<int> offlineDownloadsTickProvider(
    "offlineDownloadsTickProvider", 0);

const support::state::StateProvider<OfflineLiveProgressMap> offlineDownloadLiveProgressProvider(
    "offlineDownloadLiveProgressProvider", OfflineLiveProgressMap{});

const support::state::FutureProvider<std::vector<OfflineDownloadItem>> offlineDownloadsListProvider(
    "offlineDownloadsListProvider", [](Ref& ref) -> QCoro::Task<std::vector<OfflineDownloadItem>> {
      const auto account = watchAccount(ref);
      auto dao = ref.watch(offlineDownloadDaoProvider);
      if (!account) co_return std::vector<OfflineDownloadItem>{};
      co_return co_await dao->listByAccount(*account);
    });

const support::state::FutureProvider<OfflineDownloadStats> offlineDownloadStatsProvider(
    "offlineDownloadStatsProvider", [](Ref& ref) -> QCoro::Task<OfflineDownloadStats> {
      const auto account = watchAccount(ref);
      auto dao = ref.watch(offlineDownloadDaoProvider);
      if (!account) co_return OfflineDownloadStats{};
      co_return OfflineDownloadStats{.usedBytes = co_await dao->sumCompletedBytes(*account)};
    });

const support::state::FutureProvider<OfflineCompletedIndex> offlineCompletedIndexProvider(
    "offlineCompletedIndexProvider", [](Ref& ref) -> QCoro::Task<OfflineCompletedIndex> {
      const auto account = watchAccount(ref);
      auto dao = ref.watch(offlineDownloadDaoProvider);
      OfflineCompletedIndex index;
      if (!account) co_return index;
      const auto status = data::OfflineDownloadStatus::completed;
      // Asks for completed jobs only, so a queued or half-loaded title is not in the index.
      const auto jobs = co_await dao->listByAccount(*account, status);
      // Movies and episodes go into separate sets because their ids are separate number ranges for
      // this table's key: a movie 12 and an episode 12 can both be present.
      for (const auto& job : jobs) {
        (job.contentType == data::OfflineContentType::vod ? index.vodIds : index.episodeIds)
            .insert(job.contentId);
      }
      co_return index;
    });

const OfflineItemFamily offlineDownloadForVodProvider("offlineDownloadForVodProvider",
                                                      itemOf(data::OfflineContentType::vod));
const OfflineItemFamily offlineDownloadForEpisodeProvider(
    "offlineDownloadForEpisodeProvider", itemOf(data::OfflineContentType::seriesEpisode));

const support::state::AsyncNotifierProvider<OfflineDownloadSettingsNotifier>
    offlineDownloadSettingsProvider("offlineDownloadSettingsProvider", [] {
      return std::make_unique<OfflineDownloadSettingsNotifier>();
    });

std::optional<data::PlaybackUrls> playbackUrlsForSession(ProviderContainer& c) {
  // Reads both providers and watches neither, so each call sees the session and base address of
  // that moment. The queue calls this for each job, which lets a later job use a newer address.
  const auto access = frame::CatalogueAccess::of(c.read(frame::authProvider),
                                                 c.read(frame::iptvServerBaseUrlProvider));
  if (!access) return std::nullopt;
  return access->urls();
}

namespace {

// Holds a share of the service, so the queue stays alive while an enqueue waits for it, even if
// its provider is disposed meanwhile.
struct SignedIn {
  std::int64_t accountId;
  std::shared_ptr<OfflineDownloadService> service;
};

// The account and the queue for an enqueue; the state error without a session.
SignedIn requireSession(ProviderContainer& c) {
  const auto account = signedInAccount(c);
  // An account alone is not enough: without stream addresses the job could not be fetched, so it
  // is refused before a row is written.
  if (!account || !playbackUrlsForSession(c)) throw frame::StateError(kNotSignedIn);
  return {*account, c.read(offlineDownloadServiceProvider)};
}

}  // namespace

QCoro::Task<OfflineDownloadItem> enqueueOfflineMovie(ProviderContainer& c, data::VodStream stream) {
  // Runs inside the coroutine, so the state error reaches the caller through the task, when it is
  // awaited.
  const auto s = requireSession(c);
  co_return co_await s.service->enqueueMovie(s.accountId, std::move(stream));
}

QCoro::Task<OfflineDownloadItem> enqueueOfflineEpisode(ProviderContainer& c,
                                                       data::SeriesEpisode episode) {
  const auto s = requireSession(c);
  co_return co_await s.service->enqueueEpisode(s.accountId, std::move(episode));
}

// Only the id of the passed job is used. The queue reads the row again, so the status in a
// screen's copy may be out of date.
QCoro::Task<void> pauseOfflineDownload(ProviderContainer& c, OfflineDownloadItem job) {
  const auto account = signedInAccount(c);
  if (!account) co_return;
  // The local share keeps the service alive until the awaited call has ended.
  auto service = c.read(offlineDownloadServiceProvider);
  co_await service->pauseDownload(*account, job.id);
}

QCoro::Task<void> resumeOfflineDownload(ProviderContainer& c, OfflineDownloadItem job) {
  const auto account = signedInAccount(c);
  if (!account) co_return;
  auto service = c.read(offlineDownloadServiceProvider);
  co_await service->resumeDownload(*account, job.id);
}

QCoro::Task<void> deleteOfflineDownload(ProviderContainer& c, OfflineDownloadItem job) {
  const auto account = signedInAccount(c);
  if (!account) co_return;
  auto service = c.read(offlineDownloadServiceProvider);
  // Deleting goes through the queue and not straight to the DAO, because the job may be the
  // running one and its transfer has to be cancelled first.
  co_await service->cancelDownload(*account, job.id);
}

void startOfflineAction(QCoro::Task<void> action) {
  // The lambda captures nothing and takes the task as a parameter. Parameters are kept in the
  // coroutine's frame, whereas captures would die with the lambda at the end of this statement.
  [](QCoro::Task<void> running) -> QCoro::Task<void> {
    // Nobody awaits this coroutine, so an error not caught here would reach no one; the text is
    // redacted before it is logged.
    try {
      co_await std::move(running);
    } catch (const std::exception& e) {
      qCWarning(lcOfflineDownload).noquote()
          << "Offline action failed:" << QString::fromStdString(support::log::redact(e.what()));
    }
  }(std::move(action));
}

QCoro::Task<std::optional<QString>> resolveOfflinePlayPath(ProviderContainer& c,
                                                           data::VodStream stream) {
  const auto account = signedInAccount(c);
  if (!account) co_return std::nullopt;
  auto dao = c.read(offlineDownloadDaoProvider);
  co_return co_await dao->resolveLocalPlayPath(*account, std::move(stream));
}

support::state::ProviderOverride offlinePlayPathSlotOverride() {
  return frame::offlinePlayPathSlotProvider.overrideWith([](Ref& ref) {
    auto* container = &ref.container();
    // The account and the DAO are looked up at each question, so the slot follows a sign-in or
    // sign-out without being built again.
    return frame::OfflinePlayPathSlot([container](data::VodStream stream) {
      return resolveOfflinePlayPath(*container, std::move(stream));
    });
  });
}

QCoro::Task<void> resumeOfflineDownloadsForSession(ProviderContainer& c) {
  const auto account = signedInAccount(c);
  if (!account) co_return;
  // Reading the provider also builds the queue if nothing has used it yet, so a start-up with a
  // session is enough to get interrupted jobs moving.
  auto service = c.read(offlineDownloadServiceProvider);
  co_await service->resumeForAccount(*account);
}

}  // namespace tarvio::offline
