/*
 * Gathers the channels of the home strip from several sources and builds the strip in one of two
 * ways. Small sources are put together directly in the strip provider; large ones go through the
 * fold provider, whose result the strip provider then turns into its data. Both gather through
 * stripSources, so they depend on the same sources, and the last two providers only hand out parts
 * of the finished strip.
 */
#include "frame/home/cosmic_home_live_providers.h"

#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/live_repository.h"
#include "frame/catalogue/live_providers.h"
#include "frame/home/cosmic_home_live_strip.h"
#include "frame/home/home_trending_providers.h"
#include "frame/home/top_content_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/settings/app_preferences_provider.h"

namespace tarvio::frame {

using catalogue::LiveRepository;
using support::state::Ref;

namespace {

constexpr std::size_t kSupplementSize = 20;
constexpr std::size_t kEnoughRecent = 10;

std::vector<data::LiveStream> firstOf(std::vector<data::LiveStream> list) {
  if (list.size() > kSupplementSize) list.resize(kSupplementSize);
  return list;
}

// The remembered category when it is a real one (not all channels, favourites or recent).
std::optional<std::string> rememberedCategory(const NavigationMemory& memory) {
  // An unset or empty id counts as no category, like the three built-in lists.
  const auto& id = memory.lastLiveCategoryId;
  if (!id || id->empty() || *id == LiveRepository::kAllChannelsId ||
      *id == LiveRepository::kFavoritesId || *id == LiveRepository::kRecentId) {
    return std::nullopt;
  }
  return id;
}

// A provider without a value yet gives an empty T. The watch makes the caller run again once the
// value arrives.
template <typename T>
T latest(Ref& ref, const support::state::FutureProvider<T>& provider) {
  return ref.watch(provider).value().value_or(T{});
}

}  // namespace

const support::state::FutureProvider<std::vector<data::LiveStream>>
    cosmicHomeLiveSupplementProvider("cosmicHomeLiveSupplementProvider",
                                     [](Ref& ref) -> QCoro::Task<std::vector<data::LiveStream>> {
                                       auto repository = ref.watch(liveRepositoryProvider);
                                       if (!repository) co_return std::vector<data::LiveStream>{};
                                       // Read, not watched, so moving between live categories does
                                       // not restart this work.
                                       const auto category =
                                           rememberedCategory(ref.read(navigationMemoryProvider));
                                       try {
                                         auto recent = co_await repository->getRecentChannels();
                                         // With 25 recent channels the first 20 are returned, with
                                         // 12 all of them. With 4 the remembered category is tried
                                         // next, or the 4 are returned when there is none.
                                         if (recent.size() >= kEnoughRecent || !category)
                                           co_return firstOf(std::move(recent));
                                         auto cached = co_await repository->peekStreamsForCategory(
                                             *category, std::nullopt);
                                         // An empty cache for the category falls back to the few
                                         // recent channels.
                                         co_return firstOf(cached.empty() ? std::move(recent)
                                                                          : std::move(cached));
                                       } catch (...) {
                                         co_return std::vector<data::LiveStream>{};
                                       }
                                     });

namespace {

// The watches are made on the caller's Ref, so whichever provider calls this is worked out again
// when one of the sources changes.
CosmicHomeLiveStripSources stripSources(Ref& ref) {
  return {.liveStreams = ref.watch(liveStreamsProvider).streams,
          .recentChannels = latest(ref, recentChannelsProvider),
          .supplement = latest(ref, cosmicHomeLiveSupplementProvider),
          .topChannels = ref.watch(topContentHomeProvider).channels,
          .trendingStreams = latest(ref, homeTrendingLiveStreamsProvider)};
}

}  // namespace

const support::state::FutureProvider<HomeLiveStripFoldMemo::FoldedPtr>
    cosmicHomeLiveStripFoldProvider("cosmicHomeLiveStripFoldProvider", [](Ref& ref) {
      auto groups = ref.watch(liveChannelGroupServiceProvider);
      // Worked out before the call below, which moves groups away.
      auto priority = homeLiveStripPriorityEpgIds(*groups);
      return foldCosmicHomeLiveStrip(std::move(groups), stripSources(ref), std::move(priority));
    });

const support::state::Provider<CosmicHomeLiveStripData> cosmicHomeLiveStripProvider(
    "cosmicHomeLiveStripProvider", [](Ref& ref) {
      const auto groups = ref.watch(liveChannelGroupServiceProvider);
      const auto sources = stripSources(ref);
      const auto ranks = latest(ref, homeTrendingLiveRanksProvider);
      const auto priority = homeLiveStripPriorityEpgIds(*groups);
      // The fold provider is watched only past this point, so small lists do not depend on it.
      if (!isLargeCosmicHomeLiveStrip(sources)) {
        return buildCosmicHomeLiveStrip(*groups, sources.liveStreams, sources.recentChannels,
                                        sources.supplement, sources.topChannels, ranks,
                                        sources.trendingStreams, priority);
      }
      // A large list is folded behind the loop; the last strip stays until it is done.
      const auto fold = ref.watch(cosmicHomeLiveStripFoldProvider);
      // Two cases give an empty strip: no fold has completed yet, or the completed one holds a
      // null pointer.
      if (!fold.value() || !*fold.value()) return CosmicHomeLiveStripData{};
      // The ranks join only here and are no input of the fold, so a change of ranks alone reuses
      // the folded list.
      return cosmicHomeLiveStripOf(*groups, **fold.value(), ranks, priority);
    });

const support::state::Provider<std::vector<data::LiveStream>> cosmicHomeLiveChannelsProvider(
    "cosmicHomeLiveChannelsProvider",
    [](Ref& ref) { return ref.watch(cosmicHomeLiveStripProvider).channels; });

const support::state::Provider<std::map<std::int64_t, int>> cosmicHomeLiveTrendingRanksProvider(
    "cosmicHomeLiveTrendingRanksProvider",
    [](Ref& ref) { return ref.watch(cosmicHomeLiveStripProvider).trendingRanks; });

}  // namespace tarvio::frame
