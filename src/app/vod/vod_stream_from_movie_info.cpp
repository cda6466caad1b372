/*
 * Fills one flat movie record from the two halves of the details: movieData gives name, id,
 * category and container extension, info the artwork and rating.
 */
#include "vod/vod_stream_from_movie_info.h"

namespace tarvio::vod {

data::VodStream vodStreamFromMovieInfo(const data::VodInfoResponse& info,
                                       const std::optional<data::VodStream>& stream) {
  // A given stream is returned whole; its empty fields are not filled from info.
  if (stream) return *stream;
  data::VodStream movie;
  movie.streamType = "movie";
  movie.num = 0;
  movie.name = info.movieData.name;
  movie.streamId = info.movieData.streamId;
  movie.streamIcon = info.info.movieImage;
  movie.rating = info.info.rating;
  movie.tmdb = info.info.tmdbId;
  movie.trailer = info.info.youtubeTrailer;
  movie.categoryId = info.movieData.categoryId;
  movie.containerExtension = info.movieData.containerExtension;
  movie.added = 0;
  movie.isAdult = false;
  return movie;
}

}  // namespace tarvio::vod
