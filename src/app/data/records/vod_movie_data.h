#pragma once

#include <cstdint>
#include <string>

#include "support/json/value.h"

namespace tarvio::data {

// The `movie_data` part of a movie's detail answer.
struct VodMovieData {
  std::int64_t streamId = 0;
  std::string name{};
  std::string containerExtension = "mkv";
  std::string categoryId{};

  static VodMovieData fromJson(const support::json::Value& object);

  bool operator==(const VodMovieData&) const = default;
};

}  // namespace tarvio::data
