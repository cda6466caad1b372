#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/records/epg_entry.h"
#include "support/json/value.h"

namespace tarvio::data {

// The panel's short EPG answer: its list of programmes.
struct EpgResponse {
  std::vector<EpgEntry> epgListings{};

  // "epg_listings" must be a list when present (JsonTypeError otherwise); an unreadable entry
  // in it is skipped and logged.
  static EpgResponse fromJson(const support::json::Value& object);

  // The first entry in list order that starts after now.
  std::optional<EpgEntry> nextAfterNow(std::int64_t nowSecs) const;

  bool operator==(const EpgResponse&) const = default;
};

// The entries of a short-EPG cache blob (read with EpgEntry::fromCacheJson); a JSON value that
// is not an object gives an empty list. Throws JsonParseError when `text` is not JSON.
std::vector<EpgEntry> decodeEpgListingsJson(std::string_view text);

}  // namespace tarvio::data
