#pragma once

#include <cstdint>
#include <string>

#include "support/json/value.h"

namespace tarvio::data {

// One episode of a series. Duration and still come from the episode's `info` object (ignored
// when it is not an object). The series id and name are not read: orderedEpisodes or copyWith
// stamp them.
struct SeriesEpisode {
  std::int64_t id = 0;             // the episode's stream id: id, else episode_id
  std::int64_t episodeNumber = 0;  // episode_num, else episode_number
  std::string title{};
  std::string containerExtension = "mkv";
  std::int64_t seasonNumber = 0;  // season, else season_number
  std::int64_t durationSecs = 0;
  std::string duration{};
  std::string movieImage{};  // the episode's still
  std::int64_t seriesId = 0;
  std::string seriesName{};

  static SeriesEpisode fromJson(const support::json::Value& object);
  SeriesEpisode copyWith(std::int64_t seriesId, std::string seriesName) const;
  // "S" season "E" episode, each padded to two digits at least: S01E05, S12E103.
  std::string episodeLabel() const;

  bool operator==(const SeriesEpisode&) const = default;
};

}  // namespace tarvio::data
