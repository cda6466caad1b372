/*
 * Produces a movie's detail answer in two ways: from the panel's two-part object, each part read
 * by its own record, or from the list entry when no details can be had.
 */
#include "data/records/vod_info_response.h"

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

VodInfoResponse VodInfoResponse::fromJson(const Value& v) {
  requireObject(v, "VodInfoResponse");
  const Object o(v);
  return VodInfoResponse{
      .info = VodDetailInfo::fromJson(object(o, "info")),
      .movieData = VodMovieData::fromJson(object(o, "movie_data")),
  };
}

VodInfoResponse vodInfoResponseFromStream(const VodStream& stream) {
  // Fields not named here keep their defaults: the duration is 0 and both description and plot are
  // empty, so synopsis() gives "".
  return VodInfoResponse{
      .info =
          VodDetailInfo{
              .name = stream.name,
              .genre = stream.categoryName.value_or(""),
              .rating = stream.rating,
              .movieImage = stream.streamIcon,
              .youtubeTrailer = stream.trailer,
              .tmdbId = stream.tmdb,
          },
      .movieData =
          VodMovieData{
              .streamId = stream.streamId,
              .name = stream.name,
              .containerExtension = stream.containerExtension,
              .categoryId = stream.categoryId,
          },
  };
}

}  // namespace tarvio::data
