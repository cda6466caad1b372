#pragma once

#include "data/records/vod_detail_info.h"
#include "data/records/vod_movie_data.h"
#include "data/records/vod_stream.h"
#include "support/json/value.h"

namespace tarvio::data {

// A movie's detail answer (get_vod_info). Both parts are always there: a missing one reads as
// an empty object.
struct VodInfoResponse {
  VodDetailInfo info{};
  VodMovieData movieData{};

  // Throws JsonTypeError when `info` or `movie_data` is present but not an object (some panels
  // send [] for a movie without details; the caller then falls back to the list data).
  static VodInfoResponse fromJson(const support::json::Value& object);

  bool operator==(const VodInfoResponse&) const = default;
};

// A detail answer made from list data alone, for a movie whose details cannot be fetched.
VodInfoResponse vodInfoResponseFromStream(const VodStream& stream);

}  // namespace tarvio::data
