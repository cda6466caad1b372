#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvio::frame {

// The categories of one catalogue (live, movies, series), in the repository's order (its
// virtual categories first). Immutable, replaced whole.
template <typename Category>
struct CatalogueCategoriesState {
  std::vector<Category> categories{};
  bool isLoading = false;
  std::optional<std::string> error{};  // the user-facing text of the last failed load

  // Keeps the list; the error is always replaced (none given clears it).
  CatalogueCategoriesState copyWith(std::optional<bool> loading,
                                    std::optional<std::string> failure = std::nullopt) const {
    return {categories, loading.value_or(isLoading), std::move(failure)};
  }

  bool operator==(const CatalogueCategoriesState&) const = default;
};

}  // namespace tarvio::frame
