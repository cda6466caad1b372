/*
 * Plain value holding the three result lists, the query and a loading flag, compared field by
 * field.
 */
#pragma once

#include <string>
#include <vector>

#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"

namespace tarvio::shell {

// What global search found; replaced whole.
struct GlobalSearchResults {
  std::vector<data::LiveStream> live;
  std::vector<data::VodStream> movies;
  std::vector<data::SeriesListItem> series;
  bool isLoading = false;
  std::string query;  // as typed, not trimmed

  // Leaves this object unchanged and carries its three lists over, so earlier results remain while
  // a new search runs.
  GlobalSearchResults copyWith(bool loading, std::string text) const {
    GlobalSearchResults next = *this;
    next.isLoading = loading;
    next.query = std::move(text);
    return next;
  }
  bool operator==(const GlobalSearchResults&) const = default;
};

}  // namespace tarvio::shell
