/*
 * Adapts the movie repository to the static interface used by the shared list notifier and the
 * home's recently-added notifier. List calls are forwarded with their arguments moved along, and a
 * page is the repository's answer repacked. The home's movies take a longer path: a cached or
 * fresh list is given posters and then filtered before it is shown. The repository is taken by
 * reference and has to stay alive until the returned task is done.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/vod_repository.h"
#include "data/records/vod_category.h"
#include "data/records/vod_stream.h"
#include "frame/catalogue/catalogue_list_access_base.h"

namespace tarvio::frame {

// How the list notifier reads movies: the whole catalogue in the repository's pages, every
// other category as one list.
struct VodMoviesListAccess : CatalogueListAccessBase<VodMoviesListAccess, catalogue::VodRepository,
                                                     data::VodStream, data::VodCategory> {
  static constexpr bool kRefreshKeepsCount = false;

  static QCoro::Task<std::vector<Item>> peek(Repository& repository, std::string id,
                                             std::string name, std::optional<int> limit) {
    return repository.peekMoviesForCategory(std::move(id), std::move(name), limit);
  }
  static QCoro::Task<std::int64_t> countCached(Repository& repository, std::string id) {
    return repository.countMoviesForCategoryCached(std::move(id));
  }
  static QCoro::Task<std::vector<Item>> wholeCategory(Repository& repository, std::string id,
                                                      std::string name, bool force) {
    return repository.getMoviesForCategory(std::move(id), std::move(name), force);
  }
  // The total and the flag for more pages come with the rows in one answer, so nothing is computed
  // from the offset here, unlike for series.
  static QCoro::Task<Page> page(Repository& repository, std::string id, std::string name,
                                int offset) {
    auto answer = co_await repository.getMoviesPage(std::move(id), std::move(name), offset);
    co_return Page{std::move(answer.movies), answer.totalCount, answer.hasMore};
  }
  static QCoro::Task<std::vector<Item>> search(Repository& repository, std::string text,
                                               std::optional<std::string> categoryId) {
    return repository.searchMovies(std::move(text), std::move(categoryId));
  }
  static std::vector<Item> filter(const std::vector<Item>& items, std::string_view text) {
    return Repository::filterMovies(items, text);
  }

  // The newest movies for the home, with posters, the football event's recordings left out.
  static constexpr std::string_view kExcludedRecentName = "FIFA.World.Cup.2026";
  // Matches the exact text anywhere in the name, with case and dots: "FIFA.World.Cup.2026.Final"
  // is left out, "FIFA World Cup 2026 Final" stays.
  static bool isExcludedRecentlyAdded(const Item& movie) {
    return movie.name.find(kExcludedRecentName) != std::string::npos;
  }
  // Works on its own copy and keeps the order of the movies that remain.
  static std::vector<Item> filterRecentlyAdded(std::vector<Item> movies) {
    std::erase_if(movies, isExcludedRecentlyAdded);
    return movies;
  }
  static QCoro::Task<std::vector<Item>> recentFromCache(Repository& repository, int limit) {
    return repository.getRecentlyAddedMoviesFromCache(limit);
  }
  static QCoro::Task<std::vector<Item>> recentlyAdded(Repository& repository, int limit) {
    return repository.getRecentlyAddedMovies(limit);
  }
  static QCoro::Task<std::vector<Item>> presentRecent(Repository& repository,
                                                      std::vector<Item> movies) {
    // The limit was applied when the list was read, and removed movies are not replaced: 50 read
    // with 3 excluded gives 47 shown. If all are excluded the result is empty, and a refresh
    // behind a cached list then publishes nothing. Filtering runs after the poster step, so it
    // sees the names as that step returns them.
    co_return filterRecentlyAdded(co_await repository.enrichMoviesWithPosters(std::move(movies)));
  }
};

}  // namespace tarvio::frame
