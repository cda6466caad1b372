#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QString>

#include "data/records/playback_urls.h"
#include "data/records/series_episode.h"
#include "data/records/vod_stream.h"
#include "offline/offline_completed_index.h"
#include "offline/offline_connection.h"
#include "offline/offline_download_dao.h"
#include "offline/offline_download_item.h"
#include "offline/offline_download_live_progress.h"
#include "offline/offline_download_notifications.h"
#include "offline/offline_download_service.h"
#include "offline/offline_download_settings_notifier.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/family.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_override.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

using OfflineLiveProgressMap = std::map<std::int64_t, OfflineDownloadLiveProgress>;

// Where the media folder lies (empty: the platform's documents folder; tests give a temporary
// one), what the network is (the app entry gives the connectivity plug-in's answer; unset: a
// working connection of unknown medium) and the transfer's clock and waits.
extern const support::state::Provider<QString> offlineDocumentsFolderProvider;
extern const support::state::Provider<OfflineConnectionProbe> offlineConnectionProbeProvider;
extern const support::state::Provider<OfflineDownloadRuntime> offlineDownloadRuntimeProvider;

extern const support::state::Provider<std::shared_ptr<OfflineDownloadDao>>
    offlineDownloadDaoProvider;
// The platform's download notices.
extern const support::state::Provider<std::shared_ptr<OfflineDownloadNotifications>>
    offlineDownloadNotificationsProvider;
// The one queue of the container; it feeds the tick and the live map. Its worker must be idle
// (OfflineDownloadService::idle) before the container ends.
extern const support::state::Provider<std::shared_ptr<OfflineDownloadService>>
    offlineDownloadServiceProvider;
// Rises by 1 on every change of the offline tables.
extern const support::state::StateProvider<int> offlineDownloadsTickProvider;
// Item id to the running transfer's progress; replaced on every chunk, never changed in place.
extern const support::state::StateProvider<OfflineLiveProgressMap>
    offlineDownloadLiveProgressProvider;

// The signed-in account's views, recomputed on the tick and the session (empty without one).
extern const support::state::FutureProvider<std::vector<OfflineDownloadItem>>
    offlineDownloadsListProvider;
extern const support::state::FutureProvider<OfflineDownloadStats> offlineDownloadStatsProvider;
extern const support::state::FutureProvider<OfflineCompletedIndex> offlineCompletedIndexProvider;
using OfflineItemProvider = support::state::FutureProvider<std::optional<OfflineDownloadItem>>;
using OfflineItemBuild = std::function<QCoro::Task<std::optional<OfflineDownloadItem>>(
    support::state::Ref&, std::int64_t)>;
using OfflineItemFamily =
    support::state::Family<OfflineItemProvider, std::int64_t, OfflineItemBuild>;
extern const OfflineItemFamily offlineDownloadForVodProvider;
extern const OfflineItemFamily offlineDownloadForEpisodeProvider;
extern const support::state::AsyncNotifierProvider<OfflineDownloadSettingsNotifier>
    offlineDownloadSettingsProvider;

// The stream addresses of the signed-in account (the backends' base address, else the
// account's server); none without a session.
std::optional<data::PlaybackUrls> playbackUrlsForSession(support::state::ProviderContainer& c);

// Throw frame::StateError "Nu ești autentificat." without a session; the queue's own errors
// pass through.
QCoro::Task<OfflineDownloadItem> enqueueOfflineMovie(support::state::ProviderContainer& c,
                                                     data::VodStream stream);
QCoro::Task<OfflineDownloadItem> enqueueOfflineEpisode(support::state::ProviderContainer& c,
                                                       data::SeriesEpisode episode);
// Nothing without a session.
QCoro::Task<void> pauseOfflineDownload(support::state::ProviderContainer& c,
                                       OfflineDownloadItem job);
QCoro::Task<void> resumeOfflineDownload(support::state::ProviderContainer& c,
                                        OfflineDownloadItem job);
QCoro::Task<void> deleteOfflineDownload(support::state::ProviderContainer& c,
                                        OfflineDownloadItem job);
// Lets an action (pause, resume, delete, a save of the settings) run on without a caller that
// waits; its failure goes to the log, its outcome shows through the change tick.
void startOfflineAction(QCoro::Task<void> action);
// The finished file of a movie or an episode ("series_episode") of the signed-in account.
QCoro::Task<std::optional<QString>> resolveOfflinePlayPath(support::state::ProviderContainer& c,
                                                           data::VodStream stream);
// Fills the VOD player's question for a saved file with resolveOfflinePlayPath (the program's
// container gets it from the application library).
support::state::ProviderOverride offlinePlayPathSlotOverride();
// At start-up: the signed-in account's interrupted jobs go back to the queue; errors pass.
QCoro::Task<void> resumeOfflineDownloadsForSession(support::state::ProviderContainer& c);

}  // namespace tarvio::offline
