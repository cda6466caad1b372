/*
 * Joins an API client and two DAOs over one database into the operations that the radio screens
 * call. Refreshes run through free coroutines that await the client, hand the result to the
 * catalogue DAO and return it, while peeks read the catalogue DAO alone. The state sits in one
 * shared Parts object, and the coroutines hold their own pointer to it, so work in flight survives
 * the destruction of the repository. Prewarming reuses the same steps for a fixed set of lists,
 * run side by side, and two static helpers turn a station into a playable channel and its caption.
 */
#include "radio/radio_browser_repository.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_set>

#include "radio/radio_log.h"

namespace tarvio::radio {

using Stations = std::vector<RadioBrowserStation>;

// Member order matters: catalog and library are built from *database, so database is declared
// before them and destroyed after them. The pointer is dereferenced here, so it must not be null.
struct RadioBrowserRepository::Parts {
  Parts(std::int64_t id, std::shared_ptr<data::DatabaseHelper> db,
        RadioBrowserApiClient::Options options, const support::Clock& clock)
      : accountId(id),
        database(std::move(db)),
        client(std::move(options)),
        catalog(*database, clock),
        library(*database, clock) {}

  std::int64_t accountId;
  std::shared_ptr<data::DatabaseHelper> database;
  RadioBrowserApiClient client;
  RadioBrowserCatalogDao catalog;
  RadioBrowserLibraryDao library;
};

namespace {

using PartsPtr = std::shared_ptr<RadioBrowserRepository::Parts>;

void sortByVotes(Stations& stations) {
  // The sort is stable, so stations with equal votes keep their incoming order; after a merge that
  // leaves the account's sightings ahead of directory stations with the same votes.
  std::stable_sort(stations.begin(), stations.end(),
                   [](const auto& a, const auto& b) { return a.votes > b.votes; });
}

// The account's sightings, then the directory's stations, first of each uuid kept, most votes
// first, cut to the limit.
Stations withSightings(Stations sightings, const Stations& directory, int limit) {
  // Example with limit 2: sightings A(5 votes), B(2) and directory B(9), C(5) merge to A5, B2, C5,
  // since the second B is dropped with its 9 votes. Sorting gives A5, C5, B2 and the cut leaves A
  // and C.
  std::unordered_set<std::string> seen;
  Stations merged;
  const auto take = [&](const Stations& source) {
    for (const auto& station : source) {
      if (seen.insert(station.stationuuid).second) merged.push_back(station);
    }
  };
  take(sightings);
  take(directory);
  sortByVotes(merged);
  // A negative limit is raised to 0 before the cast, because as a size_t it would become a huge
  // number and nothing would be cut. A limit of 0 or less therefore gives an empty list.
  if (merged.size() > static_cast<std::size_t>(std::max(limit, 0))) {
    merged.resize(static_cast<std::size_t>(std::max(limit, 0)));
  }
  return merged;
}

// Shared path of the station refreshes. Taking p and fetch by value keeps the parts and the
// lambda's captures in the coroutine frame until the task ends. A fetch that throws leaves before
// the write, so the stored list is not touched.
template <class Fetch>
QCoro::Task<Stations> fetchAndStore(PartsPtr p, std::string key, Fetch fetch) {
  auto stations = co_await fetch(p->client);
  // The key is finished with and moved, but the stations are not, as they are still to be
  // returned.
  co_await p->catalog.writeStations(std::move(key), stations);
  co_return stations;
}

QCoro::Task<std::vector<RadioBrowserCountry>> refreshCountriesOf(PartsPtr p) {
  auto countries = co_await p->client.getCountries();
  co_await p->catalog.writeCountries(countries);
  co_return countries;
}

QCoro::Task<std::vector<RadioBrowserTag>> refreshTagsOf(PartsPtr p, int limit) {
  auto tags = co_await p->client.getTags(limit);
  co_await p->catalog.writeTags(tags);
  co_return tags;
}

QCoro::Task<Stations> refreshRdsOf(PartsPtr p, int limit) {
  // The limit is used twice: once for the directory request and again after the merge. With limit
  // 80, 80 directory stations and 3 sightings not among them, 83 are sorted and the 3 with the
  // fewest votes fall out.
  auto directory = co_await p->client.searchHasExtendedInfo(limit);
  std::string key = RadioBrowserCatalogDao::kRds;
  // Stored before the sightings are read, so what goes to the catalogue is the plain directory
  // answer.
  co_await p->catalog.writeStations(std::move(key), directory);
  auto sightings = co_await p->library.getIcyObserved(p->accountId);
  co_return withSightings(std::move(sightings), directory, limit);
}

QCoro::Task<std::optional<Stations>> peekRdsOf(PartsPtr p) {
  std::string key = RadioBrowserCatalogDao::kRds;
  auto directory = co_await p->catalog.readStations(std::move(key));
  // Without a stored directory list there is no answer at all, even if the account has sightings;
  // the caller is expected to fetch instead.
  if (!directory) co_return std::nullopt;
  auto sightings = co_await p->library.getIcyObserved(p->accountId);
  // The cut is fixed at 80, the default limit of refreshRdsStations, so a cached and a fetched
  // list have the same greatest length.
  co_return withSightings(std::move(sightings), *directory, 80);
}

QCoro::Task<std::optional<Stations>> peekStations(PartsPtr p, std::string key) {
  co_return co_await p->catalog.readStations(std::move(key));
}

// Reads the stored entry and lets the DAO judge its age; no network is involved.
QCoro::Task<bool> isFresh(PartsPtr p, std::string key) {
  const auto stored = co_await p->catalog.read(std::move(key));
  co_return p->catalog.isSoftFresh(stored);
}

// One seed list: refreshed unless fresh; refresh errors are dropped, a freshness error kept.
QCoro::Task<void> prewarmIfStale(PartsPtr p, std::string key,
                                 std::function<QCoro::Task<void>()> refresher,
                                 std::exception_ptr& failure) {
  // The failure reference points into the caller's frame, so the caller must await this task
  // before it returns. The refresher is held by value because its lambda is itself a coroutine
  // that reads its captured p through the closure while it runs.
  bool fresh = false;
  try {
    // The key is copied here, not moved, because the log line below still needs it.
    fresh = co_await isFresh(p, key);
  } catch (...) {
    // Only the first error is kept; later ones from the other lists are dropped. The list whose
    // freshness is unknown is not refreshed.
    if (!failure) failure = std::current_exception();
    co_return;
  }
  if (fresh) co_return;
  try {
    co_await refresher();
  } catch (const std::exception& e) {
    qCInfo(lcRadio).noquote() << "warming" << QString::fromStdString(key) << "failed:" << e.what();
  }
}

QCoro::Task<void> prewarmOf(PartsPtr p) {
  // Awaited before any list is checked, so pruning has finished when the freshness reads begin.
  co_await p->catalog.pruneStaleBrowseKeys();
  std::exception_ptr failure;
  // Each seed pairs a catalogue key with the coroutine that refills it. The key tested for
  // freshness must be the one the refresher writes, or a list would be judged by another list's
  // age.
  std::vector<std::pair<std::string, std::function<QCoro::Task<void>()>>> seeds;
  seeds.emplace_back(RadioBrowserCatalogDao::kCountries,
                     [p]() -> QCoro::Task<void> { co_await refreshCountriesOf(p); });
  seeds.emplace_back(RadioBrowserCatalogDao::kTags,
                     [p]() -> QCoro::Task<void> { co_await refreshTagsOf(p, 80); });
  seeds.emplace_back(RadioBrowserCatalogDao::kTopVote, [p]() -> QCoro::Task<void> {
    // The same limit as the default of refreshTopVoted, so warming and a normal refresh ask for
    // lists of the same length.
    auto stations = co_await p->client.getTopVoted(50);
    std::string key = RadioBrowserCatalogDao::kTopVote;
    co_await p->catalog.writeStations(std::move(key), std::move(stations));
  });
  seeds.emplace_back(RadioBrowserCatalogDao::kManele, [p]() -> QCoro::Task<void> {
    auto stations = co_await p->client.searchManele(80);
    std::string key = RadioBrowserCatalogDao::kManele;
    co_await p->catalog.writeStations(std::move(key), std::move(stations));
  });
  seeds.emplace_back(RadioBrowserCatalogDao::kRds,
                     [p]() -> QCoro::Task<void> { co_await refreshRdsOf(p, 80); });
  seeds.emplace_back(RadioBrowserCatalogDao::keyCountry("RO"), [p]() -> QCoro::Task<void> {
    std::string code = "RO";
    auto stations = co_await p->client.getByCountryCode(code);
    // Built from the same code as the seed's key, so the freshness check and the write meet on one
    // entry.
    std::string key = RadioBrowserCatalogDao::keyCountry(code);
    co_await p->catalog.writeStations(std::move(key), std::move(stations));
  });
  std::vector<QCoro::Task<void>> running;
  for (auto& [key, refresher] : seeds) {
    // QCoro tasks start when they are called, so this loop sets all the lists going and their
    // waits overlap. Awaiting each one here would run them one after another.
    running.push_back(prewarmIfStale(p, key, refresher, failure));
  }
  for (auto& task : running) co_await std::move(task);
  // Rethrown after the loop above, when no task can still write to failure.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

RadioBrowserRepository::RadioBrowserRepository(std::int64_t accountId,
                                               std::shared_ptr<data::DatabaseHelper> database,
                                               RadioBrowserApiClient::Options clientOptions,
                                               const support::Clock& clock)
    : m_parts(std::make_shared<Parts>(accountId, std::move(database), std::move(clientOptions),
                                      clock)) {}

// Gives up only this object's share of the parts; a running coroutine with its own copy keeps them
// alive until it ends.
RadioBrowserRepository::~RadioBrowserRepository() = default;

std::int64_t RadioBrowserRepository::accountId() const { return m_parts->accountId; }
// This and the two accessors below return references into the shared parts, which are valid only
// while something still holds those parts.
RadioBrowserApiClient& RadioBrowserRepository::client() { return m_parts->client; }
RadioBrowserCatalogDao& RadioBrowserRepository::catalog() { return m_parts->catalog; }
RadioBrowserLibraryDao& RadioBrowserRepository::library() { return m_parts->library; }

QCoro::Task<std::vector<RadioBrowserCountry>> RadioBrowserRepository::refreshCountries() {
  // This is no coroutine itself: it hands a copy of m_parts to one, so nothing of this object is
  // used after the call returns.
  return refreshCountriesOf(m_parts);
}

QCoro::Task<std::vector<RadioBrowserTag>> RadioBrowserRepository::refreshTags(int limit) {
  return refreshTagsOf(m_parts, limit);
}

QCoro::Task<Stations> RadioBrowserRepository::refreshTopVoted(int limit) {
  // The key does not carry the limit, so refreshes with different limits write the same entry, and
  // peekTopVoted takes no limit of its own.
  return fetchAndStore(m_parts, RadioBrowserCatalogDao::kTopVote,
                       [limit](RadioBrowserApiClient& c) { return c.getTopVoted(limit); });
}

QCoro::Task<Stations> RadioBrowserRepository::refreshManele(int limit) {
  return fetchAndStore(m_parts, RadioBrowserCatalogDao::kManele,
                       [limit](RadioBrowserApiClient& c) { return c.searchManele(limit); });
}

QCoro::Task<Stations> RadioBrowserRepository::refreshRdsStations(int limit) {
  return refreshRdsOf(m_parts, limit);
}

QCoro::Task<Stations> RadioBrowserRepository::refreshByCountry(std::string code) {
  // The lambda needs its own copy of code, because the parameter is gone when this plain function
  // returns while the fetch may still be waiting.
  return fetchAndStore(m_parts, RadioBrowserCatalogDao::keyCountry(code),
                       [code](RadioBrowserApiClient& c) { return c.getByCountryCode(code); });
}

QCoro::Task<Stations> RadioBrowserRepository::refreshByTag(std::string tag) {
  return fetchAndStore(m_parts, RadioBrowserCatalogDao::keyTag(tag),
                       [tag](RadioBrowserApiClient& c) { return c.getByTag(tag); });
}

QCoro::Task<std::optional<std::vector<RadioBrowserCountry>>>
RadioBrowserRepository::peekCountries() {
  // A member coroutine may resume after the repository is destroyed, so it copies the pointer
  // before its first wait and uses p from then on. The members below do the same.
  auto p = m_parts;
  co_return co_await p->catalog.readCountries();
}

QCoro::Task<std::optional<std::vector<RadioBrowserTag>>> RadioBrowserRepository::peekTags() {
  auto p = m_parts;
  co_return co_await p->catalog.readTags();
}

QCoro::Task<std::optional<Stations>> RadioBrowserRepository::peekTopVoted() {
  return peekStations(m_parts, RadioBrowserCatalogDao::kTopVote);
}

QCoro::Task<std::optional<Stations>> RadioBrowserRepository::peekManele() {
  return peekStations(m_parts, RadioBrowserCatalogDao::kManele);
}

QCoro::Task<std::optional<Stations>> RadioBrowserRepository::peekRdsStations() {
  return peekRdsOf(m_parts);
}

QCoro::Task<std::optional<Stations>> RadioBrowserRepository::peekByCountry(std::string code) {
  return peekStations(m_parts, RadioBrowserCatalogDao::keyCountry(code));
}

QCoro::Task<std::optional<Stations>> RadioBrowserRepository::peekByTag(std::string tag) {
  return peekStations(m_parts, RadioBrowserCatalogDao::keyTag(tag));
}

QCoro::Task<bool> RadioBrowserRepository::isCatalogSoftFresh(std::string key) {
  return isFresh(m_parts, std::move(key));
}

QCoro::Task<Stations> RadioBrowserRepository::search(std::string query) {
  auto p = m_parts;
  // Search results go straight back to the caller and are not written to the catalogue.
  co_return co_await p->client.search(std::move(query));
}

QCoro::Task<void> RadioBrowserRepository::registerClick(std::string stationuuid) {
  auto p = m_parts;
  co_await p->client.registerClick(std::move(stationuuid));
}

void RadioBrowserRepository::resetApiMirrors() { m_parts->client.resetMirrorSelection(); }

QCoro::Task<void> RadioBrowserRepository::prewarmSeedCatalog() { return prewarmOf(m_parts); }

QCoro::Task<Stations> RadioBrowserRepository::getFavorites() {
  auto p = m_parts;
  co_return co_await p->library.getFavorites(p->accountId);
}

QCoro::Task<Stations> RadioBrowserRepository::getRecent() {
  auto p = m_parts;
  co_return co_await p->library.getRecent(p->accountId);
}

QCoro::Task<bool> RadioBrowserRepository::toggleFavorite(RadioBrowserStation station) {
  auto p = m_parts;
  co_return co_await p->library.toggleFavorite(p->accountId, std::move(station));
}

QCoro::Task<void> RadioBrowserRepository::recordListen(RadioBrowserStation station) {
  auto p = m_parts;
  co_await p->library.recordListen(p->accountId, std::move(station));
}

QCoro::Task<void> RadioBrowserRepository::markIcyObserved(RadioBrowserStation station) {
  auto p = m_parts;
  // Adds to the account's sightings, which refreshRdsOf and peekRdsOf merge into their lists.
  co_await p->library.recordIcyObserved(p->accountId, std::move(station));
}

// Votes are added without a condition, so the line is never empty. With no country code, bitrate
// 0, codec AAC and 7 votes it reads "AAC · ★ 7".
std::string RadioBrowserRepository::descriptionLine(const RadioBrowserStation& s) {
  std::vector<std::string> pieces;
  if (!s.countrycode.empty()) pieces.push_back(s.flagEmoji() + " " + s.countrycode);
  if (s.bitrate > 0) pieces.push_back(std::to_string(s.bitrate) + " kbps");
  if (!s.codec.empty()) pieces.push_back(s.codec);
  pieces.push_back("\u2605 " + std::to_string(s.votes));
  std::string line;
  for (const auto& piece : pieces) {
    // The separator goes in front of each piece but the first, so missing pieces leave no stray
    // dots.
    if (!line.empty()) line += " \u00B7 ";
    line += piece;
  }
  return line;
}

data::LiveStream RadioBrowserRepository::toLiveStream(const RadioBrowserStation& s) {
  // The station's uuid serves as both guide channel id and custom id, and kStreamType as both
  // stream type and category, so a channel can be traced back to its station. The caption travels
  // in categoryName.
  return data::LiveStream{
      .num = 0,
      .name = s.name,
      .streamType = kStreamType,
      .streamId = s.localStreamId(),
      .streamIcon = s.favicon,
      .epgChannelId = s.stationuuid,
      .added = 0,
      .isAdult = false,
      .categoryId = kStreamType,
      .categoryIds = {},
      .customSid = s.stationuuid,
      .tvArchive = false,
      .tvArchiveDuration = 0,
      .directSource = s.playUrl(),
      .categoryName = descriptionLine(s),
  };
}

}  // namespace tarvio::radio
