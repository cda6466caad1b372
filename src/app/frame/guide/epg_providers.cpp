/*
 * Ties the guide to the session and the live list. The guide repository is rebuilt from what it
 * watches, while the now-and-next notifier outlives those rebuilds, since it fetches the
 * repository through a getter and only listens to the session, the live list and the repository.
 * Each of these listeners ends in applying the shown list again. Per-channel providers then pick
 * single entries from the notifier's state, and the grid providers ask the repository directly.
 */
#include "frame/guide/epg_providers.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "catalogue/catalogue_epg_channel_lookup.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/life_token.h"

namespace tarvio::frame {

using data::EpgEntry;
using data::LiveStream;
using support::state::Ref;

namespace {

// The list the guide follows: the search result when there is one, else the whole list.
const LiveStreamsState::Streams& shownList(const LiveStreamsState& live) {
  // An empty filtered list counts as no search, so the whole list is followed then.
  return live.filtered.empty() ? live.streams : live.filtered;
}

void applyCurrentStreams(support::state::ProviderContainer& container,
                         ChannelEpgNotifier& notifier) {
  const auto live = container.read(liveStreamsProvider);
  const auto& list = shownList(live);
  // A list still loading is skipped; the live list listener applies it once loading has ended.
  if (list.empty() || live.isLoading) return;
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle.
  notifier.applyStreams(list);
}

// Whether a change of the live list is one the guide must follow.
bool listChanged(const std::optional<LiveStreamsState>& previous, const LiveStreamsState& next) {
  if ((next.streams.empty() && next.filtered.empty()) || next.isLoading) return false;
  // The end of loading counts as a change even when the lists are equal. Say 500 channels arrive
  // with isLoading set: that state is refused above, and the next one, with the same 500 and
  // isLoading off, must get through here.
  if (!previous || previous->isLoading) return true;
  return previous->selectedCategoryId != next.selectedCategoryId ||
         previous->streams != next.streams || previous->filtered != next.filtered;
}

std::optional<EpgEntry> entryOf(const ChannelEpgState::Entries& entries, std::int64_t id) {
  if (const auto* found = entries.find(id)) return *found;
  return std::nullopt;
}

}  // namespace

// The stored guide is emptied before the maps and grids, so nothing shown is dropped until that
// wait is over; if clearCache throws, both stay as they were. Without a repository the maps and
// grids are still reset. The container must outlive the task.
QCoro::Task<void> clearEpgCache(support::state::ProviderContainer& container) {
  if (auto repository = container.read(epgRepositoryProvider)) {
    co_await repository->clearCache();
  }
  container.notifier(channelEpgProvider).clear();
  streamEpgGridProvider.forEachMember(
      [&container](const auto& member) { container.invalidate(member); });
}

const support::state::Provider<std::shared_ptr<panel::EpgRepository>> epgRepositoryProvider(
    "epgRepositoryProvider", [](Ref& ref) -> std::shared_ptr<panel::EpgRepository> {
      const auto access = CatalogueAccess::watch(ref);
      auto api = ref.watch(xtreamApiProvider);
      auto database = ref.watch(databaseHelperProvider);
      const auto* clock = ref.watch(clockProvider);
      auto groups = ref.watch(liveChannelGroupServiceProvider);
      // Checked only after all the watches, so the provider depends on the same set of providers
      // with or without a session.
      if (!access) return nullptr;
      return panel::EpgRepository::create(
          access->accountId, api, access->credentials,
          {.database = database.get(),
           .clock = clock,
           .lookup = std::make_shared<catalogue::CatalogueEpgChannelLookup>(std::move(groups))});
    });

const support::state::Provider<std::chrono::milliseconds> channelEpgSlowPauseProvider(
    "channelEpgSlowPauseProvider", [](Ref&) { return ChannelEpgNotifier::kSlowPause; });

const support::state::StateNotifierProvider<ChannelEpgNotifier> channelEpgProvider(
    "channelEpgProvider", [](Ref& ref) {
      auto& container = ref.container();
      // Read at each call, not watched: a new repository then leaves this notifier and its maps in
      // place, and the next pass picks up the current one.
      ChannelEpgNotifier::EpgRepositoryOf epg = [&container] {
        return container.read(epgRepositoryProvider);
      };
      ChannelEpgNotifier::LiveRepositoryOf live = [&container] {
        return container.read(liveRepositoryProvider);
      };
      ChannelEpgNotifier::Secrets secrets = [&container] {
        const auto access = CatalogueAccess::of(container.read(authProvider), std::nullopt);
        return access ? access->secrets() : std::vector<std::string>{};
      };
      auto notifier =
          std::make_unique<ChannelEpgNotifier>(std::move(epg), std::move(live), std::move(secrets),
                                               ref.read(channelEpgSlowPauseProvider));
      auto* raw = notifier.get();
      // The raw pointer stays good when the unique_ptr is returned, as the object itself does not
      // move. The life token is for the delayed call below, which may run after the notifier is
      // gone.
      const support::LifeToken::Watch life = notifier->lifeToken();
      ref.listen(authProvider, [raw, life, &container](const std::optional<AuthState>& previous,
                                                       const AuthState& next) {
        if (next.status != AuthStatus::authenticated) return;
        const auto before = accountIdOf(previous);
        const auto after = accountIdOf(next);
        // An unknown account on either side counts as a switch. On the first sign-in both flags
        // are true: the maps are cleared, refilled from the cache and the list is applied. When
        // the same account becomes authenticated again, only signedIn is true and the maps stay.
        const bool switched = !before || !after || *before != *after;
        const bool signedIn = !previous || previous->status != AuthStatus::authenticated;
        // Cleared now, not in the delayed call, so the former account's programmes are not shown
        // in between.
        if (switched) raw->clear();
        // A moment later: the session change must first reach the repository providers.
        QTimer::singleShot(0, [raw, life, &container, switched, signedIn] {
          if (life.expired()) return;
          if (switched) raw->hydrateEntireAccountCache();
          if (signedIn) applyCurrentStreams(container, *raw);
        });
      });
      ref.listen(liveStreamsProvider, [raw](const std::optional<LiveStreamsState>& previous,
                                            const LiveStreamsState& next) {
        if (listChanged(previous, next)) raw->applyStreams(shownList(next));
      });
      // Every change of the session (a background refresh of the same one too) or of the
      // backend's address makes a new repository, and the passes of the one before are dropped
      // with it: the list is applied again on the new one, or its now and next never come. A
      // session still signing in or refreshing waits for its end.
      ref.listen(
          epgRepositoryProvider,
          [raw, &container](const std::optional<std::shared_ptr<panel::EpgRepository>>& previous,
                            const std::shared_ptr<panel::EpgRepository>& next) {
            // The same repository reported again, or none at all, starts no pass.
            if (!next || (previous && *previous == next)) return;
            if (container.read(authProvider).status != AuthStatus::authenticated) return;
            applyCurrentStreams(container, *raw);
          });
      // A list that was loaded before this provider was created may bring no further change, so it
      // is applied here as well.
      applyCurrentStreams(container, *raw);
      return notifier;
    });

const EpgEntryFamily channelNowEpgProvider("channelNowEpgProvider", [](Ref& ref, std::int64_t id) {
  return ref.select(channelEpgProvider,
                    [id](const ChannelEpgState& s) { return entryOf(s.nowByStream, id); });
});

const EpgEntryFamily channelNextEpgProvider("channelNextEpgProvider", [](Ref& ref,
                                                                         std::int64_t id) {
  return ref.select(channelEpgProvider,
                    [id](const ChannelEpgState& s) { return entryOf(s.nextByStream, id); });
});

// Searches the whole list, not the filtered one. It reads without watching, so a caller that must
// follow the list has to watch liveStreamsProvider itself, as the grid provider below does.
std::optional<LiveStream> liveStreamForId(Ref& ref, std::int64_t streamId) {
  const auto live = ref.read(liveStreamsProvider);
  for (const auto& stream : live.streams) {
    if (stream.streamId == streamId) return stream;
  }
  return std::nullopt;
}

const EpgGridFamily streamEpgGridProvider(
    "streamEpgGridProvider", [](Ref& ref, std::int64_t id) -> QCoro::Task<std::vector<EpgEntry>> {
      auto repository = ref.watch(epgRepositoryProvider);
      // Watched only for the dependency, its value unused: the lookup below merely reads the list.
      ref.watch(liveStreamsProvider);
      if (!repository) co_return std::vector<EpgEntry>{};
      auto stream = liveStreamForId(ref, id);
      co_return co_await repository->getGridForStream(id, std::move(stream));
    });

const PlayerEpgGridFamily playerStreamEpgGridProvider(
    "playerStreamEpgGridProvider",
    [](std::int64_t id) { return std::make_unique<PlayerEpgGridNotifier>(id); });

const support::state::Provider<ClearEpgCache> clearEpgCacheProvider(
    "clearEpgCacheProvider", [](Ref& ref) -> ClearEpgCache {
      // The container is captured instead of the Ref, because the function is called after this
      // builder has returned.
      auto* container = &ref.container();
      return [container] { return clearEpgCache(*container); };
    });

}  // namespace tarvio::frame
