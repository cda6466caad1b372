/*
 * Tests the notifier behind the station browser: which list it shows for a mode, search or
 * selection, and when it publishes. The notifier gets its repository from a callback, shows a
 * cached list first and asks the directory when that list is missing, empty or stale. The fixture
 * counts publications and requests, so a test can tell a silent refresh from a visible one.
 * Several tests start a load and let a newer one overtake it, since only the newest may change the
 * state.
 */
#include "radio/radio_browser_ui_notifier.h"

#include <gtest/gtest.h>

#include "radio/directory/radio_browser_api_exception.h"
#include "radio_test_fixture.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;
using test::kHourMs;
using test_panel::PanelFault;
using Mode = RadioBrowserBrowseMode;

// The 50 at the end is the limit the top list is asked with. A fault or count under another number
// would match no request.
constexpr const char* kTopPath = "/json/stations/topvote/50";

RadioBrowserStation station(const std::string& uuid, std::int64_t votes) {
  return {.stationuuid = uuid, .name = "Radio " + uuid, .url = "http://s/" + uuid, .votes = votes};
}

class RadioBrowserUiNotifierTest : public ::testing::Test {
 protected:
  RadioBrowserUiNotifierTest() {
    repository =
        std::make_shared<RadioBrowserRepository>(1, f.database, f.options({0, 1}, -1), f.clock);
    repository->client().addRequestInterceptor(f.toPanel());
    notifier = std::make_unique<RadioBrowserUiNotifier>([this] { return repository; });
    // Counts each publication, so tests can compare the number before and after a background step.
    notifier->addListener([this] { ++published; });
  }

  // A cached list written `ageMs` ago.
  void cacheStations(const std::string& key, std::vector<RadioBrowserStation> stations,
                     std::int64_t ageMs) {
    // The row is stamped with the clock's time when written, so the clock goes back first and
    // forward again afterwards. With an age of 7 hours the row ends up 7 hours old and the clock
    // where it was.
    f.clock.advance(-ageMs);
    blockingWait(repository->catalog().writeStations(key, std::move(stations)));
    f.clock.advance(ageMs);
  }
  // Waits until the soft refresh (or any other background step) has asked the directory.
  void settle(int directoryRequests) {
    // Counts requests since the last clearRequests. With 0 this holds at once, and the pause below
    // gives an unwanted request time to show up.
    EXPECT_TRUE(f.waitFor([&] { return f.directory.stationRequestCount() >= directoryRequests; }));
    f.waitFor([] { return false; }, 150);  // its answer is written and compared
  }
  const RadioBrowserUiState& state() const { return notifier->state(); }

  // Declared first and so destroyed last: the repository and the notifier use its database, clock
  // and directory.
  test::RadioFixture f;
  std::shared_ptr<RadioBrowserRepository> repository;
  std::unique_ptr<RadioBrowserUiNotifier> notifier;
  int published = 0;
};

TEST_F(RadioBrowserUiNotifierTest, AFreshCacheShowsWithoutAsking) {
  // At 2 hours the list is still fresh, so no refresh may follow.
  cacheStations("topvote", {station("a", 2), station("b", 1)}, 2 * kHourMs);
  blockingWait(notifier->setMode(Mode::top));
  EXPECT_EQ(state().stations.size(), 2u);
  EXPECT_FALSE(state().isLoadingStations);
  settle(0);
  EXPECT_EQ(f.directory.stationRequestCount(), 0);
}

TEST_F(RadioBrowserUiNotifierTest, AStaleCacheShowsAndIsReplacedOnlyWhenItChanged) {
  // The directory answers the same list that is cached: nothing more is published.
  const auto directoryTop = blockingWait(repository->client().getTopVoted(50));
  // The direct call above was a request too and must not count as the refresh.
  f.directory.clearRequests();
  cacheStations("topvote", directoryTop, 7 * kHourMs);
  blockingWait(notifier->setMode(Mode::top));
  EXPECT_EQ(state().stations, directoryTop);
  const int afterShow = published;
  settle(1);
  EXPECT_EQ(f.directory.requestCount(kTopPath), 1);
  EXPECT_EQ(published, afterShow);
  // An unchanged answer still renews the row's time, or every later visit would ask again.
  EXPECT_TRUE(blockingWait(repository->isCatalogSoftFresh("topvote")));

  // A changed list is published once, touching nothing else.
  f.directory.clearRequests();
  cacheStations("topvote", {station("old", 1)}, 7 * kHourMs);
  blockingWait(notifier->setMode(Mode::top));
  EXPECT_EQ(state().stations.size(), 1u);
  const int beforeRefresh = published;
  settle(1);
  // Exactly one more publication: the refresh replaces the list without first publishing a loading
  // state.
  EXPECT_EQ(published, beforeRefresh + 1);
  EXPECT_EQ(state().stations, directoryTop);
  EXPECT_FALSE(state().isLoadingStations);
}

