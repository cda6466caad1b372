#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/records/app_preferences.h"

namespace tarvio::frame {

// False for the lists' own categories (favourites, recent, continue, all, catch-up): they are
// never restored from memory.
bool isLiveBrowseRestoreCategoryId(std::string_view id);
bool isVodBrowseRestoreCategoryId(std::string_view id);
bool isSeriesBrowseRestoreCategoryId(std::string_view id);

// Where the user left the live, movie and series lists: the last category and item of each.
struct NavigationMemory {
  std::optional<std::string> lastLiveCategoryId{};
  std::optional<std::int64_t> lastLiveStreamId{};
  std::optional<std::string> lastVodMovieCategoryId{};
  std::optional<std::int64_t> lastVodMovieStreamId{};
  std::optional<std::string> lastSeriesCategoryId{};
  std::optional<std::int64_t> lastSeriesId{};

  static NavigationMemory fromPreferences(const data::AppPreferences& preferences) {
    return {preferences.lastLiveCategoryId,     preferences.lastLiveStreamId,
            preferences.lastVodMovieCategoryId, preferences.lastVodMovieStreamId,
            preferences.lastSeriesCategoryId,   preferences.lastSeriesStreamId};
  }

  // The index of the remembered item in `items`, 0 when none is remembered or listed.
  template <class List, class IdOf>
  std::size_t indexForLiveStreams(const List& items, IdOf idOf) const {
    return indexOf(lastLiveStreamId, items, idOf);
  }
  template <class List, class IdOf>
  std::size_t indexForVodMovies(const List& items, IdOf idOf) const {
    return indexOf(lastVodMovieStreamId, items, idOf);
  }
  template <class List, class IdOf>
  std::size_t indexForSeries(const List& items, IdOf idOf) const {
    return indexOf(lastSeriesId, items, idOf);
  }

  bool operator==(const NavigationMemory&) const = default;

 private:
  template <class List, class IdOf>
  static std::size_t indexOf(const std::optional<std::int64_t>& remembered, const List& items,
                             IdOf& idOf) {
    if (!remembered) return 0;
    std::size_t index = 0;
    for (const auto& item : items) {
      if (idOf(item) == *remembered) return index;
      ++index;
    }
    return 0;
  }
};

}  // namespace tarvio::frame
