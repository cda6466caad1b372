#pragma once

#include <optional>
#include <vector>

#include "data/records/home_genre_browse_row.h"

namespace tarvio::data {

// The home screen's genre browse content, as the home genre repository hands it over.
struct HomeGenreBrowseData {
  std::optional<HomeGenreBrowseRow> recommendations{};
  std::vector<HomeGenreBrowseRow> rows{};

  // No recommendations row and no rows; a recommendations row without items still counts.
  bool isEmpty() const;

  bool operator==(const HomeGenreBrowseData&) const = default;
};

}  // namespace tarvio::data
