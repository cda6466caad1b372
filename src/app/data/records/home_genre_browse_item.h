#pragma once

#include <cstdint>
#include <optional>

#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"

namespace tarvio::data {

// One entry of a home genre row: the repository sets either the movie or the series.
struct HomeGenreBrowseItem {
  std::optional<VodStream> movie{};
  std::optional<SeriesListItem> series{};

  // The movie's added time when it holds a movie, else the series' last-modified time (0 when it
  // holds neither).
  std::int64_t sortKey() const;

  bool operator==(const HomeGenreBrowseItem&) const = default;
};

}  // namespace tarvio::data
