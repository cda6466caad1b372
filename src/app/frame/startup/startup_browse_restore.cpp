/*
 * Chooses and opens one category in each of the live, movie and series lists, then fills the guide
 * for the live channels. apply runs restoreList for the three lists side by side; each takes the
 * remembered category or asks firstWithItems, and selects it through the list's notifier. The
 * category providers must already be loaded, because a list without categories is left alone.
 * After its waits, restoreList checks a life token held by the container before it touches that
 * container again. The public first...WithItems methods use the same search without selecting
 * anything.
 */
#include "frame/startup/startup_browse_restore.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/coro/all_of.h"
#include "support/coro/life_token.h"

namespace tarvio::frame {

namespace {

using catalogue::LiveRepository;
using catalogue::SeriesRepository;
using catalogue::VodRepository;
using support::state::ProviderContainer;

using MayRestore = bool (*)(std::string_view);

// Live peeks read a category's whole cached list; movies and series ask for one item.
QCoro::Task<bool> hasItems(std::shared_ptr<LiveRepository> repository,
                           data::LiveCategory category) {
  const auto items =
      co_await repository->peekStreamsForCategory(category.categoryId, category.categoryName);
  co_return !items.empty();
}
// The limit of 1 is enough here, as only the presence of an item matters.
QCoro::Task<bool> hasItems(std::shared_ptr<VodRepository> repository, data::VodCategory category) {
  const auto items =
      co_await repository->peekMoviesForCategory(category.categoryId, category.categoryName, 1);
  co_return !items.empty();
}
QCoro::Task<bool> hasItems(std::shared_ptr<SeriesRepository> repository,
                           data::SeriesCategory category) {
  const auto items =
      co_await repository->peekSeriesForCategory(category.categoryId, category.categoryName, 1);
  co_return !items.empty();
}

// Peeks one category after another in list order and stops at the first with items. If none has
// any, the fallbacks below still name a category, so a result doesn't prove that something is
// cached. Example with peekOwn false: of a virtual category, "5" without items and "7" with items,
// "7" is chosen; if "7" is empty too, the answer is "5".
template <class Repository, class Category>
QCoro::Task<std::optional<Category>> firstWithItems(std::shared_ptr<Repository> repository,
                                                    std::vector<Category> categories,
                                                    MayRestore mayRestore, bool peekOwn) {
  // Without a repository there is no answer at all, not even a fallback from the list.
  if (!repository) co_return std::nullopt;
  // A category is the list's own when it is marked virtual or when mayRestore refuses its id;
  // either is enough.
  const auto own = [&](const Category& category) {
    return category.isVirtual || !mayRestore(category.categoryId);
  };
  for (const auto& category : categories) {
    // With peekOwn true such a category can win if it holds items, yet the fallback below still
    // prefers one of the panel's.
    if (!peekOwn && own(category)) continue;
    auto peeking = hasItems(repository, category);
    if (co_await std::move(peeking)) co_return category;
  }
  const auto panels = std::find_if(categories.begin(), categories.end(),
                                   [&](const Category& category) { return !own(category); });
  if (panels != categories.end()) co_return *panels;
  if (!categories.empty()) co_return categories.front();
  co_return std::nullopt;
}

bool showsItems(const LiveStreamsState& state) { return !state.streams.empty(); }
template <class Item>
bool showsItems(const CatalogueListState<Item>& state) {
  return !state.items.empty();
}

// Goes with its container: a restore that waited reads nothing of a container that went meanwhile.
const support::state::Provider<std::shared_ptr<support::LifeToken>> restoreLifeProvider(
    "restoreLifeProvider",
    [](support::state::Ref&) { return std::make_shared<support::LifeToken>(); });

// One list: the remembered category while it may be restored and is listed, else the first with
// cached items; a remembered one that turns out empty gives way to the first with items.
template <class Repository, class CategoriesProvider, class ListProvider>
QCoro::Task<void> restoreList(ProviderContainer& c, std::shared_ptr<Repository> repository,
                              const CategoriesProvider& categoriesProvider,
                              const ListProvider& listProvider,
                              std::optional<std::string> remembered, MayRestore mayRestore,
                              bool peekOwn) {
  // Taken before the first wait, while the container is certain to exist. The token lives in the
  // container, so the watch expires together with it.
  const support::LifeToken::Watch life = c.read(restoreLifeProvider)->watch();
  // A copy, since the provider's state may change during the waits below, while the search and the
  // candidate should rest on one list.
  const auto categories = c.read(categoriesProvider).categories;
  if (categories.empty()) co_return;
  using Category = typename std::decay_t<decltype(categories)>::value_type;
  std::optional<Category> candidate;
  // A remembered id that may not be restored, or that this list doesn't contain, leaves the
  // candidate empty and leads to the search.
  if (remembered && mayRestore(*remembered)) {
    const auto it = std::find_if(categories.begin(), categories.end(), [&](const auto& category) {
      return category.categoryId == *remembered;
    });
    if (it != categories.end()) candidate = *it;
  }
  if (!candidate) {
    auto finding = firstWithItems(repository, categories, mayRestore, peekOwn);
    candidate = co_await std::move(finding);
  }
  // The expiry has to be tested before c is used again, as the search above may have waited.
  if (!candidate || life.expired()) co_return;
  auto selecting = c.notifier(listProvider).selectCategory(*candidate);
  co_await std::move(selecting);
  // The order matters: the expiry comes first, so that the list isn't read from a container that
  // has gone. The second try is made only when an id was remembered; otherwise the first choice
  // already came from the search.
  if (life.expired() || showsItems(c.read(listProvider)) || !remembered) co_return;
  auto again = firstWithItems(repository, categories, mayRestore, peekOwn);
  const auto second = co_await std::move(again);
  // Finding the same category again ends the restore, which avoids selecting an empty category
  // twice.
  if (!second || second->categoryId == candidate->categoryId || life.expired()) co_return;
  auto reselecting = c.notifier(listProvider).selectCategory(*second);
  co_await std::move(reselecting);
}

}  // namespace

QCoro::Task<std::optional<data::LiveCategory>> StartupBrowseRestore::firstLiveCategoryWithItems(
    std::shared_ptr<LiveRepository> repository, std::vector<data::LiveCategory> categories) {
  // Passes false for peekOwn: live categories of the list's own are never peeked, though one can
  // still be returned when the list holds nothing else.
  auto finding = firstWithItems(std::move(repository), std::move(categories),
                                &isLiveBrowseRestoreCategoryId, false);
  co_return co_await std::move(finding);
}

QCoro::Task<std::optional<data::VodCategory>> StartupBrowseRestore::firstMovieCategoryWithItems(
    std::shared_ptr<VodRepository> repository, std::vector<data::VodCategory> categories) {
  // Passes true, so a virtual category with cached movies is returned if it comes first in the
  // list.
  auto finding = firstWithItems(std::move(repository), std::move(categories),
                                &isVodBrowseRestoreCategoryId, true);
  co_return co_await std::move(finding);
}

QCoro::Task<std::optional<data::SeriesCategory>> StartupBrowseRestore::firstSeriesCategoryWithItems(
    std::shared_ptr<SeriesRepository> repository, std::vector<data::SeriesCategory> categories) {
  auto finding = firstWithItems(std::move(repository), std::move(categories),
                                &isSeriesBrowseRestoreCategoryId, true);
  co_return co_await std::move(finding);
}

QCoro::Task<void> StartupBrowseRestore::apply(ProviderContainer& c) {
  if (c.read(authProvider).status != AuthStatus::authenticated) co_return;
  // One copy of the memory serves all three lists, so selections made during the restore don't
  // change what the others remember.
  const auto memory = c.read(navigationMemoryProvider);
  // The tasks start as they are pushed, so the three restores overlap and allOf only gathers their
  // ends.
  std::vector<QCoro::Task<void>> restores;
  restores.push_back(restoreList(c, c.read(liveRepositoryProvider), liveCategoriesProvider,
                                 liveStreamsProvider, memory.lastLiveCategoryId,
                                 &isLiveBrowseRestoreCategoryId, false));
  restores.push_back(restoreList(c, c.read(vodRepositoryProvider), vodCategoriesProvider,
                                 vodMoviesProvider, memory.lastVodMovieCategoryId,
                                 &isVodBrowseRestoreCategoryId, true));
  restores.push_back(restoreList(c, c.read(seriesRepositoryProvider), seriesCategoriesProvider,
                                 seriesListProvider, memory.lastSeriesCategoryId,
                                 &isSeriesBrowseRestoreCategoryId, true));
  auto restoring = support::allOf(std::move(restores));
  co_await std::move(restoring);

  // Now and next for the channels the live list shows, from the guide cache.
  const auto& live = c.read(liveStreamsProvider);
  // Copied before the wait below. An empty filtered list means the full one is used, so the guide
  // is prepared even when no filter has produced a result.
  auto visible = live.filtered.empty() ? live.streams : live.filtered;
  if (visible.empty()) co_return;
  auto applying = c.notifier(channelEpgProvider).applyStreams(std::move(visible));
  co_await std::move(applying);
}

}  // namespace tarvio::frame
