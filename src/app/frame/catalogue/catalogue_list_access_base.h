#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/catalogue/catalogue_list_state.h"

namespace tarvio::frame {

// What the movie and series list readers share: the names of the virtual categories, and a load
// that pages the whole catalogue and reads every other category as one list. `Derived` gives
// `page` (the catalogue's pages) and `wholeCategory` (one category in full).
template <typename Derived, typename RepositoryType, typename ItemType, typename CategoryType>
struct CatalogueListAccessBase {
  using Repository = RepositoryType;
  using Item = ItemType;
  using Category = CategoryType;
  using Page = typename CatalogueListState<Item>::Page;
  static constexpr const char* kAllId = Repository::kAllId;
  static constexpr int kPageSize = Repository::kPageSize;

  static bool searchesLoadedOnly(std::string_view id) {
    return id == Repository::kFavoritesId || id == Repository::kContinueId ||
           id == Repository::kRecentlyAddedId;
  }
  static bool isVirtual(std::string_view id) { return id == kAllId || searchesLoadedOnly(id); }

  static QCoro::Task<Page> load(Repository& repository, std::string id, std::string name,
                                bool force) {
    if (id == kAllId)
      co_return co_await Derived::page(repository, std::move(id), std::move(name), 0);
    auto list = co_await Derived::wholeCategory(repository, std::move(id), std::move(name), force);
    const auto count = static_cast<std::int64_t>(list.size());
    co_return Page{std::move(list), count, false};
  }
};

}  // namespace tarvio::frame
