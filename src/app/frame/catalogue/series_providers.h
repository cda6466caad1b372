#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "catalogue/resolved_metadata.h"
#include "catalogue/series_repository.h"
#include "data/records/episode_continue_entry.h"
#include "data/records/series_category.h"
#include "data/records/series_episode.h"
#include "data/records/series_info_response.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "frame/catalogue/catalogue_categories_notifier.h"
#include "frame/catalogue/catalogue_list_notifier.h"
#include "frame/catalogue/recently_added_notifier.h"
#include "frame/catalogue/series_info_load_exception.h"
#include "frame/catalogue/series_list_access.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/family.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

using SeriesCategoriesState = CatalogueCategoriesState<data::SeriesCategory>;
using SeriesCategoriesNotifier =
    CatalogueCategoriesNotifier<catalogue::SeriesRepository, data::SeriesCategory>;
using SeriesListState = CatalogueListState<data::SeriesListItem>;
using SeriesListNotifier = CatalogueListNotifier<SeriesListAccess>;
using RecentlyAddedSeriesNotifier = RecentlyAddedNotifier<SeriesListAccess>;

// The signed-in account's series; none without a session.
extern const support::state::Provider<std::shared_ptr<catalogue::SeriesRepository>>
    seriesRepositoryProvider;
extern const support::state::StateNotifierProvider<SeriesCategoriesNotifier>
    seriesCategoriesProvider;
// An account switch or sign-out empties it at once.
extern const support::state::StateNotifierProvider<SeriesListNotifier> seriesListProvider;

using SeriesInfoFamily = support::state::Family<
    support::state::FutureProvider<data::SeriesInfoResponse>, std::int64_t,
    std::function<QCoro::Task<data::SeriesInfoResponse>(support::state::Ref&, std::int64_t)>>;
// A series' seasons and episodes, read once more from the panel when the cached ones have no
// episodes; fails with SeriesInfoLoadException (or "Not authenticated" without a session).
extern const SeriesInfoFamily seriesInfoProvider;
using SeriesMetadataFamily = support::state::Family<
    support::state::FutureProvider<catalogue::ResolvedMetadata>, std::int64_t,
    std::function<QCoro::Task<catalogue::ResolvedMetadata>(support::state::Ref&, std::int64_t)>>;
extern const SeriesMetadataFamily seriesMetadataProvider;

extern const support::state::AsyncNotifierProvider<RecentlyAddedSeriesNotifier>
    recentlyAddedSeriesProvider;
extern const support::state::FutureProvider<std::set<std::int64_t>> seriesFavoriteIdsProvider;
using SeriesFavoriteToggle = std::function<QCoro::Task<void>(data::SeriesListItem)>;
extern const support::state::Provider<SeriesFavoriteToggle> seriesFavoriteToggleProvider;
// The episodes in progress, adult series left out.
extern const support::state::FutureProvider<std::vector<data::EpisodeContinueEntry>>
    continueWatchingEpisodesProvider;

// An episode as the movie record the VOD player plays: "<series> SxxEyy", "series_episode".
data::VodStream seriesEpisodeToVodStream(const data::SeriesEpisode& episode);

// Hands an episode to the VOD player; auto-next exactly when a next episode is given.
struct EpisodePlaybackRequest {
  std::int64_t startPositionSecs = 0;
  std::optional<std::int64_t> durationSecs{};
  std::optional<data::SeriesEpisode> nextEpisode{};
  std::optional<std::vector<data::VodStream>> browsePlaylist{};
  std::optional<int> browsePlaylistIndex{};
  std::optional<std::string> browseListTitle{};
};
void setEpisodePlaybackSession(support::state::ProviderContainer& container,
                               data::SeriesEpisode episode, data::VodStream stream,
                               EpisodePlaybackRequest request = {});

// Hands an episode in progress to the VOD player with its next episode and the series'
// episodes as the play list; without the series' details, the episode alone.
QCoro::Task<void> resumeEpisodePlayback(support::state::ProviderContainer& container,
                                        data::EpisodeContinueEntry entry, std::string seriesName);

QCoro::Task<void> loadSeriesCategories(support::state::ProviderContainer& container);

}  // namespace tarvio::frame
