#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/live_stream.h"
#include "radio/directory/radio_browser_api_client.h"
#include "radio/local/radio_browser_catalog_dao.h"
#include "radio/local/radio_browser_library_dao.h"
#include "support/time/clock.h"

namespace tarvio::radio {

// The radio screens' one entry to the directory lists (cached, fetched, warmed) and to the
// account's favourite, recent and live-title stations. Every refresh fetches, then writes the
// cache, then returns what it fetched; a peek reads the cache alone. The live-title list caches
// the directory's part only: the account's own sightings are merged in on every read, so no
// account sees another's. UI thread only; an operation may outlive the repository.
class RadioBrowserRepository {
 public:
  static constexpr const char* kStreamType = "radio_browser";

  RadioBrowserRepository(std::int64_t accountId, std::shared_ptr<data::DatabaseHelper> database,
                         RadioBrowserApiClient::Options clientOptions,
                         const support::Clock& clock = support::Clock::system());
  ~RadioBrowserRepository();
  RadioBrowserRepository(const RadioBrowserRepository&) = delete;
  RadioBrowserRepository& operator=(const RadioBrowserRepository&) = delete;

  std::int64_t accountId() const;
  RadioBrowserApiClient& client();
  RadioBrowserCatalogDao& catalog();
  RadioBrowserLibraryDao& library();

  QCoro::Task<std::vector<RadioBrowserCountry>> refreshCountries();
  QCoro::Task<std::vector<RadioBrowserTag>> refreshTags(int limit = 80);
  QCoro::Task<std::vector<RadioBrowserStation>> refreshTopVoted(int limit = 50);
  QCoro::Task<std::vector<RadioBrowserStation>> refreshManele(int limit = 80);
  QCoro::Task<std::vector<RadioBrowserStation>> refreshRdsStations(int limit = 80);
  QCoro::Task<std::vector<RadioBrowserStation>> refreshByCountry(std::string code);
  QCoro::Task<std::vector<RadioBrowserStation>> refreshByTag(std::string tag);

  QCoro::Task<std::vector<RadioBrowserCountry>> getCountries() { return refreshCountries(); }
  QCoro::Task<std::vector<RadioBrowserTag>> getTags() { return refreshTags(80); }
  QCoro::Task<std::vector<RadioBrowserStation>> getTopVoted() { return refreshTopVoted(50); }
  QCoro::Task<std::vector<RadioBrowserStation>> searchManele() { return refreshManele(80); }
  QCoro::Task<std::vector<RadioBrowserStation>> getRdsStations() { return refreshRdsStations(80); }
  QCoro::Task<std::vector<RadioBrowserStation>> getByCountry(std::string code) {
    return refreshByCountry(std::move(code));
  }
  QCoro::Task<std::vector<RadioBrowserStation>> getByTag(std::string tag) {
    return refreshByTag(std::move(tag));
  }

  // None when the cache holds no usable list.
  QCoro::Task<std::optional<std::vector<RadioBrowserCountry>>> peekCountries();
  QCoro::Task<std::optional<std::vector<RadioBrowserTag>>> peekTags();
  QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> peekTopVoted();
  QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> peekManele();
  QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> peekRdsStations();
  QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> peekByCountry(std::string code);
  QCoro::Task<std::optional<std::vector<RadioBrowserStation>>> peekByTag(std::string tag);

  QCoro::Task<bool> isCatalogSoftFresh(std::string key);
  QCoro::Task<std::vector<RadioBrowserStation>> search(std::string query);
  QCoro::Task<void> registerClick(std::string stationuuid);
  void resetApiMirrors();
  // Prunes, then refreshes each of the six seed lists that is not fresh, together. Refresh
  // errors are swallowed; a pruning error ends it at once, a freshness-read error once all six
  // are done.
  QCoro::Task<void> prewarmSeedCatalog();

  QCoro::Task<std::vector<RadioBrowserStation>> getFavorites();
  QCoro::Task<std::vector<RadioBrowserStation>> getRecent();
  QCoro::Task<bool> toggleFavorite(RadioBrowserStation station);
  QCoro::Task<void> recordListen(RadioBrowserStation station);
  QCoro::Task<void> markIcyObserved(RadioBrowserStation station);

  // The station as the channel the radio player plays.
  static data::LiveStream toLiveStream(const RadioBrowserStation& station);
  // "🇷🇴 RO · 128 kbps · MP3 · ★ 42": flag and code, bitrate, codec (each when known), votes.
  static std::string descriptionLine(const RadioBrowserStation& station);

  struct Parts;

 private:
  std::shared_ptr<Parts> m_parts;
};

}  // namespace tarvio::radio
