/*
 * Wires the live catalogue to the session and the settings. The repository provider watches what
 * the repository is built from, so a change there builds a new one. The notifiers don't watch it
 * but read it through the container at each call, and so keep their state when it is replaced;
 * listeners tell them of account and preference changes instead. The recent-channel futures do
 * watch the repository and run again with it.
 */
#include "frame/catalogue/live_providers.h"

#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/catalogue_favorite_toggle.h"
#include "frame/catalogue/catalogue_session_wiring.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using catalogue::LiveRepository;
using support::state::Ref;

const support::state::Provider<std::shared_ptr<LiveRepository>> liveRepositoryProvider(
    "liveRepositoryProvider", [](Ref& ref) {
      // The lambda below may capture this local by reference because makeSessionRepository calls
      // it before returning, and not at all without a session.
      auto groups = ref.watch(liveChannelGroupServiceProvider);
      return makeSessionRepository<LiveRepository>(
          ref, [&groups](const CatalogueAccess& access, bool sortByName,
                         const panel::HttpClientProfiles& profiles, const support::Clock& clock,
                         data::DatabaseHelper& database) {
            return std::make_unique<LiveRepository>(access.accountId, access.credentials,
                                                    access.urls(), sortByName, database, groups,
                                                    nullptr, profiles, clock);
          });
    });

const support::state::StateNotifierProvider<LiveCategoriesNotifier> liveCategoriesProvider(
    "liveCategoriesProvider", [](Ref& ref) {
      // The notifier keeps a reference to the repository provider, which therefore has to be an
      // object of static lifetime, as it is here.
      return makeSessionCategoriesNotifier<LiveCategoriesNotifier>(ref, liveRepositoryProvider);
    });

const support::state::StateNotifierProvider<LiveStreamsNotifier> liveStreamsProvider(
    "liveStreamsProvider", [](Ref& ref) {
      auto& container = ref.container();
      // Looked up at each call, which is what lets the notifier see, after a wait, that the
      // repository it asked has been replaced.
      LiveStreamsNotifier::RepositoryOf repository = [&container] {
        return container.read(liveRepositoryProvider);
      };
      LiveStreamsNotifier::ReloadCategories reload = [&container] {
        return loadLiveCategories(container);
      };
      auto notifier =
          std::make_unique<LiveStreamsNotifier>(std::move(repository), std::move(reload));
      // The listeners need the notifier after its unique_ptr has been returned, so they hold a
      // pointer that owns nothing.
      auto* raw = notifier.get();
      ref.listen(appPreferencesProvider, [raw](const std::optional<AppPreferencesState>& previous,
                                               const AppPreferencesState& next) {
        // The first load is not a change of density.
        if (!previous || previous->isLoading) return;
        // Other preference changes reload nothing. The task is not awaited: a QCoro task starts
        // when called and runs on without its handle. With no category selected it ends at once.
        if (previous->preferences.liveListMode != next.preferences.liveListMode) {
          raw->refreshCategory();
        }
      });
      ref.listen(authProvider,
                 [raw](const std::optional<AuthState>& previous, const AuthState& next) {
                   const auto before = accountIdOf(previous);
                   // Going from account 7 to 8 clears the list; an auth change that stays on 7
                   // keeps it. A state still equal to the initial one is not published again.
                   if (before != accountIdOf(next) && raw->state() != LiveStreamsState{}) {
                     raw->clearSelection();
                   }
                 });
      return notifier;
    });

const support::state::FutureProvider<std::set<std::int64_t>> favoriteIdsProvider(
    "favoriteIdsProvider", [](Ref& ref) {
      // The member pointers tell the shared helper which call reads the favourites and which field
      // is the id, here the stream id.
      return catalogueFavoriteIds(ref, liveRepositoryProvider, liveStreamsProvider,
                                  &LiveRepository::getFavoriteChannels,
                                  &data::LiveStream::streamId);
    });

const support::state::Provider<FavoriteToggle> favoriteToggleProvider(
    "favoriteToggleProvider", [](Ref& ref) -> FavoriteToggle {
      // The returned function can run long after this builder has ended, so it keeps the
      // container, not the ref. The lambda is no coroutine itself: it passes on the helper's task,
      // and its closure need not survive a suspension.
      auto* container = &ref.container();
      return [container](data::LiveStream channel) -> QCoro::Task<void> {
        return toggleCatalogueFavorite(*container, liveRepositoryProvider, favoriteIdsProvider,
                                       liveCategoriesProvider, liveStreamsProvider,
                                       LiveRepository::kFavoritesId, std::move(channel));
      };
    });

const support::state::FutureProvider<std::vector<data::LiveStream>> recentChannelsProvider(
    "recentChannelsProvider", [](Ref& ref) -> QCoro::Task<std::vector<data::LiveStream>> {
      // The local shares ownership, so the repository survives the wait even if the provider moves
      // on to a new one. No session gives an empty list, not an error.
      auto repository = ref.watch(liveRepositoryProvider);
      if (!repository) co_return std::vector<data::LiveStream>{};
      co_return co_await repository->getRecentChannelsForHome();
    });

const support::state::FutureProvider<std::vector<data::LiveStream>> homeRecentChannelsProvider(
    "homeRecentChannelsProvider", [](Ref& ref) -> QCoro::Task<std::vector<data::LiveStream>> {
      // The value is not used; the watch ties this provider to the other, so that it runs again
      // when that one changes.
      ref.watch(recentChannelsProvider);
      auto repository = ref.watch(liveRepositoryProvider);
      if (!repository) co_return std::vector<data::LiveStream>{};
      co_return co_await repository->getRecentChannelsForHome();
    });

QCoro::Task<void> loadLiveCategories(support::state::ProviderContainer& container) {
  // The load without the forcing argument, unlike the reload host's. The streams notifier's
  // category reload comes through here too.
  return container.notifier(liveCategoriesProvider).load();
}

}  // namespace tarvio::frame
