/*
 * Keeps directory lists as JSON text under a cache key, each with a digest and the time of its
 * last fetch. The typed writers encode a list and hand it to write(), which reads the stored row
 * and compares digests to choose between moving the time and storing the whole row. The typed
 * readers go the other way through readList(), which decodes the text again. Freshness and pruning
 * judge a row by its fetch time, and pruning also spares the seed keys.
 */
#include "radio/local/radio_browser_catalog_dao.h"

#include <QCryptographicHash>

#include "radio/radio_log.h"
#include "radio/records/radio_record_fields.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"
#include "support/text/text_functions.h"

namespace tarvio::radio {

namespace {

std::string sha256Hex(std::string_view text) {
  return QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// Writes the records in the order given, so the same stations in another order make a different
// text and digest and count as a change. An empty vector becomes an empty JSON array, not an empty
// text, which read() would report as a miss.
template <class Record>
std::string encodeList(const std::vector<Record>& records) {
  support::json::Writer w;
  w.beginArray();
  for (const auto& record : records) record.toJson(w);
  w.endArray();
  return w.take();
}

}  // namespace

RadioBrowserCatalogDao::RadioBrowserCatalogDao(data::DatabaseHelper& helper,
                                               const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<std::optional<CachedCatalogPayload>> RadioBrowserCatalogDao::read(std::string key) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT payload_json, content_hash, fetched_at FROM radio_browser_catalog_cache "
      "WHERE cache_key = ? LIMIT 1");
  stmt.bindAll(key);
  if (!stmt.step()) co_return std::nullopt;
  auto payload = stmt.columnOptionalText(0);
  // A row with a null or empty payload counts as absent, so write() then stores the whole row
  // instead of only moving its time.
  if (!payload || payload->empty()) co_return std::nullopt;
  co_return CachedCatalogPayload{.payloadJson = std::move(*payload),
                                 .contentHash = stmt.columnOptionalText(1).value_or(""),
                                 .fetchedAt = stmt.columnOptionalInt(2).value_or(0)};
}

QCoro::Task<bool> RadioBrowserCatalogDao::write(std::string key, std::string payloadJson) {
  const std::string digest = sha256Hex(payloadJson);
  // Only the stored digest is used here, so the two payloads are never compared as text. A row
  // that read() reports as absent goes to the INSERT below, whose OR REPLACE overwrites a row that
  // clashes on a unique key.
  const auto stored = co_await read(key);
  const std::int64_t now = m_clock.nowMs();
  auto db = co_await m_helper.database();
  if (stored && stored->contentHash == digest) {
    db->execute("UPDATE radio_browser_catalog_cache SET fetched_at = ? WHERE cache_key = ?", now,
                key);
    co_return false;
  }
  db->execute(
      "INSERT OR REPLACE INTO radio_browser_catalog_cache "
      "(cache_key, payload_json, content_hash, fetched_at) VALUES (?, ?, ?, ?)",
      key, payloadJson, digest, now);
  co_return true;
}

bool RadioBrowserCatalogDao::isSoftFresh(const std::optional<CachedCatalogPayload>& payload) const {
  // read() gives 0 for a missing time, so that value is ruled out before the subtraction. The
  // bound is exclusive: a list fetched at 1,000,000 is fresh at 22,599,999 and stale at
  // 22,600,000.
  if (!payload || payload->fetchedAt <= 0) return false;
  return m_clock.nowMs() - payload->fetchedAt < kSoftFreshMs;
}

QCoro::Task<int> RadioBrowserCatalogDao::pruneStaleBrowseKeys() {
  // With the clock at 3,000,000,000 the threshold is 408,000,000: a row fetched at 407,999,999
  // goes, one fetched at exactly 408,000,000 stays.
  const std::int64_t threshold = m_clock.nowMs() - kPruneAgeMs;
  auto db = co_await m_helper.database();
  std::vector<std::string> stale;
  {
    // The keys are gathered first, and the block ends the SELECT before the first DELETE, so no
    // row is removed under an open cursor.
    auto rows = db->prepare("SELECT cache_key, fetched_at FROM radio_browser_catalog_cache");
    while (rows.step()) {
      const std::string key = rows.columnOptionalText(0).value_or("");
      const std::int64_t fetchedAt = rows.columnOptionalInt(1).value_or(0);
      if (!isSeedKey(key) && fetchedAt > 0 && fetchedAt < threshold) stale.push_back(key);
    }
  }
  int deleted = 0;
  for (const auto& key : stale) {
    auto del = db->prepare("DELETE FROM radio_browser_catalog_cache WHERE cache_key = ?");
    del.bindAll(key);
    del.run();
    // Has to be read right after its own run(), since the count belongs to the latest statement; a
    // DELETE that matches no row adds 0.
    deleted += db->changes();
  }
  co_return deleted;
}

QCoro::Task<bool> RadioBrowserCatalogDao::writeStations(std::string key,
                                                        std::vector<RadioBrowserStation> stations) {
  std::string payload = encodeStations(stations);
  co_return co_await write(std::move(key), std::move(payload));
}

QCoro::Task<bool> RadioBrowserCatalogDao::writeTags(std::vector<RadioBrowserTag> tags) {
  std::string payload = encodeTags(tags);
  std::string key = kTags;
  co_return co_await write(std::move(key), std::move(payload));
}

QCoro::Task<bool> RadioBrowserCatalogDao::writeCountries(
    std::vector<RadioBrowserCountry> countries) {
  std::string payload = encodeCountries(countries);
  std::string key = kCountries;
  co_return co_await write(std::move(key), std::move(payload));
}

// The decode pointer picks the parser for the record type. read() stays outside the try, so only a
// decoding failure turns into a miss; the row itself is left in place.
template <class Record>
QCoro::Task<std::optional<std::vector<Record>>> RadioBrowserCatalogDao::readList(
    std::string key, std::vector<Record> (*decode)(std::string_view)) {
  const auto stored = co_await read(key);
  if (!stored) co_return std::nullopt;
  try {
    co_return decode(stored->payloadJson);
  } catch (const support::json::JsonError&) {
    qCWarning(lcRadio).noquote() << "cached list" << support::text::toQString(key)
                                 << "is unreadable; it counts as not cached";
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> RadioBrowserCatalogDao::readStations(
    std::string key) {
  // Not a coroutine itself: it returns the task of readList(), whose by-value key parameter keeps
  // the text alive across the await.
  return readList<RadioBrowserStation>(std::move(key), &decodeStations);
}

QCoro::Task<std::optional<std::vector<RadioBrowserTag>>> RadioBrowserCatalogDao::readTags() {
  return readList<RadioBrowserTag>(kTags, &decodeTags);
}

QCoro::Task<std::optional<std::vector<RadioBrowserCountry>>>
RadioBrowserCatalogDao::readCountries() {
  return readList<RadioBrowserCountry>(kCountries, &decodeCountries);
}

std::string RadioBrowserCatalogDao::encodeStations(const std::vector<RadioBrowserStation>& s) {
  return encodeList(s);
}
std::string RadioBrowserCatalogDao::encodeTags(const std::vector<RadioBrowserTag>& t) {
  return encodeList(t);
}
std::string RadioBrowserCatalogDao::encodeCountries(const std::vector<RadioBrowserCountry>& c) {
  return encodeList(c);
}

std::vector<RadioBrowserStation> RadioBrowserCatalogDao::decodeStations(std::string_view json) {
  const auto doc = support::json::Document::parse(json);
  return radioStationListFromJson(doc.root());
}
std::vector<RadioBrowserTag> RadioBrowserCatalogDao::decodeTags(std::string_view json) {
  const auto doc = support::json::Document::parse(json);
  return radioTagListFromJson(doc.root());
}
std::vector<RadioBrowserCountry> RadioBrowserCatalogDao::decodeCountries(std::string_view json) {
  const auto doc = support::json::Document::parse(json);
  return radioCountryListFromJson(doc.root());
}

// Trimming and upper-casing make " ro " and "RO" share the key "country:RO".
std::string RadioBrowserCatalogDao::keyCountry(std::string_view code) {
  return "country:" + upperCased(support::text::trimmed(code));
}

std::string RadioBrowserCatalogDao::keyTag(std::string_view name) {
  return "tag:" + support::text::lowerTrimmed(name);
}

// The country literal has to match what keyCountry() builds, or pruning would start to delete that
// list. Other country keys and the keys from keyTag() are not seeds.
bool RadioBrowserCatalogDao::isSeedKey(std::string_view key) {
  return key == kCountries || key == kTags || key == kTopVote || key == kManele || key == kRds ||
         key == "country:RO";
}

}  // namespace tarvio::radio
