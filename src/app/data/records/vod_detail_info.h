#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/value.h"

namespace tarvio::data {

// The `info` part of a movie's detail answer (get_vod_info).
struct VodDetailInfo {
  std::string name{};
  std::string description{};
  std::string plot{};
  std::string genre{};
  std::int64_t durationSecs = 0;
  std::string duration{};  // the panel's duration label
  std::string rating{};
  std::string movieImage{};  // poster address: movie_image, else cover_big
  std::vector<std::string> backdropPath{};
  std::string youtubeTrailer{};
  std::string director{};
  std::string cast{};  // cast, else actors
  std::string releaseDate{};
  std::string tmdbId{};

  static VodDetailInfo fromJson(const support::json::Value& object);

  // `description` when not empty, else `plot`.
  const std::string& synopsis() const { return description.empty() ? plot : description; }
  // The first four characters of the release date.
  std::string yearLabel() const;

  bool operator==(const VodDetailInfo&) const = default;
};

}  // namespace tarvio::data
