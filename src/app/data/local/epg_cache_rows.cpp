/*
 * Converts guide lists to and from the JSON text of cache rows, and turns a stored row into
 * entries or none. Two layouts exist, an object holding the list under epg_listings and a bare
 * array, so a table's reader must pass the decoder that matches its encoder. Reading goes from the
 * stamp check to the text check and then to the decoder.
 */
#include "data/local/epg_cache_rows.h"

#include <variant>

#include <QString>

#include "data/epg_log.h"
#include "data/records/epg_response.h"
#include "data/records/record_list.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"

namespace tarvio::data {

namespace {

void writeArray(support::json::Writer& w, const std::vector<EpgEntry>& entries) {
  w.beginArray();
  for (const auto& entry : entries) entry.toCacheJson(w);
  w.endArray();
}

void logUnreadableRow(std::string_view table, std::string_view key, std::string_view reason) {
  qCWarning(lcEpg).noquote() << "skipped unreadable guide cache row" << QString::fromUtf8(table)
                             << QString::fromUtf8(key) << ":" << QString::fromUtf8(reason);
}

}  // namespace

std::string encodeEpgListingsObject(const std::vector<EpgEntry>& entries) {
  support::json::Writer w;
  w.beginObject().key("epg_listings");
  writeArray(w, entries);
  w.endObject();
  return w.take();
}

std::string encodeEpgListingsArray(const std::vector<EpgEntry>& entries) {
  support::json::Writer w;
  writeArray(w, entries);
  return w.take();
}

std::optional<std::vector<EpgEntry>> decodeEpgListingsObject(std::string_view json) {
  return decodeEpgListingsJson(json);
}

// The root must itself be an array: text such as {"epg_listings":[]} from the object encoder gives
// none here.
std::optional<std::vector<EpgEntry>> decodeEpgListingsArray(std::string_view json) {
  const auto doc = support::json::Document::parse(json);
  if (!doc.root().isArray()) return std::nullopt;
  return readRecordList<EpgEntry>(doc.root(), "EpgEntry", EpgEntry::kIdKeys,
                                  &EpgEntry::fromCacheJson);
}

// A stamp that is not an integer becomes 0, the start of 1970, so its age equals the whole current
// time and needsRefresh reports the row as due.
std::int64_t fetchedAtOf(const support::sqlite::Value& value) {
  const auto* ms = std::get_if<std::int64_t>(&value);
  return ms ? *ms : 0;
}

// Only JsonError is turned into none; other exceptions reach the caller. The table and key serve
// just to identify the row in the log.
std::optional<std::vector<EpgEntry>> readGuideListings(const support::sqlite::Value& json,
                                                       GuideListingsDecoder decode,
                                                       std::string_view table,
                                                       std::string_view key) {
  const auto* text = std::get_if<std::string>(&json);
  if (!text) {
    logUnreadableRow(table, key, "listings_json is not text");
    return std::nullopt;
  }
  try {
    return decode(*text);
  } catch (const support::json::JsonError& e) {
    logUnreadableRow(table, key, e.what());
    return std::nullopt;
  }
}

// Expects a bound statement not yet stepped that selects the JSON first and the stamp second. It
// steps once, so further rows are ignored. No row and an old row both give none without a log
// line, as neither is an error.
std::optional<std::vector<EpgEntry>> readFreshGuideRow(support::sqlite::Statement& stmt,
                                                       std::int64_t nowMs, std::int64_t maxAgeMs,
                                                       GuideListingsDecoder decode,
                                                       std::string_view table,
                                                       std::string_view key) {
  if (!stmt.step()) return std::nullopt;
  if (!isFreshGuideRow(nowMs, fetchedAtOf(stmt.columnValue(1)), maxAgeMs)) return std::nullopt;
  return readGuideListings(stmt.columnValue(0), decode, table, key);
}

}  // namespace tarvio::data
