#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include <QCoro/QCoroTask>

#include "support/state/provider_container.h"
#include "support/state/ref.h"

namespace tarvio::frame {

// The favourite toggle of one catalogue: the repository's toggle, then the lists that depend
// on it (the favourite ids, the categories for the favourites count, and the shown list when it
// is the favourites one). Nothing without a repository.
template <typename RepositoryProvider, typename IdsProvider, typename CategoriesProvider,
          typename ListProvider, typename Item>
QCoro::Task<void> toggleCatalogueFavorite(support::state::ProviderContainer& container,
                                          const RepositoryProvider& repositories,
                                          const IdsProvider& ids,
                                          const CategoriesProvider& categories,
                                          const ListProvider& list, std::string_view favoritesId,
                                          Item item) {
  auto repository = container.read(repositories);
  if (!repository) co_return;
  co_await repository->toggleFavorite(std::move(item));
  container.invalidate(ids);
  co_await container.notifier(categories).load();
  if (container.read(list).selectedCategoryId == favoritesId) {
    co_await container.notifier(list).refreshCategory();
  }
}

// The ids of the catalogue's favourites, recomputed whenever the shown list changes (a toggle
// or a reload); none without a repository. `favorites` is the repository's list method, `id`
// the item's id member.
template <typename RepositoryProvider, typename ListProvider, typename Favorites, typename Id>
QCoro::Task<std::set<std::int64_t>> catalogueFavoriteIds(support::state::Ref& ref,
                                                         const RepositoryProvider& repositories,
                                                         const ListProvider& list,
                                                         Favorites favorites, Id id) {
  auto repository = ref.watch(repositories);
  ref.watch(list);
  std::set<std::int64_t> ids;
  if (!repository) co_return ids;
  const auto items = co_await ((*repository).*favorites)();
  for (const auto& item : items) ids.insert(item.*id);
  co_return ids;
}

}  // namespace tarvio::frame
