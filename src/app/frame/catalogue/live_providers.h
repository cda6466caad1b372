#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QCoro/QCoroFwd>

#include "catalogue/live_repository.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "frame/catalogue/catalogue_categories_notifier.h"
#include "frame/catalogue/live_streams_notifier.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

using LiveCategoriesState = CatalogueCategoriesState<data::LiveCategory>;
using LiveCategoriesNotifier =
    CatalogueCategoriesNotifier<catalogue::LiveRepository, data::LiveCategory>;

// The signed-in account's live catalogue; none without a session. A new session, base address
// or sort switch builds a new one.
extern const support::state::Provider<std::shared_ptr<catalogue::LiveRepository>>
    liveRepositoryProvider;
// Hydrated and loaded on every sign-in; an account switch starts from the initial state.
extern const support::state::StateNotifierProvider<LiveCategoriesNotifier> liveCategoriesProvider;
// Reloads the selected category when the channel-list density changes; an account switch
// clears the selection.
extern const support::state::StateNotifierProvider<LiveStreamsNotifier> liveStreamsProvider;
extern const support::state::FutureProvider<std::set<std::int64_t>> favoriteIdsProvider;
using FavoriteToggle = std::function<QCoro::Task<void>(data::LiveStream)>;
extern const support::state::Provider<FavoriteToggle> favoriteToggleProvider;
extern const support::state::FutureProvider<std::vector<data::LiveStream>> recentChannelsProvider;
extern const support::state::FutureProvider<std::vector<data::LiveStream>>
    homeRecentChannelsProvider;

// The categories' ordinary load, as the counts preload runs it.
QCoro::Task<void> loadLiveCategories(support::state::ProviderContainer& container);

}  // namespace tarvio::frame
