#pragma once

#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"

namespace tarvio::data {

// The adult test of one catalogue record: its flag, its category name and its name.
class HomeActivityAdultFilter {
 public:
  static bool isAdultVod(const VodStream& movie);
  static bool isAdultSeries(const SeriesListItem& series);
  static bool isAdultLive(const LiveStream& channel);
};

}  // namespace tarvio::data
