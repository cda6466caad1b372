/*
 * Tells whether a category id belongs to the panel's own categories or is one of four fixed ids
 * built into a list. Each of the three functions puts its list's constants into an array and
 * passes it to one shared search, so the live, movie and series answers differ only by those
 * constants.
 */
#include "frame/catalogue/navigation_memory.h"

#include <algorithm>
#include <array>

#include "catalogue/live_repository.h"
#include "catalogue/series_list_traits.h"
#include "catalogue/vod_list_traits.h"

namespace tarvio::frame {

namespace {

// An exact, case-sensitive comparison: an id that equals none of the entries counts as restorable,
// even when no such category exists.
template <std::size_t N>
bool notAmong(std::string_view id, const std::array<std::string_view, N>& synthetic) {
  return std::find(synthetic.begin(), synthetic.end(), id) == synthetic.end();
}

}  // namespace

bool isLiveBrowseRestoreCategoryId(std::string_view id) {
  using catalogue::LiveRepository;
  static constexpr std::array<std::string_view, 4> kSynthetic{
      LiveRepository::kFavoritesId, LiveRepository::kRecentId, LiveRepository::kAllChannelsId,
      LiveRepository::kCatchupId};
  return notAmong(id, kSynthetic);
}

bool isVodBrowseRestoreCategoryId(std::string_view id) {
  using catalogue::VodListTraits;
  static constexpr std::array<std::string_view, 4> kSynthetic{
      VodListTraits::kFavoritesId, VodListTraits::kContinueId, VodListTraits::kRecentlyAddedId,
      VodListTraits::kAllId};
  return notAmong(id, kSynthetic);
}

bool isSeriesBrowseRestoreCategoryId(std::string_view id) {
  using catalogue::SeriesListTraits;
  static constexpr std::array<std::string_view, 4> kSynthetic{
      SeriesListTraits::kFavoritesId, SeriesListTraits::kContinueId,
      SeriesListTraits::kRecentlyAddedId, SeriesListTraits::kAllId};
  return notAmong(id, kSynthetic);
}

}  // namespace tarvio::frame
