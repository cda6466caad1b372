#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/records/live_stream.h"
#include "data/records/series_list_item.h"
#include "data/records/top_content_item.h"
#include "data/records/top_content_response.h"
#include "data/records/vod_stream.h"
#include "frame/home/top_content_home.h"

namespace tarvio::frame {

// How the operator's top lists become home rows without the catalogue: stand-in records for
// entries the catalogue does not resolve, and the adult filters every path applies. Stateless.
class TopContentHomeRules {
 public:
  // Name and id only; a movie is an "mp4" movie, a channel a "live" stream.
  static data::VodStream moviePlaceholder(const data::TopContentItem& entry);
  static data::SeriesListItem seriesPlaceholder(const data::TopContentItem& entry);
  static data::LiveStream channelPlaceholder(const data::TopContentItem& entry);

  // An entry whose name reads adult is dropped before anything else.
  static bool passesRawFilter(const data::TopContentItem& entry);
  static std::vector<data::TopContentItem> rawFiltered(
      const std::vector<data::TopContentItem>& list);
  static std::vector<data::VodStream> filterMovies(std::vector<data::VodStream> movies);
  static std::vector<data::SeriesListItem> filterSeries(std::vector<data::SeriesListItem> series);
  static std::vector<data::LiveStream> filterChannels(
      const std::vector<data::LiveStream>& channels);

  // Stand-ins for every entry, filtered.
  static TopContentHome fastFromRaw(const data::TopContentResponse& response);
  // The catalogue's channel of each entry in order; a stand-in for a named entry it lacks.
  static std::vector<data::LiveStream> mapChannels(
      const std::vector<data::TopContentItem>& channels,
      const std::map<std::int64_t, data::LiveStream>& resolved);
  // `next` with each list that came out empty taken from `shown`: a list on screen is never
  // emptied by a later answer.
  static TopContentHome keepingShownLists(TopContentHome next, const TopContentHome& shown);
};

}  // namespace tarvio::frame
