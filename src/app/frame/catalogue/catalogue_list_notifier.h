#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/errors/user_facing_error.h"
#include "frame/catalogue/catalogue_list_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

// The items of the selected movie or series category: the cached list at once with a refresh
// behind it, or the panel's; pages of the whole catalogue; search. Every answer carries the
// generation it started in: one that arrives after another selection, a refresh, a reset or a
// later search is dropped, and a page joins only the list it was asked for. A repository
// replaced meanwhile (new backend, sort switch) is asked again. UI thread only.
//
// Traits gives Repository, Item, Category, kAllId, kPageSize, kRefreshKeepsCount, and over a
// Repository&: peek(id, name, limit), countCached(id), load(id, name, force) (the whole catalogue's
// first page whatever force says), page(id, name, offset), search(text, categoryId), plus
// filter(items, text), isVirtual(id) and searchesLoadedOnly(id).
template <typename Traits>
class CatalogueListNotifier
    : public support::state::StateNotifier<CatalogueListState<typename Traits::Item>> {
 public:
  using Repository = typename Traits::Repository;
  using Item = typename Traits::Item;
  using Category = typename Traits::Category;
  using State = CatalogueListState<Item>;
  using Page = typename State::Page;
  using RepositoryOf = std::function<std::shared_ptr<Repository>()>;
  // The categories' ordinary load, so their counts follow a refreshed list.
  using ReloadCategories = std::function<QCoro::Task<void>()>;

  CatalogueListNotifier(RepositoryOf repository, ReloadCategories reloadCategories)
      : support::state::StateNotifier<State>(State{}),
        m_repository(std::move(repository)),
        m_reloadCategories(std::move(reloadCategories)) {}

  QCoro::Task<void> selectCategory(Category category) {
    auto repository = m_repository();
    if (!repository) co_return;
    const auto& now = this->state();
    if (now.selectedCategoryId == category.categoryId && !now.filtered.empty() && !now.isLoading) {
      co_return;
    }
    const support::LifeToken::Watch life = m_life.watch();
    const std::uint64_t generation = ++m_generation;
    const std::string id = category.categoryId;
    const std::string name = category.categoryName;
    const bool all = id == Traits::kAllId;
    std::vector<Item> cached;
    std::int64_t count = 0;
    try {
      const std::optional<int> limit =
          all ? std::optional<int>(Traits::kPageSize) : std::optional<int>();
      cached = co_await Traits::peek(*repository, id, name, limit);
      if (life.expired()) co_return;
      if (!cached.empty()) count = co_await Traits::countCached(*repository, id);
    } catch (...) {
      cached.clear();  // an unreadable cache is an empty one: the panel is asked
    }
    if (life.expired() || generation != m_generation) co_return;
    if (m_repository() != repository) {
      co_await selectCategory(std::move(category));
      co_return;
    }
    if (!cached.empty()) {
      const bool more = all && static_cast<std::int64_t>(cached.size()) < count;
      showList(id, name, Page{std::move(cached), count, more});
      refreshCategoryInBackground(std::move(category));
      co_return;
    }
    this->setState(
        State{.isLoading = true, .selectedCategoryId = id, .selectedCategoryName = name});
    Loaded loaded = co_await loadCatching(*repository, id, name, true);
    const std::exception_ptr failure = loaded.failure;
    Page answer = std::move(loaded.answer);
    switch (fateOf(life, generation, repository)) {
      case Fate::drop:
        co_return;
      case Fate::askAgain:
        co_await selectCategory(std::move(category));
        co_return;
      case Fate::publish:
        break;
    }
    if (failure) {
      showFailure(failure);
      co_return;
    }
    showList(id, name, std::move(answer));
  }

  // The repository's list (its cache, the panel only when nothing is cached); silent, and
  // dropped once anything else has changed the list.
  QCoro::Task<void> refreshCategoryInBackground(Category category) {
    auto repository = m_repository();
    if (!repository || this->state().selectedCategoryId != category.categoryId) co_return;
    const support::LifeToken::Watch life = m_life.watch();
    const std::uint64_t generation = m_generation;
    try {
      auto answer =
          co_await Traits::load(*repository, category.categoryId, category.categoryName, false);
      if (fateOf(life, generation, repository) != Fate::publish) co_return;
      const auto& now = this->state();
      if (now.isLoadingMore || now.items.size() > answer.items.size()) co_return;  // paged on
      auto filtered = Traits::filter(answer.items, now.searchQuery);
      this->setState(now.copyWith({.items = std::move(answer.items),
                                   .filtered = std::move(filtered),
                                   .totalCount = answer.totalCount,
                                   .hasMore = answer.hasMore}));
    } catch (...) {
      // Silent: the cached list stays.
    }
  }

  // Reads the selected list again (the panel's for real categories, the repository's own for
  // the virtual ones), then the categories.
  QCoro::Task<void> refreshCategory() {
    auto repository = m_repository();
    if (!repository || !this->state().selectedCategoryId) co_return;
    const support::LifeToken::Watch life = m_life.watch();
    const std::uint64_t generation = ++m_generation;
    const std::string id = *this->state().selectedCategoryId;
    const std::string name = this->state().selectedCategoryName.value_or("");
    this->setState(this->state().copyWith({.isLoading = true, .isLoadingMore = false}));
    Loaded loaded = co_await loadCatching(*repository, id, name, !Traits::isVirtual(id));
    const std::exception_ptr failure = loaded.failure;
    Page answer = std::move(loaded.answer);
    switch (fateOf(life, generation, repository)) {
      case Fate::drop:
        co_return;
      case Fate::askAgain:
        co_await refreshCategory();
        co_return;
      case Fate::publish:
        break;
    }
    if (failure) {
      showFailure(failure);
      co_return;
    }
    auto filtered = Traits::filter(answer.items, this->state().searchQuery);
    auto changes = typename State::Changes{
        .items = std::move(answer.items), .filtered = std::move(filtered), .isLoading = false};
    if (Traits::kRefreshKeepsCount) {
      // The count stays; the first page again leaves the rest to be paged in once more.
      changes.hasMore = id == Traits::kAllId &&
                        static_cast<std::int64_t>(changes.items->size()) < this->state().totalCount;
    } else {
      changes.totalCount = answer.totalCount;
      changes.hasMore = answer.hasMore;
    }
    this->setState(this->state().copyWith(std::move(changes)));
    co_await m_reloadCategories();
  }

  // The next page of the whole catalogue; a failed page keeps the pages so far and hasMore.
  QCoro::Task<void> loadMore() {
    auto repository = m_repository();
    const auto& now = this->state();
    if (!repository || !now.hasMore || now.isLoadingMore || now.isLoading ||
        !now.selectedCategoryId) {
      co_return;
    }
    const support::LifeToken::Watch life = m_life.watch();
    const std::uint64_t generation = m_generation;
    const std::string id = *now.selectedCategoryId;
    const std::string name = now.selectedCategoryName.value_or("");
    const int offset = static_cast<int>(now.items.size());
    this->setState(now.copyWith({.isLoadingMore = true}));
    std::exception_ptr failure;
    Page page;
    try {
      page = co_await Traits::page(*repository, id, name, offset);
    } catch (...) {
      failure = std::current_exception();
    }
    const Fate fate = fateOf(life, generation, repository);
    if (fate == Fate::drop) co_return;
    const auto& current = this->state();
    if (fate == Fate::askAgain || static_cast<int>(current.items.size()) != offset) {
      // The list changed under the page: it joins nothing; the next scroll asks again.
      this->setState(current.copyWith({.isLoadingMore = false, .error = current.error}));
      co_return;
    }
    if (failure) {
      this->setState(current.copyWith(
          {.isLoadingMore = false, .error = data::UserFacingError::message(failure)}));
      co_return;
    }
    auto list = current.items;
    list.insert(list.end(), page.items.begin(), page.items.end());
    auto filtered = current.searchQuery.empty() ? list : Traits::filter(list, current.searchQuery);
    this->setState(current.copyWith({.items = std::move(list),
                                     .filtered = std::move(filtered),
                                     .isLoadingMore = false,
                                     .totalCount = page.totalCount,
                                     .hasMore = page.hasMore}));
  }

  // The favourites, continue and recently added lists search what is loaded; every other
  // selection (none included) asks the repository, falling back to the loaded list. An older
  // search never replaces a newer one.
  QCoro::Task<void> search(std::string query) {
    auto repository = m_repository();
    if (!repository) co_return;
    const support::LifeToken::Watch life = m_life.watch();
    const std::uint64_t generation = m_generation;
    const std::uint64_t turn = ++m_searches;
    const std::string q = support::text::trimmed(query);
    this->setState(this->state().copyWith({.isLoading = !q.empty(), .searchQuery = query}));
    const auto selected = this->state().selectedCategoryId;
    if (q.empty()) {
      this->setState(this->state().copyWith({.filtered = this->state().items, .isLoading = false}));
      co_return;
    }
    if (selected && Traits::searchesLoadedOnly(*selected)) {
      this->setState(this->state().copyWith(
          {.filtered = Traits::filter(this->state().items, q), .isLoading = false}));
      co_return;
    }
    std::optional<std::string> categoryId;
    if (selected && *selected != Traits::kAllId) categoryId = selected;
    std::exception_ptr failure;
    std::vector<Item> results;
    try {
      results = co_await Traits::search(*repository, q, categoryId);
    } catch (...) {
      failure = std::current_exception();
    }
    if (life.expired() || turn != m_searches) co_return;
    const Fate fate = fateOf(life, generation, repository);
    if (fate == Fate::drop) co_return;
    if (fate == Fate::askAgain) {
      co_await search(std::move(query));
      co_return;
    }
    if (failure) {
      showFailure(failure);
      co_return;
    }
    if (results.empty() && !this->state().items.empty()) {
      results = Traits::filter(this->state().items, q);
    }
    this->setState(this->state().copyWith({.filtered = std::move(results), .isLoading = false}));
  }

  void clearSelection() {
    ++m_generation;
    ++m_searches;
    this->setState(State{});
  }
  // Back to the initial state, dropping every answer on its way (an account switch).
  void reset() {
    ++m_generation;
    ++m_searches;
    if (this->state() != State{}) this->setState(State{});
  }

  support::LifeToken::Watch lifeToken() const { return m_life.watch(); }

 private:
  // A newly selected list, unfiltered.
  void showList(const std::string& id, const std::string& name, Page page) {
    auto filtered = page.items;
    this->setState(State{.items = std::move(page.items),
                         .filtered = std::move(filtered),
                         .selectedCategoryId = id,
                         .selectedCategoryName = name,
                         .totalCount = page.totalCount,
                         .hasMore = page.hasMore});
  }
  // A list's load, its failure caught for the state to show.
  struct Loaded {
    Page answer;
    std::exception_ptr failure;
  };
  static QCoro::Task<Loaded> loadCatching(Repository& repository, std::string id, std::string name,
                                          bool force) {
    Loaded loaded;
    try {
      loaded.answer = co_await Traits::load(repository, std::move(id), std::move(name), force);
    } catch (...) {
      loaded.failure = std::current_exception();
    }
    co_return loaded;
  }
  void showFailure(const std::exception_ptr& failure) {
    this->setState(this->state().copyWith(
        {.isLoading = false, .error = data::UserFacingError::message(failure)}));
  }

  enum class Fate { publish, drop, askAgain };
  Fate fateOf(const support::LifeToken::Watch& life, std::uint64_t generation,
              const std::shared_ptr<Repository>& repository) const {
    if (life.expired() || generation != m_generation) return Fate::drop;
    const auto now = m_repository();
    if (now == repository) return Fate::publish;
    return now ? Fate::askAgain : Fate::drop;
  }

  RepositoryOf m_repository;
  ReloadCategories m_reloadCategories;
  std::uint64_t m_generation = 0;  // selections, refreshes and resets so far
  std::uint64_t m_searches = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
