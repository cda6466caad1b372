#pragma once

#include <cstdint>
#include <string>

#include "support/json/value.h"

namespace tarvio::data {

// One season of a series as the panel declares it, or as the parser makes it for episodes
// without a declared season.
struct SeriesSeason {
  std::string name{};
  std::int64_t seasonNumber = 0;
  std::int64_t episodeCount = 0;
  std::string airDate{};
  std::string cover{};  // cover, else cover_tmdb

  static SeriesSeason fromJson(const support::json::Value& object);

  bool operator==(const SeriesSeason&) const = default;
};

}  // namespace tarvio::data
