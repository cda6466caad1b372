/*
 * Reads one skip-intro marker from a JSON object and leaves the range checks to the caller.
 */
#include "data/records/intro_catalog_marker.h"

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

IntroCatalogMarker IntroCatalogMarker::fromJson(const Value& o) {
  requireObject(o, "IntroCatalogMarker");
  // A missing episode must stay none and not become a number, since none widens the marker to the
  // whole season.
  const Value episode = o["episode_num"];
  // Compared with false itself below, so a missing key leaves the marker enabled.
  const Value enabled = o["enabled"];
  return IntroCatalogMarker{
      .tmdbId = asInt(o, "tmdb_id"),
      .season = asInt(o, "season"),
      .episodeNum = episode.isAbsent() ? std::nullopt : std::optional(asInt(episode)),
      .introStartSec = asInt(o, "intro_start_sec"),
      .introEndSec = asInt(o, "intro_end_sec"),
      .enabled = enabled.boolean() != std::optional(false),
  };
}

}  // namespace tarvio::data
