#pragma once

#include <cstdint>
#include <optional>

#include "support/json/value.h"

namespace tarvio::data {

// Where the opening titles of one season (or of one episode) of a TMDB series start and end.
struct IntroCatalogMarker {
  std::int64_t tmdbId = 0;
  std::int64_t season = 0;
  std::optional<std::int64_t> episodeNum{};  // none: the marker covers the whole season
  std::int64_t introStartSec = 0;
  std::int64_t introEndSec = 0;
  bool enabled = true;  // false only for the JSON literal false

  // Every number is read leniently, so kinds never make it fail (the object itself must be one).
  static IntroCatalogMarker fromJson(const support::json::Value& object);

  bool operator==(const IntroCatalogMarker&) const = default;
};

}  // namespace tarvio::data
