/*
 * Reads the part of a detail answer that identifies the movie's stream; the "mkv" fallback matches
 * the default in the struct.
 */
#include "data/records/vod_movie_data.h"

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

VodMovieData VodMovieData::fromJson(const Value& v) {
  requireObject(v, "VodMovieData");
  const Object o(v);
  return VodMovieData{
      .streamId = asInt(o, "stream_id"),
      .name = text(o, "name"),
      .containerExtension = text(o, "container_extension", "mkv"),
      .categoryId = textOf(o, "category_id"),
  };
}

}  // namespace tarvio::data
