/*
 * Reads the programmes of a short EPG answer, or of its cached form, and finds the first one that
 * starts after now.
 */
#include "data/records/epg_response.h"

#include <algorithm>

#include "data/records/record_list.h"
#include "support/json/document.h"
#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

EpgResponse EpgResponse::fromJson(const Value& o) {
  requireObject(o, "EpgResponse");
  return EpgResponse{
      .epgListings = readRecordList<EpgEntry>(o["epg_listings"], "EpgEntry", EpgEntry::kIdKeys)};
}

std::optional<EpgEntry> EpgResponse::nextAfterNow(std::int64_t now) const {
  // The list is not sorted first: with now at 100 and starts 300 then 200, the entry at 300 is
  // returned.
  const auto it = std::find_if(epgListings.begin(), epgListings.end(),
                               [&](const EpgEntry& e) { return e.startTimestamp > now; });
  if (it == epgListings.end()) return std::nullopt;
  return *it;
}

std::vector<EpgEntry> decodeEpgListingsJson(std::string_view text) {
  const auto doc = Document::parse(text);
  const Value root = doc.root();
  if (!root.isObject()) return {};
  // The cache reader is named here so that stored titles do not go through base64 again.
  return readRecordList<EpgEntry>(root["epg_listings"], "EpgEntry", EpgEntry::kIdKeys,
                                  &EpgEntry::fromCacheJson);
}

}  // namespace tarvio::data
