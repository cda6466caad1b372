#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/epg_entry.h"
#include "support/sqlite/statement.h"

namespace tarvio::data {

// What the two guide caches share: the JSON forms of listings_json, the freshness rule and the
// reading of a row that may be damaged.

using GuideListingsDecoder = std::optional<std::vector<EpgEntry>> (*)(std::string_view json);

// {"epg_listings": [entry, ...]}, each entry in its cache form (short-EPG cache).
std::string encodeEpgListingsObject(const std::vector<EpgEntry>& entries);
// [entry, ...] (XMLTV cache).
std::string encodeEpgListingsArray(const std::vector<EpgEntry>& entries);
// The object form's "epg_listings"; any other JSON value gives an empty list.
std::optional<std::vector<EpgEntry>> decodeEpgListingsObject(std::string_view json);
// A bare list's object elements (other elements skipped); none when the JSON is not a list.
std::optional<std::vector<EpgEntry>> decodeEpgListingsArray(std::string_view json);

// A row is served while now - fetchedAt is at most maxAgeMs; a fetchedAt in the future is fresh.
inline bool isFreshGuideRow(std::int64_t nowMs, std::int64_t fetchedAtMs, std::int64_t maxAgeMs) {
  return nowMs - fetchedAtMs <= maxAgeMs;
}
// fetched_at as stored; a missing or non-integer value counts as 0.
std::int64_t fetchedAtOf(const support::sqlite::Value& value);

// listings_json of one row through `decode`. A value that is not text, or JSON that cannot be
// read, is logged (table and key, never the content) and gives none.
std::optional<std::vector<EpgEntry>> readGuideListings(const support::sqlite::Value& json,
                                                       GuideListingsDecoder decode,
                                                       std::string_view table,
                                                       std::string_view key);

// The one row a bound statement selects as (listings_json, fetched_at), read while fresh.
std::optional<std::vector<EpgEntry>> readFreshGuideRow(support::sqlite::Statement& stmt,
                                                       std::int64_t nowMs, std::int64_t maxAgeMs,
                                                       GuideListingsDecoder decode,
                                                       std::string_view table,
                                                       std::string_view key);

}  // namespace tarvio::data
