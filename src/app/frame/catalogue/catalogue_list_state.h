#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvio::frame {

// The items of the selected movie or series category, paged for the whole-catalogue one, and the
// search over them. Immutable, replaced whole; the screens show `filtered`.
template <typename Item>
struct CatalogueListState {
  std::vector<Item> items{};     // as loaded (for the whole catalogue: the pages so far)
  std::vector<Item> filtered{};  // the search result, or every loaded item
  bool isLoading = false;        // a first load or a search runs
  bool isLoadingMore = false;    // a further page loads
  std::optional<std::string> error{};
  std::string searchQuery{};
  std::optional<std::string> selectedCategoryId{};
  std::optional<std::string> selectedCategoryName{};
  std::int64_t totalCount = 0;  // the category's size as the repository counts it
  bool hasMore = false;

  // What copyWith changes; every field left out stays, except the error, which is always
  // replaced (left out: none).
  struct Changes {
    std::optional<std::vector<Item>> items{};
    std::optional<std::vector<Item>> filtered{};
    std::optional<bool> isLoading{};
    std::optional<bool> isLoadingMore{};
    std::optional<std::string> error{};
    std::optional<std::string> searchQuery{};
    std::optional<std::int64_t> totalCount{};
    std::optional<bool> hasMore{};
  };
  CatalogueListState copyWith(Changes changes) const {
    CatalogueListState next = *this;
    if (changes.items) next.items = std::move(*changes.items);
    if (changes.filtered) next.filtered = std::move(*changes.filtered);
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
    if (changes.searchQuery) next.searchQuery = std::move(*changes.searchQuery);
    if (changes.totalCount) next.totalCount = *changes.totalCount;
    if (changes.hasMore) next.hasMore = *changes.hasMore;
    next.error = std::move(changes.error);
    return next;
  }

  bool operator==(const CatalogueListState&) const = default;

  // One answer of the repository: a list (or a page of the whole catalogue), the category's
  // size and whether more pages follow.
  struct Page {
    std::vector<Item> items{};
    std::int64_t totalCount = 0;
    bool hasMore = false;
  };
};

}  // namespace tarvio::frame
