/*
 * Reads an episode from panel JSON, stamps it with its series and forms its short label.
 * Alternative key names are tried in order, and the series fields keep their defaults until
 * copyWith fills them.
 */
#include "data/records/series_episode.h"

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

namespace {

std::string twoDigits(std::int64_t n) {
  std::string digits = std::to_string(n);
  // Pads 5 to "05" and leaves 103 alone. The size test also protects the unsigned subtraction,
  // which would wrap for three digits.
  return digits.size() < 2 ? std::string(2 - digits.size(), '0') + digits : digits;
}

}  // namespace

SeriesEpisode SeriesEpisode::fromJson(const Value& v) {
  requireObject(v, "SeriesEpisode");
  const Object o(v);
  const Value infoValue = o["info"];
  // Anything but an object is replaced by an empty Value, so the reads from info below find no
  // keys and the episode itself is still accepted.
  const Object info(infoValue.isObject() ? infoValue : Value());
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

// Both fields are replaced unconditionally; an empty name or a zero id overwrites the earlier one.
SeriesEpisode SeriesEpisode::copyWith(std::int64_t newSeriesId, std::string newSeriesName) const {
  SeriesEpisode copy = *this;
  copy.seriesId = newSeriesId;
  copy.seriesName = std::move(newSeriesName);
  return copy;
}

std::string SeriesEpisode::episodeLabel() const {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "S" + std::string.
  std::string label = "S";
  label += twoDigits(seasonNumber);
  label += 'E';
  label += twoDigits(episodeNumber);
  return label;
}

}  // namespace tarvio::data
