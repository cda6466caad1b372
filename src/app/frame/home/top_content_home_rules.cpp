/*
 * Turns the operator's raw top lists into home rows, with or without catalogue matches. Raw
 * entries are first sifted by name, then become records of their own type. The quick path runs the
 * typed adult filters over those records as well. A later result can be merged with the rows on
 * screen list by list. Nothing is kept between calls, so each result depends on the arguments
 * alone.
 */
#include "frame/home/top_content_home_rules.h"

#include <algorithm>
#include <utility>

#include "catalogue/series_list_traits.h"
#include "catalogue/vod_list_traits.h"
#include "data/parental/adult_content_detector.h"
#include "data/parental/home_activity_adult_filter.h"
#include "data/parental/home_live_channels_filter.h"

namespace tarvio::frame {

using data::LiveStream;
using data::SeriesListItem;
using data::TopContentItem;
using data::VodStream;

data::VodStream TopContentHomeRules::moviePlaceholder(const TopContentItem& entry) {
  return catalogue::VodListTraits::placeholder(entry);
}

data::SeriesListItem TopContentHomeRules::seriesPlaceholder(const TopContentItem& entry) {
  return catalogue::SeriesListTraits::placeholder(entry);
}

data::LiveStream TopContentHomeRules::channelPlaceholder(const TopContentItem& entry) {
  LiveStream channel;
  channel.name = entry.name;
  channel.streamId = entry.streamId;
  channel.streamType = "live";
  return channel;
}

bool TopContentHomeRules::passesRawFilter(const TopContentItem& entry) {
  return !data::AdultContentDetector::isAdultText(entry.name);
}

std::vector<TopContentItem> TopContentHomeRules::rawFiltered(
    const std::vector<TopContentItem>& list) {
  std::vector<TopContentItem> kept;
  kept.reserve(list.size());
  // Copying keeps the operator's order, which is the order of the rows; list.size() is only an
  // upper bound for the reserve.
  std::ranges::copy_if(list, std::back_inserter(kept), passesRawFilter);
  return kept;
}

std::vector<VodStream> TopContentHomeRules::filterMovies(std::vector<VodStream> movies) {
  // The vector is taken by value, so a caller that moves it in has it filtered in place without a
  // copy of the records.
  std::erase_if(movies, data::HomeActivityAdultFilter::isAdultVod);
  return movies;
}

std::vector<SeriesListItem> TopContentHomeRules::filterSeries(std::vector<SeriesListItem> series) {
  std::erase_if(series, data::HomeActivityAdultFilter::isAdultSeries);
  return series;
}

std::vector<LiveStream> TopContentHomeRules::filterChannels(
    const std::vector<LiveStream>& channels) {
  return data::HomeLiveChannelsFilter::stripAdult(channels);
}

// Filters twice on purpose: the raw pass sees just the entry's name, while the second pass applies
// the checks made for finished movie, series and channel records.
TopContentHome TopContentHomeRules::fastFromRaw(const data::TopContentResponse& response) {
  TopContentHome home;
  for (const auto& entry : rawFiltered(response.movies)) {
    home.movies.push_back(moviePlaceholder(entry));
  }
  for (const auto& entry : rawFiltered(response.series)) {
    home.series.push_back(seriesPlaceholder(entry));
  }
  for (const auto& entry : rawFiltered(response.channels)) {
    home.channels.push_back(channelPlaceholder(entry));
  }
  home.movies = filterMovies(std::move(home.movies));
  home.series = filterSeries(std::move(home.series));
  home.channels = filterChannels(home.channels);
  return home;
}

std::vector<LiveStream> TopContentHomeRules::mapChannels(
    const std::vector<TopContentItem>& channels,
    const std::map<std::int64_t, LiveStream>& resolved) {
  std::vector<LiveStream> out;
  for (const auto& entry : channels) {
    if (!passesRawFilter(entry)) continue;
    if (const auto hit = resolved.find(entry.streamId); hit != resolved.end()) {
      out.push_back(hit->second);
    } else if (!entry.name.empty()) {
      out.push_back(channelPlaceholder(entry));
    }
  }
  return out;
}

// Each list is decided separately. If next has 0 movies and 4 series while 10 of each are shown,
// the result has the 10 shown movies and the 4 new series. A list empty on both sides stays empty.
TopContentHome TopContentHomeRules::keepingShownLists(TopContentHome next,
                                                      const TopContentHome& shown) {
  if (next.movies.empty()) next.movies = shown.movies;
  if (next.series.empty()) next.series = shown.series;
  if (next.channels.empty()) next.channels = shown.channels;
  return next;
}

}  // namespace tarvio::frame
