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
#include "catalogue/vod_repository.h"
#include "data/records/vod_category.h"
#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"
#include "frame/catalogue/catalogue_categories_notifier.h"
#include "frame/catalogue/catalogue_list_notifier.h"
#include "frame/catalogue/recently_added_notifier.h"
#include "frame/catalogue/vod_movies_list_access.h"
#include "frame/playback/vod_playback_session.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/family.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

using VodCategoriesState = CatalogueCategoriesState<data::VodCategory>;
using VodCategoriesNotifier =
    CatalogueCategoriesNotifier<catalogue::VodRepository, data::VodCategory>;
using VodMoviesState = CatalogueListState<data::VodStream>;
using VodMoviesNotifier = CatalogueListNotifier<VodMoviesListAccess>;
using RecentlyAddedMoviesNotifier = RecentlyAddedNotifier<VodMoviesListAccess>;

// The signed-in account's movies; none without a session. A new session, base address or sort
// switch builds a new one.
extern const support::state::Provider<std::shared_ptr<catalogue::VodRepository>>
    vodRepositoryProvider;
// Hydrated and loaded on every sign-in; an account switch starts from the initial state.
extern const support::state::StateNotifierProvider<VodCategoriesNotifier> vodCategoriesProvider;
// An account switch or sign-out empties it at once.
extern const support::state::StateNotifierProvider<VodMoviesNotifier> vodMoviesProvider;

using VodInfoFamily = support::state::Family<
    support::state::FutureProvider<data::VodInfoResponse>, std::int64_t,
    std::function<QCoro::Task<data::VodInfoResponse>(support::state::Ref&, std::int64_t)>>;
// A movie's details; fails with "Not authenticated" without a session.
extern const VodInfoFamily vodInfoProvider;
using VodMetadataFamily = support::state::Family<
    support::state::FutureProvider<catalogue::ResolvedMetadata>, std::int64_t,
    std::function<QCoro::Task<catalogue::ResolvedMetadata>(support::state::Ref&, std::int64_t)>>;
// A movie's translated plot and genre; the empty result without a session or on a failure.
extern const VodMetadataFamily vodMetadataProvider;

extern const support::state::AsyncNotifierProvider<RecentlyAddedMoviesNotifier>
    recentlyAddedMoviesProvider;
extern const support::state::FutureProvider<std::set<std::int64_t>> vodFavoriteIdsProvider;
using VodFavoriteToggle = std::function<QCoro::Task<void>(data::VodStream)>;
extern const support::state::Provider<VodFavoriteToggle> vodFavoriteToggleProvider;
// The movies in progress, adult ones left out; a movie no longer cached shows from its entry.
extern const support::state::FutureProvider<std::vector<data::VodStream>>
    continueWatchingMoviesProvider;
// The last item handed to the VOD player; nothing clears it.
extern const support::state::StateProvider<std::optional<VodPlaybackSession>>
    vodPlaybackSessionProvider;

// The category name of a continue entry whose movie is no longer cached.
inline constexpr const char* kContinueCategoryName = "Continue";

// Hands a movie to the VOD player (the caller then opens its route).
struct VodPlaybackRequest {
  std::int64_t startPositionSecs = 0;
  std::optional<std::int64_t> durationSecs{};
  std::optional<std::vector<data::VodStream>> browsePlaylist{};
  std::optional<int> browsePlaylistIndex{};
  std::optional<std::string> browseListTitle{};
};
void setVodPlaybackSession(support::state::ProviderContainer& container, data::VodStream stream,
                           VodPlaybackRequest request = {});

// The categories' ordinary load, as the counts preload runs it.
QCoro::Task<void> loadVodCategories(support::state::ProviderContainer& container);
// The language code of the device locale ("ro", "en", …) the metadata lookups pass on.
std::string deviceLanguageCode();

}  // namespace tarvio::frame
