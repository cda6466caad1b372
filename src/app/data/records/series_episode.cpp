#include "data/records/series_episode.h"

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

namespace {

std::string twoDigits(std::int64_t n) {
  std::string digits = std::to_string(n);
  return digits.size() < 2 ? std::string(2 - digits.size(), '0') + digits : digits;
}

}  // namespace

SeriesEpisode SeriesEpisode::fromJson(const Value& o) {
  requireObject(o, "SeriesEpisode");
  const Value info = o["info"].isObject() ? o["info"] : Value();
  return SeriesEpisode{
      .id = asInt(firstPresent(o, "id", "episode_id")),
      .episodeNumber = asInt(firstPresent(o, "episode_num", "episode_number")),
      .title = text(o, "title"),
      .containerExtension = text(o, "container_extension", "mkv"),
      .seasonNumber = asInt(firstPresent(o, "season", "season_number")),
      .durationSecs = asInt(info, "duration_secs"),
      .duration = text(info, "duration"),
      .movieImage = text(info, "movie_image"),
  };
}

SeriesEpisode SeriesEpisode::copyWith(std::int64_t newSeriesId, std::string newSeriesName) const {
  SeriesEpisode copy = *this;
  copy.seriesId = newSeriesId;
  copy.seriesName = std::move(newSeriesName);
  return copy;
}

std::string SeriesEpisode::episodeLabel() const {
  return "S" + twoDigits(seasonNumber) + "E" + twoDigits(episodeNumber);
}

}  // namespace tarvio::data
