/*
 * Reads the server's rollback catalogue into optional entries grouped by platform. Reading and
 * judging are separate steps: a value that is no object becomes none, a field of the wrong kind
 * throws, and isValid judges the content. An entry can therefore be present and still invalid, so
 * isValid has to be asked before it is used.
 */
#include "data/records/ota_rollback_catalog.h"

#include "data/records/package_fields.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::data {

using namespace support::json;

namespace {

// An exception from fromJson is not caught here, so one entry with a wrong field ends the reading
// of the whole catalogue.
std::optional<OtaRollbackCatalogEntry> entry(const Value& platform, std::string_view key) {
  const Value e = platform[key];  // missing when the platform value is not an object
  if (!e.isObject()) return std::nullopt;
  return OtaRollbackCatalogEntry::fromJson(e);
}

}  // namespace

// The digest is lower-cased because isSha256Hex refuses A to F.
OtaRollbackCatalogEntry OtaRollbackCatalogEntry::fromJson(const Value& o) {
  requireObject(o, "OtaRollbackCatalogEntry");
  OtaRollbackCatalogEntry e{
      .version = text(o, "version"),
      .role = text(o, "role"),
      .apk = text(o, "apk"),
      .sha256 = support::text::lowerAscii(text(o, "sha256")),
  };
  (void)text(o, "channel");  // type-checked only
  (void)text(o, "changelog");
  return e;
}

bool OtaRollbackCatalogEntry::isValid() const {
  return !version.empty() && apk.starts_with("https://") && isSha256Hex(sha256);
}

OtaRollbackCatalog OtaRollbackCatalog::fromJson(const Value& o) {
  requireObject(o, "OtaRollbackCatalog");
  (void)optionalText(o, "stable_baseline_version");  // type-checked only
  const Value fireTv = o["fire_tv"];
  const Value android = o["android"];
  return OtaRollbackCatalog{
      .fireTvStableBaseline = entry(fireTv, "stable_baseline"),
      .fireTvBetaPrevious = entry(fireTv, "beta_previous"),
      .ui300Previous = entry(fireTv, "ui300_previous"),
      .androidStableBaseline = entry(android, "stable_baseline"),
      .androidBetaPrevious = entry(android, "beta_previous"),
  };
}

}  // namespace tarvio::data
