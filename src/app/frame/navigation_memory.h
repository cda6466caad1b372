#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/records/app_preferences.h"

namespace tarvio::frame {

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

  bool operator==(const NavigationMemory&) const = default;
};

}  // namespace tarvio::frame
