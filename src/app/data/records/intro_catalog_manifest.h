#pragma once

#include <cstdint>
#include <vector>

#include "data/records/intro_catalog_marker.h"
#include "support/json/value.h"

namespace tarvio::data {

// The skip-intro catalogue file "skip_intro_catalog.json".
struct IntroCatalogManifest {
  std::int64_t version = 0;
  // In file order, without markers whose tmdbId, season or introEndSec is below 1.
  std::vector<IntroCatalogMarker> markers{};

  // Throws JsonTypeError when "markers" is present and no list, an element of it is no
  // object, or "updated_at" is present and no text.
  static IntroCatalogManifest fromJson(const support::json::Value& object);

  bool operator==(const IntroCatalogManifest&) const = default;
};

}  // namespace tarvio::data