TEST_F(RadioBrowserUiNotifierTest, ALateAnswerOfAnOlderModeIsDropped) {
  // Holds the top list's answer back for 400 ms, so that load is still open when the mode changes.
  // The tags come from the cache and need no directory.
  f.directory.mirror(0).setFault(kTopPath, PanelFault::delayed(std::chrono::milliseconds(400)));
  blockingWait(repository->catalog().writeTags({{"pop", 3}}));
  auto top = notifier->setMode(Mode::top);
  EXPECT_TRUE(state().isLoadingStations);
  blockingWait(notifier->setMode(Mode::genres));
  // Waits for the overtaken load to finish, because only then could its answer have overwritten
  // the genres.
  blockingWait(std::move(top));
  EXPECT_EQ(state().mode, Mode::genres);
  EXPECT_TRUE(state().stations.empty());
  EXPECT_EQ(state().tags.size(), 1u);
}

TEST_F(RadioBrowserUiNotifierTest, AFailedLoadShowsTheCatalogueErrorAndKeepsTheList) {
  // With both mirrors failing and nothing cached, the load has no list to fall back on.
  for (int i = 0; i < 2; ++i) f.directory.mirror(i).setFault(kTopPath, PanelFault::withStatus(503));
  blockingWait(notifier->setMode(Mode::top));
  EXPECT_TRUE(state().stations.empty());
  EXPECT_EQ(state().error, std::string(RadioBrowserApiException::kMessage));
  EXPECT_FALSE(state().isLoadingStations);

  // An empty cached list counts as none; a forced reload that fails keeps what is shown.
  for (int i = 0; i < 2; ++i) f.directory.mirror(i).clearFaults();
  // With age 0 the row is as fresh as can be, so only its emptiness can send the load to the
  // directory.
  cacheStations("topvote", {}, 0);
  blockingWait(notifier->setMode(Mode::top));
  EXPECT_EQ(state().stations.size(), 50u);
  EXPECT_FALSE(state().error);
  f.directory.stop();
  blockingWait(notifier->refresh());
  EXPECT_EQ(state().stations.size(), 50u);
  EXPECT_EQ(state().error, std::string(RadioBrowserApiException::kMessage));
}

TEST_F(RadioBrowserUiNotifierTest, CountriesPutRomaniaFirstAndSelectionsLoadTheirStations) {
  blockingWait(notifier->setMode(Mode::countries));
  ASSERT_FALSE(state().countries.empty());
  EXPECT_EQ(state().countries.front().iso31661, "RO");
  const auto found = std::find_if(state().countries.begin(), state().countries.end(),
                                  [](const auto& c) { return c.iso31661 == "US"; });
  ASSERT_NE(found, state().countries.end());
  // A copy, because later calls publish new states and the iterator into the old list would no
  // longer be valid.
  const auto usa = *found;
  // Sets a query first, so the check below shows that choosing a country clears it.
  blockingWait(notifier->search("us"));
  blockingWait(notifier->selectCountry(usa));
  EXPECT_EQ(state().query, "");
  ASSERT_FALSE(state().stations.empty());
  for (const auto& s : state().stations) EXPECT_EQ(s.countrycode, "US");
  notifier->clearCountrySelection();
  EXPECT_FALSE(state().selectedCountry);
  EXPECT_TRUE(state().stations.empty());

  // A reload keeps the selection, asks its stations from the directory and empties the query.
  blockingWait(notifier->selectCountry(usa));
  f.directory.clearRequests();
  blockingWait(notifier->refresh());
  EXPECT_EQ(state().selectedCountry, usa);
  // The list of this country was already loaded above, so one request shows that a reload does not
  // settle for the cache.
  EXPECT_EQ(f.directory.requestCount("/json/stations/bycountrycodeexact/US"), 1);
  EXPECT_FALSE(state().stations.empty());
}

