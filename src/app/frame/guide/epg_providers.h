#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "frame/guide/channel_epg_notifier.h"
#include "frame/guide/player_epg_grid_notifier.h"
#include "panel/guide/epg_repository.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/family.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The signed-in account's guide; none without a session.
extern const support::state::Provider<std::shared_ptr<panel::EpgRepository>> epgRepositoryProvider;
// The pause between the slow batches of the guide refresh (tests shorten it).
extern const support::state::Provider<std::chrono::milliseconds> channelEpgSlowPauseProvider;
// Now and next of the shown channels: cleared and refilled from the cache on an account change,
// applied again whenever the live list changes.
extern const support::state::StateNotifierProvider<ChannelEpgNotifier> channelEpgProvider;

using EpgEntryFamily = support::state::Family<
    support::state::Provider<std::optional<data::EpgEntry>>, std::int64_t,
    std::function<std::optional<data::EpgEntry>(support::state::Ref&, std::int64_t)>>;
// One channel's entry; a tile that watches it hears only changes of that entry.
extern const EpgEntryFamily channelNowEpgProvider;
extern const EpgEntryFamily channelNextEpgProvider;

using EpgGridFamily = support::state::Family<
    support::state::FutureProvider<std::vector<data::EpgEntry>>, std::int64_t,
    std::function<QCoro::Task<std::vector<data::EpgEntry>>(support::state::Ref&, std::int64_t)>>;
extern const EpgGridFamily streamEpgGridProvider;

using PlayerEpgGridFamily =
    support::state::Family<support::state::AsyncNotifierProvider<PlayerEpgGridNotifier>,
                           std::int64_t,
                           std::function<std::unique_ptr<PlayerEpgGridNotifier>(std::int64_t)>>;
extern const PlayerEpgGridFamily playerStreamEpgGridProvider;

// Empties the account's guide caches, the shown maps and every channel's grid.
using ClearEpgCache = std::function<QCoro::Task<void>()>;
extern const support::state::Provider<ClearEpgCache> clearEpgCacheProvider;
QCoro::Task<void> clearEpgCache(support::state::ProviderContainer& container);

// The first shown channel with that stream id, if any.
std::optional<data::LiveStream> liveStreamForId(support::state::Ref& ref, std::int64_t streamId);

}  // namespace tarvio::frame
