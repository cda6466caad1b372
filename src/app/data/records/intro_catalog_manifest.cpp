/*
 * Turns the decoded skip-intro catalogue into a list of markers. A value of the wrong kind in the
 * list stops the reading with an exception, while a marker with numbers out of range is dropped
 * and reading goes on.
 */
#include "data/records/intro_catalog_manifest.h"

#include "support/json/json_error.h"
#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

IntroCatalogManifest IntroCatalogManifest::fromJson(const Value& o) {
  requireObject(o, "IntroCatalogManifest");
  (void)optionalText(o, "updated_at");  // type-checked only
  IntroCatalogManifest manifest{.version = asInt(o, "version")};
  for (const Value element : list(o, "markers")) {
    if (!element.isObject()) {
      throw JsonTypeError(std::string("key \"markers\": expected objects, found ") +
                          kindName(element.kind()));
    }
    auto marker = IntroCatalogMarker::fromJson(element);
    // An intro from 0 to 1 second passes, while season 0 drops the marker whatever its other
    // values.
    if (marker.tmdbId < 1 || marker.season < 1 || marker.introEndSec < 1) continue;
    manifest.markers.push_back(marker);
  }
  return manifest;
}

}  // namespace tarvio::data
