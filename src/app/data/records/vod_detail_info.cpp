/*
 * Builds a movie's detail record from the panel's `info` object in one pass, and derives the year
 * from its release date. Two fields are read under either of two keys.
 */
#include "data/records/vod_detail_info.h"

#include "data/records/year_label.h"
#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

VodDetailInfo VodDetailInfo::fromJson(const Value& v) {
  requireObject(v, "VodDetailInfo");
  const Object o(v);
  // Designated initialisers must follow the order of the fields in the struct, so a new field goes
  // in the same place in both.
  return VodDetailInfo{
      .name = text(o, "name"),
      .description = text(o, "description"),
      .plot = text(o, "plot"),
      .genre = text(o, "genre"),
      .durationSecs = asInt(o, "duration_secs"),
      .duration = text(o, "duration"),
      .rating = textOf(o, "rating"),
      .movieImage = firstPresentText(o, "movie_image", "cover_big"),
      .backdropPath = textList(o, "backdrop_path"),
      .youtubeTrailer = text(o, "youtube_trailer"),
      .director = text(o, "director"),
      .cast = firstPresentText(o, "cast", "actors"),
      .releaseDate = text(o, "releasedate"),
      .tmdbId = textOf(o, "tmdb_id"),
  };
}

std::string VodDetailInfo::yearLabel() const { return releaseYearLabel(releaseDate); }

}  // namespace tarvio::data
