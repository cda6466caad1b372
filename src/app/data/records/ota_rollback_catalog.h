#pragma once

#include <optional>
#include <string>

#include "support/json/value.h"

namespace tarvio::data {

// One rollback target of the server's catalogue. The package address is kept as read; one that
// is not https leaves the entry invalid.
struct OtaRollbackCatalogEntry {
  std::string version{};
  std::string role{};    // "stable_baseline", "beta_previous" or "ui300_previous"
  std::string apk{};     // download address
  std::string sha256{};  // lower-cased on reading

  // Throws JsonTypeError when one of its text keys (also "channel", "changelog") holds another
  // kind of value.
  static OtaRollbackCatalogEntry fromJson(const support::json::Value& object);
  // A version, an https package address and a digest of exactly 64 hexadecimal characters.
  bool isValid() const;

  bool operator==(const OtaRollbackCatalogEntry&) const = default;
};

// The rollback catalogue file "ota-rollback-catalog.json". An entry is none when its platform
// object or the entry itself is missing or not an object.
struct OtaRollbackCatalog {
  std::optional<OtaRollbackCatalogEntry> fireTvStableBaseline{};
  std::optional<OtaRollbackCatalogEntry> fireTvBetaPrevious{};
  std::optional<OtaRollbackCatalogEntry> ui300Previous{};
  std::optional<OtaRollbackCatalogEntry> androidStableBaseline{};
  std::optional<OtaRollbackCatalogEntry> androidBetaPrevious{};

  // Throws JsonTypeError for a "stable_baseline_version" that is not text, and for an entry
  // with a key of the wrong kind.
  static OtaRollbackCatalog fromJson(const support::json::Value& object);

  bool operator==(const OtaRollbackCatalog&) const = default;
};

}  // namespace tarvio::data
