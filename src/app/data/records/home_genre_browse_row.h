#pragma once

#include <string>
#include <vector>

#include "data/records/home_genre_browse_item.h"

namespace tarvio::data {

// One genre row of the home screen.
struct HomeGenreBrowseRow {
  std::string label{};
  std::vector<HomeGenreBrowseItem> items{};

  bool operator==(const HomeGenreBrowseRow&) const = default;
};

}  // namespace tarvio::data