TEST_F(RadioBrowserUiNotifierTest, SelectingManeleCountsItsStationsInTheTagList) {
  std::vector<RadioBrowserStation> cached;
  // The tag row claims 3 stations and the cached list holds 57, so the count shown tells which
  // source was used.
  for (int i = 0; i < 57; ++i) cached.push_back(station("m" + std::to_string(i), i));
  cacheStations("manele", cached, kHourMs);
  blockingWait(repository->catalog().writeTags({{"pop", 900}, {"Manele", 3}, {"rock", 800}}));
  blockingWait(notifier->setMode(Mode::genres));
  blockingWait(notifier->selectTag({"Manele", 3}));
  EXPECT_EQ(state().stations.size(), 57u);
  const auto visible = state().visibleTags();
  ASSERT_GE(visible.size(), 2u);
  // The entry comes second although its 57 stations are fewer than the 800 of rock, and its name
  // is in lower case. The stored "Manele" must not appear beside it as a second entry.
  EXPECT_EQ(visible[1].name, "manele");
  EXPECT_EQ(visible[1].stationcount, 57);
  EXPECT_EQ(std::count_if(visible.begin(), visible.end(),
                          [](const auto& t) { return t.name == "manele" || t.name == "Manele"; }),
            1);
}

TEST_F(RadioBrowserUiNotifierTest, SearchAndTheLibraryModes) {
  // A search of blanks only counts as no search: it loads the top list and never asks the search
  // path.
  blockingWait(notifier->search("   "));
  EXPECT_EQ(state().query, "");
  EXPECT_EQ(f.directory.requestCount("/json/stations/search"), 0);
  EXPECT_EQ(state().stations.size(), 50u);  // the top list again

  blockingWait(notifier->search("Radio 7"));
  EXPECT_EQ(f.directory.requestCount("/json/stations/search"), 1);
  ASSERT_FALSE(state().stations.empty());

  const auto heard = state().stations.front();
  blockingWait(notifier->setMode(Mode::favorites));
  EXPECT_TRUE(state().stations.empty());
  EXPECT_TRUE(blockingWait(notifier->toggleFavorite(heard)));
  // The toggle itself updates the favorites on screen, with no change of mode in between.
  EXPECT_EQ(state().stations.size(), 1u);
  blockingWait(notifier->setMode(Mode::recent));
  // False means the station is no longer a favorite. The recent list stays empty, since marking a
  // favorite is not listening.
  EXPECT_FALSE(blockingWait(notifier->toggleFavorite(heard)));
  EXPECT_TRUE(state().stations.empty());

  // Sort and codec filter outlive a change of mode, while the query typed for the earlier search
  // does not.
  notifier->setSort(RadioBrowserSort::nameAsc);
  notifier->setCodecFilter(RadioCodecFilter::flac);
  blockingWait(notifier->setMode(Mode::rds));
  EXPECT_EQ(state().sort, RadioBrowserSort::nameAsc);
  EXPECT_EQ(state().codecFilter, RadioCodecFilter::flac);
  EXPECT_EQ(state().query, "");
}

TEST_F(RadioBrowserUiNotifierTest, ALibraryLoadOvertakenByANewerOneIsDropped) {
  cacheStations("topvote", {station("a", 1)}, kHourMs);
  // Started but not awaited, so the top list overtakes it. No station is a favorite here, so a
  // late favorites answer would empty the list and fail the size check.
  auto favorites = notifier->setMode(Mode::favorites);
  blockingWait(notifier->setMode(Mode::top));
  blockingWait(std::move(favorites));
  EXPECT_EQ(state().mode, Mode::top);
  EXPECT_EQ(state().stations.size(), 1u);
}

