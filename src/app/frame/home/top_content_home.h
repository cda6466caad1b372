#pragma once

#include <vector>

#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"

namespace tarvio::frame {

// The home's top movies, series and channels, in the operator's order (the newest-items
// stand-ins newest first). Immutable.
struct TopContentHome {
  std::vector<data::VodStream> movies{};
  std::vector<data::SeriesListItem> series{};
  std::vector<data::LiveStream> channels{};

  bool isEmpty() const { return movies.empty() && series.empty() && channels.empty(); }

  bool operator==(const TopContentHome&) const = default;
};

}  // namespace tarvio::frame
