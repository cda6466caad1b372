#pragma once

#include <memory>
#include <string_view>

#include <QCoro/QCoroTask>

#include "support/state/provider_container.h"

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

}  // namespace tarvio::frame
