#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "radio/records/radio_browser_country.h"
#include "radio/records/radio_browser_station.h"
#include "radio/records/radio_browser_tag.h"
#include "support/time/clock.h"

namespace tarvio::radio {

// One cached list as stored.
struct CachedCatalogPayload {
  std::string payloadJson{};
  std::string contentHash{};  // SHA-256 of the payload, lower-case hex
  std::int64_t fetchedAt = 0;

  bool operator==(const CachedCatalogPayload&) const = default;
};

// The last answer of each directory list, shared by all accounts, in radio_browser_catalog_cache.
// An unchanged answer (same digest) only moves the time. Database errors reach the caller; a
// payload that cannot be read is a miss (the next refresh rewrites it).
class RadioBrowserCatalogDao {
 public:
  static constexpr std::int64_t kSoftFreshMs = 21'600'000;    // six hours
  static constexpr std::int64_t kPruneAgeMs = 2'592'000'000;  // thirty days
  static constexpr const char* kCountries = "countries";
  static constexpr const char* kTags = "tags";
  static constexpr const char* kTopVote = "topvote";
  static constexpr const char* kManele = "manele";
  static constexpr const char* kRds = "rds";

  explicit RadioBrowserCatalogDao(data::DatabaseHelper& helper,
                                  const support::Clock& clock = support::Clock::system());

  QCoro::Task<std::optional<CachedCatalogPayload>> read(std::string key);
  // True when stored, false when the payload equalled the stored one and only the time moved.
  QCoro::Task<bool> write(std::string key, std::string payloadJson);
  bool isSoftFresh(const std::optional<CachedCatalogPayload>& payload) const;
  // Deletes the per-country and per-tag lists older than thirty days; the seed lists and rows
  // at time 0 stay. The number deleted.
  QCoro::Task<int> pruneStaleBrowseKeys();

  QCoro::Task<bool> writeStations(std::string key, std::vector<RadioBrowserStation> stations);
  QCoro::Task<bool> writeTags(std::vector<RadioBrowserTag> tags);
  QCoro::Task<bool> writeCountries(std::vector<RadioBrowserCountry> countries);
  // None when nothing usable is cached.
  QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> readStations(std::string key);
  QCoro::Task<std::optional<std::vector<RadioBrowserTag>>> readTags();
  QCoro::Task<std::optional<std::vector<RadioBrowserCountry>>> readCountries();

  static std::string encodeStations(const std::vector<RadioBrowserStation>& stations);
  static std::string encodeTags(const std::vector<RadioBrowserTag>& tags);
  static std::string encodeCountries(const std::vector<RadioBrowserCountry>& countries);
  // Throw JsonParseError for a text that is not JSON; a value that is not a list gives none.
  static std::vector<RadioBrowserStation> decodeStations(std::string_view json);
  static std::vector<RadioBrowserTag> decodeTags(std::string_view json);
  static std::vector<RadioBrowserCountry> decodeCountries(std::string_view json);

  static std::string keyCountry(std::string_view code);
  static std::string keyTag(std::string_view name);
  static bool isSeedKey(std::string_view key);

 private:
  template <class Record>
  QCoro::Task<std::optional<std::vector<Record>>> readList(
      std::string key, std::vector<Record> (*decode)(std::string_view));

  data::DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::radio
