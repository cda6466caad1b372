/*
 * Filters live channels by the shared adult test, either copying a whole list without the adult
 * ones, in the same order, or picking one channel from a history.
 */
#include "data/parental/home_live_channels_filter.h"

#include "data/parental/home_activity_adult_filter.h"

namespace tarvio::data {

std::vector<LiveStream> HomeLiveChannelsFilter::stripAdult(
    const std::vector<LiveStream>& channels) {
  std::vector<LiveStream> kept;
  kept.reserve(channels.size());
  for (const auto& channel : channels) {
    if (!HomeActivityAdultFilter::isAdultLive(channel)) kept.push_back(channel);
  }
  return kept;
}

std::optional<std::pair<LiveStream, std::size_t>>
HomeLiveChannelsFilter::firstSafeFromZapHistoryEntry(const std::vector<LiveStream>& history) {
  // An empty or one-entry history skips the loop and gives none. The returned position counts in
  // the history as passed, adult entries included.
  for (std::size_t i = 1; i < history.size(); ++i) {
    if (!HomeActivityAdultFilter::isAdultLive(history[i])) return std::pair{history[i], i};
  }
  return std::nullopt;
}

}  // namespace tarvio::data
