/*
 * Checks which category ids each of the three lists refuses to restore, and how a remembered item
 * id becomes a list index. Both tests walk a table of cases, and SCOPED_TRACE names the row that
 * fails.
 */
#include "frame/catalogue/navigation_memory.h"

#include <vector>

#include <gtest/gtest.h>

using namespace tarvio::frame;

namespace {

// Each predicate refuses its own list's reserved ids and accepts the other lists'. The upper-case
// spelling passes all three, so matching is case-sensitive.
TEST(NavigationMemory, OnlyTheListsOwnCategoriesAreNeverRestored) {
  struct Case {
    const char* id;
    bool live;
    bool vod;
    bool series;
  };
  const Case cases[] = {
      {"__favorites__", false, true, true},
      {"__recent__", false, true, true},
      {"__all_channels__", false, true, true},
      {"__catchup__", false, true, true},
      {"__vod_favorites__", true, false, true},
      {"__vod_continue__", true, false, true},
      {"__vod_recently_added__", true, false, true},
      {"__vod_all__", true, false, true},
      {"__series_favorites__", true, true, false},
      {"__series_continue__", true, true, false},
      {"__series_recently_added__", true, true, false},
      {"__series_all__", true, true, false},
      {"12", true, true, true},
      {"", true, true, true},
      {"__FAVORITES__", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(isLiveBrowseRestoreCategoryId(c.id), c.live);
    EXPECT_EQ(isVodBrowseRestoreCategoryId(c.id), c.vod);
    EXPECT_EQ(isSeriesBrowseRestoreCategoryId(c.id), c.series);
  }
}

TEST(NavigationMemory, TheRememberedItemsIndexIsItsFirstMatchElseZero) {
  struct Item {
    std::int64_t id;
  };
  // Id 9 stands at positions 1 and 3, and the expected 1 proves the first match wins. Id 5 is
  // absent and gives 0, the same as nothing remembered.
  const std::vector<Item> items{{4}, {9}, {7}, {9}};
  struct Case {
    std::optional<std::int64_t> remembered;
    std::size_t index;
  };
  const Case cases[] = {{9, 1}, {7, 2}, {4, 0}, {5, 0}, {std::nullopt, 0}};
  for (const auto& c : cases) {
    // The -1 merely labels the empty row in the trace; the lookups receive the empty optional
    // itself.
    SCOPED_TRACE(c.remembered.value_or(-1));
    const NavigationMemory live{.lastLiveStreamId = c.remembered};
    const NavigationMemory vod{.lastVodMovieStreamId = c.remembered};
    const NavigationMemory series{.lastSeriesId = c.remembered};
    int looks = 0;
    // All four lookups share this counter, so one check covers them together.
    auto idOf = [&looks](const Item& item) {
      ++looks;
      return item.id;
    };
    EXPECT_EQ(live.indexForLiveStreams(items, idOf), c.index);
    EXPECT_EQ(vod.indexForVodMovies(items, idOf), c.index);
    EXPECT_EQ(series.indexForSeries(items, idOf), c.index);
    // Each list answers only from its own remembered id.
    EXPECT_EQ(live.indexForSeries(items, idOf), 0U);
    if (!c.remembered) {
      EXPECT_EQ(looks, 0);  // nothing remembered: the list is not read
    }
  }
}

}  // namespace
