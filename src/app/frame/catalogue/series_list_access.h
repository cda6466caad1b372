/*
 * Adapts the series repository to the static interface that the shared list notifier and the
 * home's recently-added notifier are built on. Most calls pass straight through to the repository;
 * building a page takes two awaited queries, one for the rows and one for the total. The functions
 * hold no state and take the repository by reference, so the caller has to keep it alive until the
 * returned task has finished.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/series_repository.h"
#include "data/records/series_category.h"
#include "data/records/series_list_item.h"
#include "frame/catalogue/catalogue_list_access_base.h"

namespace tarvio::frame {

// How the list notifier reads series: the whole catalogue 200 at a time with its count, every
// other category as one list. A refresh keeps the count and hasMore it had.
struct SeriesListAccess : CatalogueListAccessBase<SeriesListAccess, catalogue::SeriesRepository,
                                                  data::SeriesListItem, data::SeriesCategory> {
  static constexpr bool kRefreshKeepsCount = true;

  static QCoro::Task<std::vector<Item>> peek(Repository& repository, std::string id,
                                             std::string name, std::optional<int> limit) {
    return repository.peekSeriesForCategory(std::move(id), std::move(name), limit);
  }
  static QCoro::Task<std::int64_t> countCached(Repository& repository, std::string id) {
    return repository.countSeriesForCategoryCached(std::move(id));
  }
  static QCoro::Task<std::vector<Item>> wholeCategory(Repository& repository, std::string id,
                                                      std::string name, bool force) {
    return repository.getSeriesForCategory(std::move(id), std::move(name), force);
  }
  // Reads the rows first and the total second, so the total is at least as recent as the rows it
  // is compared with.
  static QCoro::Task<Page> page(Repository& repository, std::string id, std::string name,
                                int offset) {
    const std::optional<int> limit = kPageSize;
    // The id is copied here because the count below still needs it; the name has no later use and
    // is moved.
    auto list = co_await repository.getSeriesForCategory(id, std::move(name), false, limit, offset);
    const auto count = co_await repository.countSeriesForCategory(std::move(id));
    // More rows remain while the end of this page lies before the total. With a total of 450,
    // offset 200 and 200 rows give 400 < 450, so true; offset 400 and 50 rows give 450 < 450, so
    // false.
    const bool more = offset + static_cast<std::int64_t>(list.size()) < count;
    co_return Page{std::move(list), count, more};
  }
  static QCoro::Task<std::vector<Item>> search(Repository& repository, std::string text,
                                               std::optional<std::string> categoryId) {
    return repository.searchSeriesItems(std::move(text), std::move(categoryId));
  }
  static std::vector<Item> filter(const std::vector<Item>& items, std::string_view text) {
    return Repository::filterSeries(items, text);
  }

  // The newest series for the home, as the repository gives them.
  static QCoro::Task<std::vector<Item>> recentFromCache(Repository& repository, int limit) {
    return repository.getRecentlyAddedSeriesFromCache(limit);
  }
  static QCoro::Task<std::vector<Item>> recentlyAdded(Repository& repository, int limit) {
    return repository.getRecentlyAddedSeries(limit);
  }
  // Series need no posters or filtering, yet this stays a coroutine because the recently-added
  // notifier awaits it in the same way as for movies.
  static QCoro::Task<std::vector<Item>> presentRecent(Repository&, std::vector<Item> series) {
    co_return series;
  }
};

}  // namespace tarvio::frame