TEST_F(RadioBrowserUiNotifierTest, AReloadOfTheLiveTitleListKeepsItsQuery) {
  blockingWait(notifier->setMode(Mode::rds));
  ASSERT_FALSE(state().stations.empty());
  blockingWait(notifier->search("  radio 3 "));
  EXPECT_EQ(state().query, "radio 3");
  const auto shown = state().visibleStations();
  // In this mode the query, trimmed first, narrows only the visible stations; the loaded list
  // stays whole.
  EXPECT_LT(shown.size(), state().stations.size());
  f.directory.clearRequests();
  blockingWait(notifier->refresh());
  EXPECT_EQ(state().query, "radio 3");
  EXPECT_EQ(f.directory.requestCount("/json/stations/search"), 1);  // forced past the cache
  EXPECT_EQ(state().visibleStations(), shown);

  // A failed search in the top mode shows the catalogue error.
  blockingWait(notifier->setMode(Mode::top));
  f.directory.stop();
  blockingWait(notifier->search("jazz"));
  EXPECT_EQ(state().error, std::string(RadioBrowserApiException::kMessage));
  EXPECT_FALSE(state().isLoadingStations);
}

TEST_F(RadioBrowserUiNotifierTest, AnUnreadableCachedListIsFetchedAndRewritten) {
  auto db = blockingWait(f.database->database());
  // The JSON is cut off but the time is current, so the fetch is due to the unreadable content and
  // not to age.
  db->execute("INSERT INTO radio_browser_catalog_cache VALUES ('topvote', '[{', 'x', ?)",
              f.clock.nowMs());
  blockingWait(notifier->setMode(Mode::top));
  EXPECT_EQ(state().stations.size(), 50u);
  EXPECT_FALSE(state().error);
  // Reading the row back gives 50 stations, so the broken text was overwritten and the next visit
  // can use the cache.
  EXPECT_EQ(blockingWait(repository->peekTopVoted())->size(), 50u);
}

TEST_F(RadioBrowserUiNotifierTest, BootstrapShowsTheTopListAndWarmsTheSeedLists) {
  notifier->setSort(RadioBrowserSort::nameDesc);
  // Leaves a selection behind for bootstrap to clear; the sort order set above must survive.
  blockingWait(notifier->selectCountry({"Romania", "RO", 1}));
  blockingWait(notifier->bootstrap());
  EXPECT_EQ(state().mode, Mode::top);
  EXPECT_FALSE(state().selectedCountry);
  EXPECT_EQ(state().sort, RadioBrowserSort::nameDesc);
  EXPECT_EQ(state().stations.size(), 50u);
  // The seed lists are still being fetched after bootstrap returns, so their rows are polled for.
  EXPECT_TRUE(f.waitFor([&] {
    for (const char* key : {"countries", "tags", "manele", "rds", "country:RO"}) {
      if (!blockingWait(repository->catalog().read(key))) return false;
    }
    return true;
  }));
}

// A station's name and resolved url count, its codec does not. Tag names differ by case alone, so
// "pop" and "Pop" are a change, while a country with the same code and count but another spelling
// is not.
TEST_F(RadioBrowserUiNotifierTest, FingerprintsCompareWhatTheScreenShows) {
  const std::vector<RadioBrowserStation> a{station("a", 1)};
  auto sameButCase = a;
  sameButCase[0].codec = "other";  // not part of the fingerprint
  EXPECT_FALSE(RadioBrowserUiNotifier::_stationsFingerprintChanged(a, sameButCase));
  auto renamed = a;
  renamed[0].name = "radio a";
  EXPECT_TRUE(RadioBrowserUiNotifier::_stationsFingerprintChanged(a, renamed));
  auto moved = a;
  moved[0].urlResolved = "http://elsewhere";
  EXPECT_TRUE(RadioBrowserUiNotifier::_stationsFingerprintChanged(a, moved));
  EXPECT_TRUE(RadioBrowserUiNotifier::_tagsFingerprintChanged({{"pop", 1}}, {{"Pop", 1}}));
  EXPECT_FALSE(RadioBrowserUiNotifier::_countriesFingerprintChanged({{"Romania", "RO", 2}},
                                                                    {{"România", "RO", 2}}));
}

}  // namespace
}  // namespace tarvio::radio
