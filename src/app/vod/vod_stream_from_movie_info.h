#pragma once

#include <optional>

#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"

namespace tarvio::vod {

// The movie a detail page plays: the given stream when there is one, else a movie record made
// from the panel's details (number 0, added 0, not adult, no category ids, no direct source).
data::VodStream vodStreamFromMovieInfo(const data::VodInfoResponse& info,
                                       const std::optional<data::VodStream>& stream);

}  // namespace tarvio::vod
