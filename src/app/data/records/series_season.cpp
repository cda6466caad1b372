/*
 * Turns one declared season's JSON object into a record; a JsonTypeError thrown here makes the
 * series parser skip that season alone.
 */
#include "data/records/series_season.h"

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

SeriesSeason SeriesSeason::fromJson(const Value& v) {
  requireObject(v, "SeriesSeason");
  const Object o(v);
  return SeriesSeason{
      .name = text(o, "name"),
      .seasonNumber = asInt(o, "season_number"),
      .episodeCount = asInt(o, "episode_count"),
      .airDate = text(o, "air_date"),
      .cover = firstPresentText(o, "cover", "cover_tmdb"),
  };
}

}  // namespace tarvio::data
